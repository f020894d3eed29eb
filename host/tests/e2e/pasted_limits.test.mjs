// A part of absurd size pasted into the host: a corrugated sheet 3 km wide and a screw
// 10 km long come in through the system clipboard with Ctrl+V (real key events through
// WebDriver). They arrive clamped to the largest size a part may have, and the page
// keeps painting frames meanwhile. Ctrl+C then copies them back out, and the records on
// the clipboard show the sizes the document holds.

import assert from 'node:assert/strict';
import { webcrypto } from 'node:crypto';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { configuredKeyBase64, homeViewPoint, sealObjects } from '../../../ui/e2e/objectClipboard.mjs';
import { startHost, startPrivateDisplay } from './harness.mjs';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/** The largest extent of a part and the longest screw of the screw table, metres. */
const MAX_SIZE_M = 100;
const MAX_SCREW_LENGTH_M = 0.09;

function common(type, name, size, position) {
  return {
    id: webcrypto.randomUUID(),
    name,
    position,
    quaternion: { x: 0, y: 0, z: 0, w: 1 },
    size,
    visible: true,
    locked: false,
    groupId: 0,
    layerId: 0,
    color: { r: 0.5, g: 0.5, b: 0.5 },
    textureId: 0,
    type,
  };
}

const HUGE_SHEET = {
  ...common('waveBoard', 'Huge sheet', { x: 3000, y: 0.02, z: 1.82 }, { x: 0, y: 0.01, z: 0 }),
  thickness: 0.00027,
  subType: 'sineSmall',
  opacity: 1,
};
const LONG_SCREW = {
  ...common('screw', 'Long screw', { x: 0.1, y: 0.0005, z: 0.1 }, { x: 0.5, y: 0.3, z: 0.5 }),
  diameterIndex: 6,
  screwLength: 10_000,
  layout: 'layout1',
  orientation: 'horizontal',
  screwType: 'screw',
  showDimension: true,
};

/** The records inside an object-clipboard envelope this program wrote. */
async function openObjects(text) {
  const envelope = JSON.parse(text);
  const key = await webcrypto.subtle.importKey('raw', Buffer.from(configuredKeyBase64(), 'base64'), { name: 'AES-GCM' }, false, ['decrypt']);
  const plain = await webcrypto.subtle.decrypt(
    { name: 'AES-GCM', iv: Buffer.from(envelope.iv, 'base64') },
    key,
    Buffer.from(envelope.ciphertext, 'base64'),
  );
  const { body } = JSON.parse(new TextDecoder().decode(plain));
  return JSON.parse(body).objects;
}

describe('a part of absurd size pasted in the host', { timeout: 180000 }, () => {
  let host;
  let home;
  let display;
  let openFloor;

  const selectedText = () => host.executeScript(`return document.querySelector('#status-bar .vs-statusbar__selected')?.textContent ?? '';`);

  async function waitForSelected(count, timeoutMs = 30000) {
    const want = count === 0 ? '' : `${count} selected`;
    const deadline = Date.now() + timeoutMs;
    let last;
    while ((last = await selectedText()) !== want) {
      if (Date.now() > deadline) throw new Error(`status bar shows "${last}", expected "${want}"`);
      await sleep(100);
    }
  }

  /** Animation frames the page has painted since the counter was installed. */
  const frames = () => host.executeScript('return window.__limitsTestFrames;');

  before(async () => {
    home = mkdtempSync(join(tmpdir(), 'varnel-limits-e2e-'));
    // a display of its own: the clipboard is not shared with tests running beside this one
    display = await startPrivateDisplay();
    host = await startHost({
      env: { DISPLAY: display.display, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config') },
    });
    await host.waitForPage('#app-title-bar');
    await host.executeScript(`
      localStorage.setItem('tarvo4.lang', 'en');
      localStorage.setItem('tarvo4.welcomeShowOnStartup', 'false');
      localStorage.setItem('tarvo4.graphicsQuality', 'manual');
      localStorage.setItem('tarvo4.manualPixelRatioStep', '1');
      return true;`);
    await host.reloadPage('#app-title-bar');
    await host.waitFor(`return document.querySelector('[data-testid="viewport"] canvas') !== null;`, { what: 'the 3D view' });
    await sleep(1500);
    const box = await host.executeScript(`
      const r = document.querySelector('[data-testid="viewport"] canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };`);
    // floor in sight away from where the parts land
    const p = homeViewPoint({ x: 0.9, y: 0, z: -0.6 }, box.width, box.height);
    openFloor = { x: box.x + p.x, y: box.y + p.y };
    await host.executeScript(`
      window.__limitsTestFrames = 0;
      const tick = () => { window.__limitsTestFrames++; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
      return true;`);
  });

  after(async () => {
    await host?.close();
    await display?.stop();
    if (home) rmSync(home, { recursive: true, force: true });
  });

  it('pastes a 3 km sheet and a 10 km screw clamped, and keeps painting', async () => {
    const text = await sealObjects([HUGE_SHEET, LONG_SCREW]);
    assert.deepEqual(await host.invoke('clipboard.write_text', { text }), { ok: true, value: null });
    await host.clickAt(openFloor.x, openFloor.y);
    await host.pressKeys('Control', 'v');
    await waitForSelected(2);

    // the page still paints: frames keep coming after the parts are in
    const first = await frames();
    await sleep(1500);
    const later = await frames();
    assert.ok(later - first >= 5, `animation frames keep ticking: ${first} -> ${later}`);

    // Ctrl+C puts the records the document holds on the clipboard
    await host.pressKeys('Control', 'c');
    await waitForSelected(0);
    const copied = await host.invoke('clipboard.read_text', {});
    assert.equal(copied.ok, true, `the clipboard reads: ${copied.error}`);
    const objects = await openObjects(copied.value);
    const sheet = objects.find((o) => o.type === 'waveBoard');
    const screw = objects.find((o) => o.type === 'screw');
    assert.deepEqual(sheet.size, { x: MAX_SIZE_M, y: 0.02, z: 1.82 });
    assert.equal(screw.screwLength, MAX_SCREW_LENGTH_M);
  });
});
