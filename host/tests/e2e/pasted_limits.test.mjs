// A part of absurd size pasted into the host: a corrugated sheet 3 km wide and a screw
// 10 km long come in through the system clipboard with Ctrl+V (real key events through
// WebDriver). They arrive clamped to the largest size a part may have, and the page
// keeps painting frames meanwhile. Ctrl+C then copies them back out, and the records on
// the clipboard show the sizes the document holds.

import assert from 'node:assert/strict';
import { webcrypto } from 'node:crypto';
import { after, before, describe, it } from 'node:test';

import { openObjects, sealObjects } from '../../../ui/e2e/objectClipboard.mjs';
import { sleep, startEditorHost, waitForSelected as waitForSelectedIn } from './editorHost.mjs';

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

describe('a part of absurd size pasted in the host', { timeout: 180000 }, () => {
  let editor;
  let host;
  let openFloor;

  const waitForSelected = (count) => waitForSelectedIn(host, count, 30000);

  /** Animation frames the page has painted since the counter was installed. */
  const frames = () => host.executeScript('return window.__limitsTestFrames;');

  before(async () => {
    editor = await startEditorHost('varnel-limits-e2e-');
    host = editor.host;
    // floor in sight away from where the parts land
    openFloor = editor.at({ x: 0.9, y: 0, z: -0.6 });
    await host.executeScript(`
      window.__limitsTestFrames = 0;
      const tick = () => { window.__limitsTestFrames++; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
      return true;`);
  });

  after(async () => {
    await editor?.close();
  });

  it('pastes a 3 km sheet and a 10 km screw clamped, and keeps painting', async () => {
    const text = await sealObjects([HUGE_SHEET, LONG_SCREW]);
    assert.deepEqual(await host.invoke('clipboard.write_text', { text }), { ok: true, value: null });
    await host.clickAt(openFloor.x, openFloor.y);
    await host.pressKeys('Control', 'v');
    await waitForSelected(2);

    // the page still paints: frames keep coming after the parts are in
    // (a busy machine paints slowly, so wait for the frames rather than count them in a window)
    const first = await frames();
    let later = first;
    for (let waited = 0; later - first < 5 && waited < 20_000; waited += 250) {
      await sleep(250);
      later = await frames();
    }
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
