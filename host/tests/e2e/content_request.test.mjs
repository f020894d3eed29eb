// Large file contents as a request body of their own (app://localhost/.host/): written and read
// back whole through the page's bridge, under the same scope as the bridge's file commands, and
// refused without the bridge's token or by any other method.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startHost } from './harness.mjs';

const SIZE = 20 * 1024 * 1024;

// Runs `body` (a function body with `host` = window.__VARNEL_HOST__ and `args`) in the page;
// gives {ok, value} or {ok: false, error}.
function inPage(host, body, args = []) {
  return host.executeAsync(
    `const done = arguments[arguments.length - 1];
     const args = Array.from(arguments).slice(0, -1);
     const host = window.__VARNEL_HOST__;
     (async () => { ${body} })().then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error) }));`,
    args,
  );
}

// The page's bytes: byte i is (i * 7 + (i >> 12)) & 255, so a shifted or cut block shows.
const PATTERN = 'const bytes = new Uint8Array(args[1]); for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 7 + (i >> 12)) & 255;';
function pattern(size) {
  const bytes = Buffer.alloc(size);
  for (let i = 0; i < size; i++) bytes[i] = (i * 7 + (i >> 12)) & 255;
  return bytes;
}
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

describe('file contents as a request body', { timeout: 120000 }, () => {
  let host;
  let home;
  let appData;

  before(async () => {
    home = mkdtempSync(join(tmpdir(), 'varnel-content-e2e-'));
    for (const dir of ['data', 'config', 'Documents', 'outside']) mkdirSync(join(home, dir), { recursive: true });
    appData = join(home, 'data', 'com.orvik.varnel.desktop');
    host = await startHost({ env: { HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config') } });
    await host.waitForPage();
    await host.command('POST', '/timeouts', { script: 60000 });
  });

  after(async () => {
    await host?.close();
    rmSync(home, { recursive: true, force: true });
  });

  it('writes 20 MiB whole and reads them back', async () => {
    const target = join(appData, 'parts', 'big.bin');
    mkdirSync(join(appData, 'parts'), { recursive: true });
    writeFileSync(target, 'old');
    const written = await inPage(host, `${PATTERN} await host.writeBytes(args[0], bytes); return bytes.length;`, [target, SIZE]);
    assert.deepEqual(written, { ok: true, value: SIZE });
    const onDisk = readFileSync(target);
    assert.equal(onDisk.length, SIZE);
    assert.equal(sha256(onDisk), sha256(pattern(SIZE)));
    assert.deepEqual(readdirSync(join(appData, 'parts')), ['big.bin']);  // no temporary file left

    const read = await inPage(
      host,
      `${PATTERN} const got = await host.readBytes(args[0]);
       if (got.length !== bytes.length) return 'length ' + got.length;
       for (let i = 0; i < got.length; i++) if (got[i] !== bytes[i]) return 'differs at ' + i;
       return 'same';`,
      [target, SIZE],
    );
    assert.deepEqual(read, { ok: true, value: 'same' });
  });

  it('keeps to the file-system scope and leaves the old file when a write fails', async () => {
    const outside = join(home, 'outside', 'x.bin');
    const refused = await inPage(host, 'await host.writeBytes(args[0], new Uint8Array([1, 2]));', [outside]);
    assert.deepEqual(refused, { ok: false, error: `path not allowed: ${outside}` });
    assert.equal(existsSync(outside), false);
    writeFileSync(outside, 'secret');
    const notRead = await inPage(host, 'return Array.from(await host.readBytes(args[0]));', [outside]);
    assert.deepEqual(notRead, { ok: false, error: `path not allowed: ${outside}` });

    // The host's own record in the data folder is never the page's to write.
    await host.invoke('fs.write_text_file', { path: join(appData, 'seen.json'), text: '{}' });
    const record = join(appData, '.host', 'fs-scope-record.json');
    const protectedWrite = await inPage(host, 'await host.writeBytes(args[0], new Uint8Array([1]));', [record]);
    assert.equal(protectedWrite.ok, false);
    assert.match(protectedWrite.error, /^path not allowed: /);

    const folder = join(appData, 'folder.bin');
    mkdirSync(join(folder, 'inside'), { recursive: true });
    const failed = await inPage(host, 'await host.writeBytes(args[0], new Uint8Array(8));', [folder]);
    assert.equal(failed.ok, false);
    assert.ok(existsSync(join(folder, 'inside')));
  });

  it('answers only the bridge of its own page, for the two file commands', async () => {
    const target = join(appData, 'probe.bin');
    writeFileSync(target, 'kept');
    const raw = (method, command, headers) =>
      inPage(
        host,
        `const response = await fetch('app://localhost/.host/' + args[1], { method: args[0], headers: args[2], body: args[0] === 'POST' ? new Uint8Array([9]) : undefined });
         return [response.status, await response.text()];`,
        [method, command, headers],
      );
    const args = encodeURIComponent(JSON.stringify({ path: target }));
    const notAllowed = 'command `fs.write_file` is not allowed for this page';
    assert.deepEqual(await raw('POST', 'fs.write_file', { 'X-Varnel-Args': args }), { ok: true, value: [400, notAllowed] });
    assert.deepEqual(await raw('POST', 'fs.write_file', { 'X-Varnel-Args': args, 'X-Varnel-Token': 'guessed' }), {
      ok: true,
      value: [400, notAllowed],
    });
    assert.equal(readFileSync(target, 'utf8'), 'kept');
    // With the token (only the bridge's own functions hold it), other commands and methods are
    // refused as well: what the request asks is exactly one of the two file calls.
    const viaBridge = await inPage(host, 'return Array.from(await host.readBytes(args[0]));', [target]);
    assert.deepEqual(viaBridge, { ok: true, value: [...Buffer.from('kept')] });
    const unknown = await raw('GET', 'fs.remove', { 'X-Varnel-Args': args });
    assert.equal(unknown.value[0], 400);
    assert.equal(readFileSync(target, 'utf8'), 'kept');
  });
});
