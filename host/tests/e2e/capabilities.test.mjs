// The shell's capabilities in the real host: the file-system scope grown by dialogs, refusals
// outside it, atomic writes, window events and the inset, and the self-updater against a local
// HTTPS server.

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash, generateKeyPairSync, randomBytes, sign } from 'node:crypto';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, chmodSync, utimesSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { startHost } from './harness.mjs';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function until(check, what, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// A private home for one host: data, config and documents folders of its own.
function makeHome() {
  const home = mkdtempSync(join(tmpdir(), 'varnel-caps-e2e-'));
  for (const dir of ['data', 'config', 'Documents', 'outside']) mkdirSync(join(home, dir), { recursive: true });
  return {
    home,
    appData: join(home, 'data', 'com.orvik.varnel.desktop'),
    env: {
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CONFIG_HOME: join(home, 'config'),
      VARNEL_TEST_DIALOG_ANSWERS: join(home, 'dialog-answers.json'),
      VARNEL_TEST_INSET_LOG: join(home, 'inset.log'),
    },
  };
}

// Collects host events in the page under window.__events[name].
function recordEvents(host, name) {
  return host.executeScript(
    `const name = arguments[0];
     window.__events = window.__events || {};
     window.__events[name] = [];
     window.__VARNEL_HOST__.listen(name, (payload) => window.__events[name].push(payload));
     return true;`,
    [name],
  );
}
const recorded = (host, name) => host.executeScript('return (window.__events || {})[arguments[0]] || [];', [name]);

describe('file-system scope and dialogs', { timeout: 120000 }, () => {
  let host;
  let paths;

  before(async () => {
    paths = makeHome();
    host = await startHost({ env: paths.env });
    await host.waitForPage();
  });

  after(async () => {
    await host?.close();
    rmSync(paths.home, { recursive: true, force: true });
  });

  it('reads a file only after the user picked it in a dialog', async () => {
    const picked = join(paths.home, 'outside', 'chair.tarvo4');
    const sibling = join(paths.home, 'outside', 'table.tarvo4');
    writeFileSync(picked, '{"chair":true}');
    writeFileSync(sibling, '{"table":true}');

    const before = await host.invoke('fs.read_text_file', { path: picked });
    assert.equal(before.ok, false);
    assert.match(before.error, /not allowed/);

    writeFileSync(paths.env.VARNEL_TEST_DIALOG_ANSWERS, JSON.stringify([picked]));
    const chosen = await host.invoke('dialog.open', {
      title: 'Open project',
      filters: [{ name: 'Varnel project file', extensions: ['tarvo4', 'tarvo', 'json'] }],
      defaultPath: join(paths.home, 'Documents'),
    });
    assert.deepEqual(chosen, { ok: true, value: picked });
    assert.deepEqual(await host.invoke('fs.read_text_file', { path: picked }), { ok: true, value: '{"chair":true}' });
    // Its neighbour was never chosen.
    const neighbour = await host.invoke('fs.read_text_file', { path: sibling });
    assert.equal(neighbour.ok, false);
    assert.match(neighbour.error, /not allowed/);
    // Nor can a ".." walk out of the picked file's folder.
    const walk = await host.invoke('fs.read_text_file', { path: join(paths.home, 'outside', '..', 'dialog-answers.json') });
    assert.equal(walk.ok, false);
    // The picked file's folder is only looked at: neither it nor anything else in it can be removed.
    assert.equal((await host.invoke('fs.exists', { path: join(paths.home, 'outside') })).value, true);
    for (const recursive of [true, false]) {
      const removed = await host.invoke('fs.remove', { path: join(paths.home, 'outside'), recursive });
      assert.equal(removed.ok, false);
      assert.match(removed.error, /not allowed/);
    }
    assert.ok(existsSync(picked) && existsSync(sibling));
    // A cancelled dialog answers null.
    writeFileSync(paths.env.VARNEL_TEST_DIALOG_ANSWERS, JSON.stringify([null]));
    assert.deepEqual(await host.invoke('dialog.save', { defaultPath: 'x.pdf' }), { ok: true, value: null });
  });

  it('refuses a read outside the scope and a command the table does not grant', async () => {
    const outside = await host.invoke('fs.read_file', { path: '/etc/hostname' });
    assert.equal(outside.ok, false);
    assert.match(outside.error, /not allowed/);
    const notGranted = await host.invoke('fs.rename', { from: '/a', to: '/b' });
    assert.equal(notGranted.ok, false);
  });

  it('writes by replacing the file whole, and reads bytes back', async () => {
    const dir = (await host.invoke('path.app_data_dir')).value;
    assert.equal(dir, paths.appData);
    assert.deepEqual(await host.invoke('fs.mkdir', { path: join(dir, 'parts'), recursive: true }), { ok: true, value: null });
    const file = join(dir, 'parts', 'shelf.json');
    writeFileSync(file, 'old content that is longer than the new one');
    assert.deepEqual(await host.invoke('fs.write_text_file', { path: file, text: '{"v":2}' }), { ok: true, value: null });
    assert.equal(readFileSync(file, 'utf8'), '{"v":2}');
    assert.deepEqual(readdirSync(join(dir, 'parts')), ['shelf.json']);  // no temporary file left

    // A write that cannot succeed leaves what was there.
    mkdirSync(join(dir, 'parts', 'folder.json'));
    const failed = await host.invoke('fs.write_text_file', { path: join(dir, 'parts', 'folder.json'), text: 'x' });
    assert.equal(failed.ok, false);
    assert.ok(existsSync(join(dir, 'parts', 'folder.json')));

    const bytes = Buffer.from([0, 1, 2, 254, 255]);
    const write = await host.invoke('fs.write_file', { path: join(dir, 'b.bin'), data: bytes.toString('base64') });
    assert.deepEqual(write, { ok: true, value: null });
    const read = await host.invoke('fs.read_file', { path: join(dir, 'b.bin') });
    assert.deepEqual(Buffer.from(read.value, 'base64'), bytes);
    const stat = await host.invoke('fs.stat', { path: join(dir, 'b.bin') });
    assert.equal(stat.value.size, 5);
    assert.equal(stat.value.isFile, true);
    const list = await host.invoke('fs.read_dir', { path: dir });
    const names = list.value.map((e) => e.name);
    assert.ok(names.includes('b.bin') && names.includes('parts'), names.join());
    assert.ok(!names.includes('.host'), 'the host record stays hidden');
    assert.deepEqual(await host.invoke('fs.remove', { path: join(dir, 'b.bin') }), { ok: true, value: null });
    assert.deepEqual(await host.invoke('fs.exists', { path: join(dir, 'b.bin') }), { ok: true, value: false });
  });

  it('keeps the data folder that holds the host record, and the web view storage', async () => {
    const dir = paths.appData;
    const record = join(dir, '.host', 'fs-scope-record.json');
    assert.ok(existsSync(record), 'a dialog answer was recorded');
    for (const path of [dir, join(dir, 'webview')]) {
      const removed = await host.invoke('fs.remove', { path, recursive: true });
      assert.equal(removed.ok, false, path);
      assert.match(removed.error, /not allowed/);
    }
    const overwrite = await host.invoke('fs.write_text_file', { path: dir, text: 'x' });
    assert.equal(overwrite.ok, false);
    assert.ok(existsSync(record));
    assert.deepEqual(await host.invoke('fs.mkdir', { path: dir, recursive: true }), { ok: true, value: null });
  });

  it('refuses to read a named pipe instead of waiting for a writer', async () => {
    const pipe = join(paths.appData, 'pipe');
    execFileSync('mkfifo', [pipe]);
    for (const cmd of ['fs.read_text_file', 'fs.read_file']) {
      const read = await host.invoke(cmd, { path: pipe });
      assert.equal(read.ok, false);
      assert.match(read.error, /not a regular file/);
    }
    // The host still answers.
    assert.deepEqual(await host.invoke('fs.exists', { path: pipe }), { ok: true, value: true });
  });

  it('answers the command-line query and the window queries', async () => {
    const matches = await host.invoke('cli.matches');
    assert.deepEqual(matches.value.args.file, { value: null, occurrences: 0 });
    assert.deepEqual(await host.invoke('window.is_fullscreen'), { ok: true, value: false });
    assert.deepEqual(await host.invoke('webview.set_zoom', { value: 1.1 }), { ok: true, value: null });
    assert.deepEqual(await host.invoke('webview.set_zoom', { value: 1 }), { ok: true, value: null });
    const opened = await host.invoke('opener.open', { path: 'file:///etc/passwd' });
    assert.equal(opened.ok, false);
    assert.match(opened.error, /not allowed/);
  });

  it('re-applies the inset on a resize, not on a move', async () => {
    const lines = () => (existsSync(paths.env.VARNEL_TEST_INSET_LOG) ? readFileSync(paths.env.VARNEL_TEST_INSET_LOG, 'utf8').trim().split('\n') : []);
    await until(() => lines().length >= 1, 'the inset at start');
    await sleep(500);
    const start = lines().length;
    assert.deepEqual(await host.invoke('window.set_size', { width: 1200, height: 800 }), { ok: true, value: null });
    await until(() => lines().length === start + 1, 'the inset after a resize');
    assert.match(lines().at(-1), /^inset 14 18 1200x800$/);
    await host.command('POST', '/window/rect', { x: 30, y: 40 });
    await sleep(800);
    assert.equal(lines().length, start + 1);
  });
});

describe('command-line file and the host record at restart', { timeout: 120000 }, () => {
  it('never removes a folder named on the command line together with its contents', async () => {
    const paths = makeHome();
    const folder = join(paths.home, 'outside', 'projects');
    mkdirSync(join(folder, 'old'), { recursive: true });
    writeFileSync(join(folder, 'chair.tarvo4'), 'chair');
    writeFileSync(join(folder, 'old', 'bench.tarvo4'), 'bench');
    try {
      const host = await startHost({ env: paths.env, args: [folder] });
      try {
        await host.waitForPage();
        assert.equal((await host.invoke('cli.matches')).value.args.file.value, folder);
        const removed = await host.invoke('fs.remove', { path: folder, recursive: true });
        assert.equal(removed.ok, false);
        assert.match(removed.error, /not allowed/);
        assert.deepEqual(readdirSync(folder, { recursive: true }).sort(), ['chair.tarvo4', 'old', 'old/bench.tarvo4']);
      } finally {
        await host.close();
      }
    } finally {
      rmSync(paths.home, { recursive: true, force: true });
    }
  });

  it('admits the command-line file and, after a restart, the file picked before', async () => {
    const paths = makeHome();
    const project = join(paths.home, 'outside', 'desk.tarvo4');
    const picked = join(paths.home, 'outside', 'stool.tarvo4');
    writeFileSync(project, 'desk');
    writeFileSync(picked, 'stool');
    try {
      let host = await startHost({ env: paths.env, args: [project] });
      try {
        await host.waitForPage();
        const matches = await host.invoke('cli.matches');
        assert.equal(matches.value.args.file.value, project);
        assert.deepEqual(await host.invoke('fs.read_text_file', { path: project }), { ok: true, value: 'desk' });
        // The file's folder was never chosen: a recursive remove of it is refused and it stays whole.
        const removed = await host.invoke('fs.remove', { path: join(paths.home, 'outside'), recursive: true });
        assert.equal(removed.ok, false);
        assert.match(removed.error, /not allowed/);
        assert.equal(readFileSync(project, 'utf8'), 'desk');
        assert.equal(readFileSync(picked, 'utf8'), 'stool');
        writeFileSync(paths.env.VARNEL_TEST_DIALOG_ANSWERS, JSON.stringify([picked]));
        assert.equal((await host.invoke('dialog.open', {})).value, picked);
      } finally {
        await host.close();
      }
      // A write killed mid-way in the last run left its temporary file; the start sweeps it away.
      const stale = join(paths.appData, 'autosave', '.1.tarvo4.tmp-Ab12Cd');
      mkdirSync(join(paths.appData, 'autosave'), { recursive: true });
      writeFileSync(stale, 'partial');
      utimesSync(stale, new Date(Date.now() - 3600_000), new Date(Date.now() - 3600_000));
      host = await startHost({ env: paths.env });
      try {
        await host.waitForPage();
        assert.equal(existsSync(stale), false);
        assert.deepEqual(await host.invoke('fs.read_text_file', { path: picked }), { ok: true, value: 'stool' });
        assert.deepEqual(await host.invoke('fs.read_text_file', { path: project }), { ok: true, value: 'desk' });
        const removed = await host.invoke('fs.remove', { path: join(paths.home, 'outside'), recursive: true });
        assert.equal(removed.ok, false);
        assert.equal(readFileSync(project, 'utf8'), 'desk');
      } finally {
        await host.close();
      }
    } finally {
      rmSync(paths.home, { recursive: true, force: true });
    }
  });
});

// A window manager makes full screen real under Xvfb.
function startWindowManager() {
  if (!existsSync('/usr/bin/openbox')) return null;
  const wm = spawn('/usr/bin/openbox', ['--sm-disable'], { stdio: 'ignore' });
  return wm;
}

describe('full screen', { timeout: 120000 }, () => {
  let host;
  let wm;
  let paths;

  before(async () => {
    paths = makeHome();
    wm = startWindowManager();
    await sleep(1000);
    host = await startHost({ env: paths.env });
    await host.waitForPage();
  });

  after(async () => {
    await host?.close();
    if (wm) wm.kill('SIGTERM');
    rmSync(paths.home, { recursive: true, force: true });
  });

  it('emits exactly one true on entering and one false on leaving', { skip: !existsSync('/usr/bin/openbox') && 'no window manager' }, async () => {
    await recordEvents(host, 'window:fullscreen');
    // Full screen needs a user's click in the page.
    await host.executeScript(
      `const b = document.createElement('button');
       b.id = 'e2e-fullscreen';
       b.textContent = 'full screen';
       b.style.cssText = 'position:fixed;left:8px;top:8px;z-index:2147483647';
       b.onclick = () => document.documentElement.requestFullscreen();
       document.body.appendChild(b);
       return true;`,
    );
    await host.click(await host.findElement('#e2e-fullscreen'));
    await until(async () => (await recorded(host, 'window:fullscreen')).length >= 1, 'entering full screen');
    assert.deepEqual(await host.invoke('window.is_fullscreen'), { ok: true, value: true });
    await host.executeAsync('const done = arguments[0]; document.exitFullscreen().then(() => done(true), (e) => done(String(e)));');
    await until(async () => (await recorded(host, 'window:fullscreen')).length >= 2, 'leaving full screen');
    await sleep(800);
    assert.deepEqual(await recorded(host, 'window:fullscreen'), [true, false]);
    assert.deepEqual(await host.invoke('window.is_fullscreen'), { ok: true, value: false });
  });
});

// ---- the self-updater against a local HTTPS server ----

function minisignKey() {
  const { publicKey, privateKey } = generateKeyPairSync('ed25519');
  const raw = Buffer.from(publicKey.export({ format: 'jwk' }).x, 'base64url');
  const keyId = randomBytes(8);
  const file = `untrusted comment: minisign public key\n${Buffer.concat([Buffer.from('Ed'), keyId, raw]).toString('base64')}\n`;
  return { privateKey, keyId, config: Buffer.from(file).toString('base64') };
}

function minisignSignature(key, data) {
  const hash = createHash('blake2b512').update(data).digest();
  const signature = sign(null, hash, key.privateKey);
  const trusted = `timestamp:${Math.floor(Date.now() / 1000)}\tfile:varnel.tar.gz\thashed`;
  const global = sign(null, Buffer.concat([signature, Buffer.from(trusted)]), key.privateKey);
  const file =
    'untrusted comment: signature from minisign secret key\n' +
    `${Buffer.concat([Buffer.from('ED'), key.keyId, signature]).toString('base64')}\n` +
    `trusted comment: ${trusted}\n${global.toString('base64')}\n`;
  return Buffer.from(file).toString('base64');
}

describe('self-updater', { timeout: 180000 }, () => {
  let server;
  let work;

  before(() => {
    work = mkdtempSync(join(tmpdir(), 'varnel-updater-e2e-'));
  });
  after(() => {
    server?.close();
    rmSync(work, { recursive: true, force: true });
  });

  it('installs only an archive whose signature is good, then starts the new version', async () => {
    // Certificate for 127.0.0.1, trusted only through the updater's test setting.
    execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
      '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', join(work, 'key.pem'), '-out', join(work, 'cert.pem')], { stdio: 'ignore' });

    // The new version: a program that notes it was started, and its version file.
    const release = join(work, 'release');
    mkdirSync(release);
    writeFileSync(join(release, 'varnel_desktop'), '#!/bin/sh\necho "started $*" > "$VARNEL_TEST_RELAUNCH_MARKER"\n');
    chmodSync(join(release, 'varnel_desktop'), 0o755);
    writeFileSync(join(release, 'VERSION'), '9.0.0');
    execFileSync('tar', ['-czf', join(work, 'varnel.tar.gz'), '-C', release, '.']);
    const archive = readFileSync(join(work, 'varnel.tar.gz'));

    const key = minisignKey();
    const other = minisignKey();
    let signature = minisignSignature(other, archive);  // first: signed with a key the host does not trust
    server = createServer({ key: readFileSync(join(work, 'key.pem')), cert: readFileSync(join(work, 'cert.pem')) }, (req, res) => {
      if (req.url === '/data/updater.json') {
        const { port } = server.address();
        res.setHeader('content-type', 'application/json');
        res.end(JSON.stringify({
          version: '9.0.0',
          notes: 'new things',
          pub_date: '2026-12-01T00:00:00Z',
          platforms: { 'linux-x86_64': { url: `https://127.0.0.1:${port}/varnel.tar.gz`, signature } },
        }));
      } else if (req.url === '/varnel.tar.gz') {
        res.setHeader('content-length', archive.length);
        res.end(archive);
      } else {
        res.statusCode = 404;
        res.end();
      }
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    const { port } = server.address();

    const installed = join(work, 'installed', 'Varnel');
    mkdirSync(installed, { recursive: true });
    writeFileSync(join(installed, 'varnel_desktop'), 'old program');
    writeFileSync(join(installed, 'VERSION'), '4.1.6');
    const marker = join(work, 'relaunched');
    const paths = makeHome();
    const host = await startHost({
      env: {
        ...paths.env,
        VARNEL_TEST_UPDATER_ENDPOINT: `https://127.0.0.1:${port}/data/updater.json`,
        VARNEL_TEST_UPDATER_PUBKEY: key.config,
        VARNEL_TEST_UPDATER_CA: join(work, 'cert.pem'),
        VARNEL_TEST_UPDATER_INSTALL_DIR: installed,
        VARNEL_TEST_RELAUNCH_MARKER: marker,
      },
    });
    try {
      await host.waitForPage();
      await recordEvents(host, 'updater:progress');
      const check = await host.invoke('updater.check');
      assert.deepEqual(check, {
        ok: true,
        value: { version: '9.0.0', currentVersion: '4.1.6', body: 'new things', date: '2026-12-01T00:00:00Z' },
      });
      const refused = await host.invoke('updater.download_and_install');
      assert.equal(refused.ok, false);
      assert.match(refused.error, /not installed: the signature was made with another key/);
      assert.equal(readFileSync(join(installed, 'VERSION'), 'utf8'), '4.1.6');
      assert.equal(readFileSync(join(installed, 'varnel_desktop'), 'utf8'), 'old program');
      assert.deepEqual(readdirSync(join(work, 'installed')), ['Varnel']);
      const events = await recorded(host, 'updater:progress');
      assert.equal(events[0].event, 'Started');
      assert.equal(events[0].data.contentLength, archive.length);
      assert.equal(events.at(-1).event, 'Finished');
      assert.equal(existsSync(marker), false);

      // Now correctly signed: installed, and the new program is started in place of the host.
      signature = minisignSignature(key, archive);
      assert.equal((await host.invoke('updater.check')).ok, true);
      host.invoke('updater.download_and_install').catch(() => {});
      await until(() => existsSync(marker), 'the new version to start', 30000);
      assert.match(readFileSync(marker, 'utf8'), /^started --automation/);
      assert.equal(readFileSync(join(installed, 'VERSION'), 'utf8'), '9.0.0');
      assert.deepEqual(readdirSync(join(work, 'installed')), ['Varnel']);
    } finally {
      await host.close();
      rmSync(paths.home, { recursive: true, force: true });
    }
  });
});

describe('window state and the clipboard', { timeout: 120000 }, () => {
  it('restores the saved size at the next start', async () => {
    const paths = makeHome();
    try {
      let host = await startHost({ env: paths.env });
      try {
        await host.waitForPage();
        assert.deepEqual(await host.invoke('window.set_size', { width: 1100, height: 760 }), { ok: true, value: null });
        await until(async () => (await host.invoke('window.inner_size')).value.width === 1100, 'the new size');
      } finally {
        await host.close();
      }
      const saved = JSON.parse(readFileSync(join(paths.env.XDG_CONFIG_HOME, 'com.orvik.varnel.desktop', '.window-state.json'), 'utf8'));
      assert.deepEqual(Object.keys(saved.main).sort(), ['fullscreen', 'height', 'maximized', 'visible', 'width', 'x', 'y']);
      host = await startHost({ env: paths.env });
      try {
        await host.waitForPage();
        assert.deepEqual((await host.invoke('window.inner_size')).value, { width: 1100, height: 760 });
      } finally {
        await host.close();
      }
    } finally {
      rmSync(paths.home, { recursive: true, force: true });
    }
  });

  it('round-trips clipboard text and accepts only PNG pictures', async () => {
    const paths = makeHome();
    const host = await startHost({ env: paths.env });
    try {
      await host.waitForPage();
      const text = `家具 ${process.pid}`;
      assert.deepEqual(await host.invoke('clipboard.write_text', { text }), { ok: true, value: null });
      assert.deepEqual(await host.invoke('clipboard.read_text'), { ok: true, value: text });
      const png = execFileSync('python3', ['-c', `import base64,zlib,struct
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
raw = b'\\x00\\xff\\x00\\x00\\xff'
print(base64.b64encode(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')).decode())`]).toString().trim();
      assert.deepEqual(await host.invoke('clipboard.write_image', { png }), { ok: true, value: null });
      const notPng = await host.invoke('clipboard.write_image', { png: Buffer.from('GIF89a').toString('base64') });
      assert.equal(notPng.ok, false);
    } finally {
      await host.close();
      rmSync(paths.home, { recursive: true, force: true });
    }
  });
});

describe('the real GTK file chooser', { timeout: 120000 }, () => {
  it('opens, saves and cancels through the native dialog, admitting what was chosen', async () => {
    const paths = makeHome();
    const answers = paths.env.VARNEL_TEST_DIALOG_ANSWERS;
    const a = join(paths.home, 'outside', 'a.tarvo4');
    const b = join(paths.home, 'outside', 'b.tarvo4');
    writeFileSync(a, 'A');
    writeFileSync(b, 'B');
    const host = await startHost({ env: { ...paths.env, VARNEL_TEST_DIALOG_DRIVE: '1' } });
    try {
      await host.waitForPage();
      const filters = [{ name: 'Varnel project file', extensions: ['tarvo4'] }];

      writeFileSync(answers, JSON.stringify([a]));
      assert.deepEqual(await host.invoke('dialog.open', { title: 'Open project', filters, defaultPath: join(paths.home, 'outside') }), { ok: true, value: a });
      assert.deepEqual(await host.invoke('fs.read_text_file', { path: a }), { ok: true, value: 'A' });

      // The second file stays outside until it too is picked.
      assert.equal((await host.invoke('fs.read_text_file', { path: b })).ok, false);
      writeFileSync(answers, JSON.stringify([b]));
      assert.deepEqual(await host.invoke('dialog.open', { filters, multiple: true }), { ok: true, value: [b] });
      assert.deepEqual(await host.invoke('fs.read_text_file', { path: b }), { ok: true, value: 'B' });

      const target = join(paths.home, 'outside', 'export.pdf');
      writeFileSync(answers, JSON.stringify([target]));
      assert.deepEqual(await host.invoke('dialog.save', { title: 'Save PDF', defaultPath: join(paths.home, 'outside', 'x.pdf') }), { ok: true, value: target });
      assert.deepEqual(await host.invoke('fs.write_text_file', { path: target, text: '%PDF' }), { ok: true, value: null });
      assert.equal(readFileSync(target, 'utf8'), '%PDF');

      writeFileSync(answers, JSON.stringify([null]));
      assert.deepEqual(await host.invoke('dialog.open', {}), { ok: true, value: null });
    } finally {
      await host.close();
      rmSync(paths.home, { recursive: true, force: true });
    }
  });
});
