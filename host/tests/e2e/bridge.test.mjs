// The real host under WebDriver: the page comes from the compiled-in asset table
// and reaches the host's own commands through the bridge.

import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { describe, it } from 'node:test';
import { resolve } from 'node:path';

import { hostForSuite, repoRoot } from './harness.mjs';

describe('host bridge', { timeout: 120000 }, () => {
  const host = hostForSuite();

  it('serves the start page from the asset table', async () => {
    assert.equal(await host.url(), 'app://localhost/index.html');
    assert.equal(await host.title(), 'Varnel');
    const start = await host.findElement('#start-screen');
    assert.equal(await host.attribute(start, 'data-desktop-host'), 'true');
    const shots = resolve(repoRoot, 'build/host/e2e');
    await mkdir(shots, { recursive: true });
    const png = await host.screenshot(resolve(shots, 'start-screen.png'));
    assert.ok(png.length > 1000);
  });

  it('answers get_device_info with its three keys in order', async () => {
    const text = await host.invokeJson('get_device_info');
    assert.equal(typeof text, 'string', JSON.stringify(text));
    const info = JSON.parse(text);
    assert.deepEqual(Object.keys(info), ['deviceName', 'osName', 'appVersion']);
    assert.equal(info.appVersion, '4.1.6');
    assert.ok(info.deviceName.length > 0);
    assert.ok(info.osName.length > 0);
  });

  it('round-trips a value through the secure store', async () => {
    const key = `e2e.bridge.${process.pid}`;
    const value = '設計 token ✓';
    assert.deepEqual(await host.invoke('secure_store_set', { key, value }), { ok: true, value: null });
    assert.deepEqual(await host.invoke('secure_store_get', { key }), { ok: true, value });
    assert.deepEqual(await host.invoke('secure_store_delete', { key }), { ok: true, value: null });
    assert.deepEqual(await host.invoke('secure_store_get', { key }), { ok: true, value: null });
  });

  it('rejects unknown commands and bad arguments with the error text', async () => {
    const unknown = await host.invoke('Get_device_info');
    assert.deepEqual(unknown, { ok: false, error: 'unknown command `Get_device_info`', type: 'string' });
    const missing = await host.invoke('secure_store_set', { key: 'e2e.never' });
    assert.equal(missing.ok, false);
    assert.match(missing.error, /^invalid args `value` for command `secure_store_set`: /);
  });

  it('answers 404 for paths without an entry, including a path differing in case', async () => {
    const statuses = await host.executeAsync(
      `const done = arguments[arguments.length - 1];
       Promise.all(['/index.html', '/INDEX.html', '/missing.js', '/textures/wood/iron/.gitkeep'].map(
         (p) => fetch(p).then((r) => r.arrayBuffer().then((b) => [p, r.status, r.headers.get('content-type'), b.byteLength]))))
         .then(done, (e) => done(String(e)));`,
    );
    assert.deepEqual(
      statuses.map(([p, status]) => [p, status]),
      [
        ['/index.html', 200],
        ['/INDEX.html', 404],
        ['/missing.js', 404],
        ['/textures/wood/iron/.gitkeep', 200],
      ],
    );
    assert.match(statuses[0][2], /^text\/html/);
    assert.equal(statuses[3][3], 0);
  });

  it('delivers host events to the listeners of the page', async () => {
    // The page's own dispatch entry stands in for the host's emit here.
    const got = await host.executeScript(
      `const seen = [];
       const stop = window.__VARNEL_HOST__.listen('window:fullscreen', (p) => seen.push(p));
       window.__VARNEL_HOST_EVENT__('window:fullscreen', true);
       stop();
       window.__VARNEL_HOST_EVENT__('window:fullscreen', false);
       return seen;`,
    );
    assert.deepEqual(got, [true]);
  });

  it('refuses calls that do not come through the page\'s own bridge', async () => {
    // What a frame of another origin could do: post to the message handler directly.
    const refused = await host.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.webkit.messageHandlers.varnelHost.postMessage(JSON.stringify({ cmd: 'get_device_info', args: {} }))
         .then((v) => done({ ok: true, v }), (e) => done({ ok: false, error: e instanceof Error ? e.message : String(e) }));`,
    );
    assert.deepEqual(refused, { ok: false, error: 'command `get_device_info` is not allowed for this page' });
  });

  it('loads no frame of another origin that could reach the bridge', async () => {
    const heard = await host.executeAsync(
      `const done = arguments[arguments.length - 1];
       const heard = [];
       window.addEventListener('message', (e) => heard.push(String(e.data)));
       const frame = document.createElement('iframe');
       frame.src = 'data:text/html,<script>parent.postMessage("loaded:" + typeof window.__VARNEL_HOST__, "*")</script>';
       document.body.appendChild(frame);
       setTimeout(() => { frame.remove(); done(heard); }, 1000);`,
    );
    assert.deepEqual(heard, []);
  });

  it('keeps the view on its own origin', async () => {
    await host.executeScript(`window.location.href = 'https://example.invalid/'; return null;`);
    await new Promise((done) => setTimeout(done, 500));
    assert.equal(await host.url(), 'app://localhost/index.html');
  });
});
