// The real host under WebDriver: calls too large or too deeply nested for what they are for
// get an error naming the argument, and the host keeps answering after each.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { hostForSuite } from './harness.mjs';

// Calls `cmd` from the page with arguments built there by `build` (a function body that returns
// them), so that large texts never pass through WebDriver.
function invokeBuilt(host, cmd, build) {
  return host.executeAsync(
    `const done = arguments[arguments.length - 1];
     const args = (() => { ${build} })();
     window.__VARNEL_HOST__.invoke(arguments[0], args).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: String(error) }));`,
    [cmd],
  );
}

describe('bridge limits in the real host', { timeout: 180000 }, () => {
  const host = hostForSuite();

  async function assertStillAnswers() {
    const info = await host.invoke('get_device_info');
    assert.equal(info.ok, true, JSON.stringify(info));
    assert.equal(info.value.appVersion, '4.1.6');
  }

  it('refuses a window title of 30 million characters and keeps the window', async () => {
    const refused = await invokeBuilt(host, 'window.set_title', `return { title: 'T'.repeat(30000000) };`);
    assert.deepEqual(refused, {
      ok: false,
      error: 'invalid args `title` for command `window.set_title`: too long: 30000000 bytes, at most 1024',
    });
    await assertStillAnswers();

    const atCap = await invokeBuilt(host, 'window.set_title', `return { title: 'é'.repeat(512) };`);
    assert.deepEqual(atCap, { ok: true, value: null });
    assert.deepEqual(await host.invoke('window.title'), { ok: true, value: 'é'.repeat(512) });
    assert.deepEqual(await host.invoke('window.set_title', { title: 'Varnel' }), { ok: true, value: null });
  });

  it('refuses credential keys and values of tens of megabytes and keeps the store working', async () => {
    const key = `e2e.limits.${process.pid}`;
    const bigValue = await invokeBuilt(host, 'secure_store_set', `return { key: ${JSON.stringify(key)}, value: 'v'.repeat(30000000) };`);
    assert.deepEqual(bigValue, {
      ok: false,
      error: 'invalid args `value` for command `secure_store_set`: too long: 30000000 bytes, at most 65536',
    });
    const bigKey = await invokeBuilt(host, 'secure_store_get', `return { key: 'k'.repeat(30000000) };`);
    assert.deepEqual(bigKey, {
      ok: false,
      error: 'invalid args `key` for command `secure_store_get`: too long: 30000000 bytes, at most 1024',
    });
    const bigListed = await invokeBuilt(host, 'secure_store_delete_keys', `return { keys: ['a', 'k'.repeat(20000000)] };`);
    assert.deepEqual(bigListed, {
      ok: false,
      error: 'invalid args `keys[1]` for command `secure_store_delete_keys`: too long: 20000000 bytes, at most 1024',
    });

    const value = 's'.repeat(65536);
    assert.deepEqual(await host.invoke('secure_store_set', { key, value }), { ok: true, value: null });
    const got = await host.invoke('secure_store_get', { key });
    assert.equal(got.ok, true);
    assert.equal(got.value.length, 65536);
    assert.deepEqual(await host.invoke('secure_store_delete', { key }), { ok: true, value: null });
    await assertStillAnswers();
  });

  it('refuses arguments nested deeper than 64 levels', async () => {
    const deep = await invokeBuilt(
      host,
      'dialog.open',
      `let v = 'x'; for (let i = 0; i < 2000; i++) v = [v]; return { filters: v };`,
    );
    assert.deepEqual(deep, { ok: false, error: 'invalid args for command `dialog.open`: nested deeper than 64 levels' });
    await assertStillAnswers();
  });
});
