// Parts in the host's 3D view: another window of the program has put them on the system
// clipboard, Ctrl+V (real key events through WebDriver) pastes them, the view draws them
// with the raised board's shadow on the floor, and clicks and a dragged frame select. Pixel checks compare
// regions of window screenshots with tolerances.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { boardPlain, lumberPlain, sealObjects } from '../../../ui/e2e/objectClipboard.mjs';
import { sleep, startEditorHost, waitForSelected as waitForSelectedIn } from './editorHost.mjs';

// A table top held up in the air, a shelf board and a rail lying on the floor.
const PARTS = {
  top: boardPlain({ name: 'Top', size: { x: 0.6, y: 0.018, z: 0.6 }, position: { x: 0, y: 0.5, z: 0 } }),
  shelf: boardPlain({ name: 'Shelf', size: { x: 0.3, y: 0.018, z: 0.9 }, position: { x: 0.8, y: 0.009, z: 0.6 } }),
  rail: lumberPlain({ name: 'Rail', size: { x: 0.089, y: 0.089, z: 0.9 }, position: { x: -0.5, y: 0.0445, z: 0.7 } }),
};
/** Floor in the top's shadow and in sight past its near edge. */
const SHADOWED_FLOOR = { x: -0.15, y: 0, z: -0.15 };
/** Floor away from every part and shadow. */
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };

const brightness = ([r, g, b]) => (r + g + b) / 3;
const isWood = ([r, , b]) => r - b > 25;

describe('parts pasted in the host', { timeout: 180000 }, () => {
  let editor;
  let host;
  let at;

  const waitForSelected = (count) => waitForSelectedIn(host, count, 8000);

  /** Moves the pointer off the parts, then the mean RGB of 7x7 window pixels around each point. */
  async function sample(points) {
    const open = at(OPEN_FLOOR);
    await host.movePointer(open.x, open.y);
    await sleep(800);
    const png = (await host.screenshot()).toString('base64');
    return host.executeAsync(
      `const done = arguments[arguments.length - 1];
       const [data, points] = arguments;
       const img = new Image();
       img.onload = () => {
         const canvas = document.createElement('canvas');
         canvas.width = img.naturalWidth;
         canvas.height = img.naturalHeight;
         const ctx = canvas.getContext('2d');
         ctx.drawImage(img, 0, 0);
         const scale = img.naturalWidth / window.innerWidth;
         done(points.map(({ x, y }) => {
           const d = ctx.getImageData(Math.round(x * scale) - 3, Math.round(y * scale) - 3, 7, 7).data;
           const sum = [0, 0, 0];
           for (let i = 0; i < d.length; i += 4) for (let c = 0; c < 3; c++) sum[c] += d[i + c];
           return sum.map((v) => Math.round(v / 49));
         }));
       };
       img.onerror = () => done(null);
       img.src = 'data:image/png;base64,' + data;`,
      [png, points],
    );
  }

  before(async () => {
    editor = await startEditorHost('varnel-paste-e2e-');
    ({ host, at } = editor);
  });

  after(async () => {
    await editor?.close();
  });

  it('pastes parts from the system clipboard with Ctrl+V and draws them with a shadow on the floor', async () => {
    const points = [at(PARTS.top.position), at(PARTS.shelf.position), at(PARTS.rail.position), at(SHADOWED_FLOOR), at(OPEN_FLOOR)];
    const before = await sample(points);
    assert.ok(before, 'the screenshot decodes');
    for (const pixel of before) assert.ok(!isWood(pixel) && brightness(pixel) > 180, `only light floor before the paste: ${pixel}`);

    const text = await sealObjects(Object.values(PARTS));
    assert.deepEqual(await host.invoke('clipboard.write_text', { text }), { ok: true, value: null });
    const open = at(OPEN_FLOOR);
    await host.clickAt(open.x, open.y);
    await host.pressKeys('Control', 'v');
    await waitForSelected(3);
    await host.pressKeys('Escape');
    await waitForSelected(0);

    const [top, shelf, rail, shadowed, floor] = await sample(points);
    for (const [name, pixel] of [['top', top], ['shelf', shelf], ['rail', rail]]) assert.ok(isWood(pixel), `the ${name} is drawn in wood: ${pixel}`);
    assert.ok(!isWood(shadowed), `the floor behind the top is floor: ${shadowed}`);
    assert.ok(brightness(before[3]) - brightness(shadowed) > 15, `the top's shadow darkens the floor: ${before[3]} -> ${shadowed}`);
    assert.ok(brightness(floor) - brightness(shadowed) > 15, `the shadowed floor is darker than open floor: ${floor} / ${shadowed}`);
  });

  it('selects a part with a click and a second with a Shift+click', async () => {
    const shelf = at(PARTS.shelf.position);
    const rail = at(PARTS.rail.position);
    // the tint is read away from the shelf's centre, where the selection's handles show
    const shelfSide = at({ ...PARTS.shelf.position, z: PARTS.shelf.position.z + 0.3 });
    const [shelfBefore, railBefore] = await sample([shelfSide, rail]);
    await host.clickAt(shelf.x, shelf.y);
    await waitForSelected(1);
    // the view marks the selected part with a light tint; the other keeps its colour
    const [shelfSelected, railAfter] = await sample([shelfSide, rail]);
    assert.ok(brightness(shelfSelected) - brightness(shelfBefore) > 30, `the shelf is tinted: ${shelfBefore} -> ${shelfSelected}`);
    assert.ok(railAfter.every((v, i) => Math.abs(v - railBefore[i]) <= 8), `the rail is unchanged: ${railBefore} -> ${railAfter}`);
    await host.clickAt(rail.x, rail.y, { keys: ['Shift'] });
    await waitForSelected(2);
    const open = at(OPEN_FLOOR);
    await host.clickAt(open.x, open.y);
    await waitForSelected(0);
  });

  it('selects the parts a dragged frame touches', async () => {
    // from open floor left of the rail down past the shelf; the top stays above the frame
    const box = await host.executeScript(`
      const r = document.querySelector('[data-testid="viewport"] canvas').getBoundingClientRect();
      return { left: r.left, right: r.right, bottom: r.bottom };`);
    const from = { x: box.left + 10, y: Math.min(at(PARTS.shelf.position).y, at(PARTS.rail.position).y) - 60 };
    assert.ok(from.y > at({ x: 0.3, y: 0.5, z: 0.3 }).y + 20, 'the frame starts below the top');
    await host.clickAt(from.x, from.y, { dragTo: { x: box.right - 10, y: box.bottom - 10 } });
    await waitForSelected(2);
    const top = at(PARTS.top.position);
    await host.clickAt(top.x, top.y, { keys: ['Shift'] });
    await waitForSelected(3);
    await host.pressKeys('Escape');
    await waitForSelected(0);
  });
});
