// Parts in the 3D view, brought in the way a user does without files: another
// window of the program has put them on the system clipboard and Ctrl+V
// pastes them. Then the scene draws them with a shadow on the floor, clicks
// and frames select, and the editing keys act on them. Pixel checks compare
// regions with tolerances.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, openEditorPage } from './browser.mjs';
import { boardPlain, homeView, lumberPlain, openObjects, pasteParts as pasteRecords, sampleColors as sample, sealObjects, waitForSelected } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });

// A table top held up in the air (its shadow falls on the floor behind it, seen
// in the strip below its near edge), a shelf board and a rail lying on the floor.
const PARTS = {
  top: boardPlain({ name: 'Top', size: { x: 0.6, y: 0.018, z: 0.6 }, position: { x: 0, y: 0.5, z: 0 } }),
  shelf: boardPlain({ name: 'Shelf', size: { x: 0.3, y: 0.018, z: 0.9 }, position: { x: 0.8, y: 0.009, z: 0.6 } }),
  rail: lumberPlain({ name: 'Rail', size: { x: 0.089, y: 0.089, z: 0.9 }, position: { x: -0.5, y: 0.0445, z: 0.7 } }),
};
/** Floor in the top's shadow and in sight past its near edge. */
const SHADOWED_FLOOR = { x: -0.15, y: 0, z: -0.15 };
/** Floor away from every part and shadow. */
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };

const openView = async () => homeView(await openEditorPage(session));

/** The count the status bar shows ("N selected"), 0 when it shows none. */
async function selectedCount(page) {
  const item = page.locator('#status-bar .vs-statusbar__selected');
  if ((await item.count()) === 0) return 0;
  const match = /^(\d+) selected$/.exec((await item.textContent()) ?? '');
  assert.ok(match, 'the selection text reads "N selected"');
  return Number(match[1]);
}

/** Objects in the document, read as Ctrl+A's selection count (selects them all). */
async function objectCount(page) {
  await page.keyboard.press('Control+a');
  await page.waitForTimeout(200);
  return selectedCount(page);
}

/** Puts the parts on the clipboard as another window would, and pastes them with Ctrl+V. */
const pasteParts = (view, plains = Object.values(PARTS)) => pasteRecords(view, plains, OPEN_FLOOR);

async function shiftClick(page, { x, y }) {
  await page.keyboard.down('Shift');
  await page.mouse.click(x, y);
  await page.keyboard.up('Shift');
}

const brightness = ([r, g, b]) => (r + g + b) / 3;
/** Wood-coloured: red clearly above blue (the floor is grey). */
const isWood = ([r, , b]) => r - b > 25;
const near = (a, b, tolerance) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);

test('pasted parts show in the view and the raised board casts its shadow on the floor', async () => {
  const view = await openView();
  const { page, at, errors } = view;
  const points = [at(PARTS.top.position), at(PARTS.shelf.position), at(PARTS.rail.position), at(SHADOWED_FLOOR), at(OPEN_FLOOR)];
  const before = await sample(view, points);
  for (const pixel of before) assert.ok(!isWood(pixel) && brightness(pixel) > 180, `only light floor before the paste: ${pixel}`);

  await pasteParts(view);
  await page.keyboard.press('Escape');
  await waitForSelected(page, 0);
  const [top, shelf, rail, shadowed, open] = await sample(view, points);
  for (const [name, pixel] of [['top', top], ['shelf', shelf], ['rail', rail]]) assert.ok(isWood(pixel), `the ${name} is drawn in wood: ${pixel}`);
  assert.ok(!isWood(shadowed), `the floor behind the top is floor: ${shadowed}`);
  assert.ok(brightness(before[3]) - brightness(shadowed) > 15, `the top's shadow darkens the floor: ${before[3]} -> ${shadowed}`);
  assert.ok(near(open, before[4], 6), `open floor keeps its light: ${before[4]} -> ${open}`);
  assert.ok(brightness(open) - brightness(shadowed) > 15, 'the shadowed floor is darker than open floor');
  assert.equal(await page.getByTestId('document-title').textContent(), 'Untitled *', 'the paste changes the document');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a click on a part selects it and a click on open floor clears the selection', async () => {
  const view = await openView();
  const { page, at, errors } = view;
  await pasteParts(view);
  await page.keyboard.press('Escape');
  await waitForSelected(page, 0);
  const shelf = at(PARTS.shelf.position);
  const rail = at(PARTS.rail.position);
  // the tint is read away from the shelf's centre, where the selection's handles show
  const shelfSide = at({ ...PARTS.shelf.position, z: PARTS.shelf.position.z + 0.3 });
  const [shelfBefore, railBefore] = await sample(view, [shelfSide, rail]);
  await page.mouse.click(shelf.x, shelf.y);
  await waitForSelected(page, 1);
  // the view marks the selected part with a light tint; the other keeps its colour
  const [shelfSelected, railAfter] = await sample(view, [shelfSide, rail]);
  assert.ok(brightness(shelfSelected) - brightness(shelfBefore) > 30, `the shelf is tinted: ${shelfBefore} -> ${shelfSelected}`);
  assert.ok(near(railAfter, railBefore, 8), `the rail is unchanged: ${railBefore} -> ${railAfter}`);
  await shiftClick(page, rail);
  await waitForSelected(page, 2);
  const open = at(OPEN_FLOOR);
  await page.mouse.click(open.x, open.y);
  await waitForSelected(page, 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a frame dragged over two parts selects both and leaves the third', async () => {
  const view = await openView();
  const { page, box, at, errors } = view;
  await pasteParts(view);
  await page.keyboard.press('Escape');
  await waitForSelected(page, 0);
  // from open floor left of the rail to below the shelf; the top stays above the frame
  const shelf = at(PARTS.shelf.position);
  const rail = at(PARTS.rail.position);
  const topNearCorner = at({ x: 0.3, y: 0.5, z: 0.3 });
  const from = { x: box.x + 10, y: Math.min(shelf.y, rail.y) - 60 };
  const to = { x: box.x + box.width - 10, y: box.y + box.height - 10 };
  assert.ok(from.y > topNearCorner.y + 20, 'the frame starts below the top');
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move((from.x + to.x) / 2, (from.y + to.y) / 2, { steps: 5 });
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
  await waitForSelected(page, 2);
  // the top was left out: a Shift+click adds it as the third
  const top = at(PARTS.top.position);
  await shiftClick(page, top);
  await waitForSelected(page, 3);
  assert.deepEqual(errors, []);
  await page.close();
});

describe('editing keys on pasted parts', () => {
  /** Clears the paste's selection and selects one part by a click. */
  const click = async (view, part) => {
    await view.page.keyboard.press('Escape');
    await waitForSelected(view.page, 0);
    const p = view.at(PARTS[part].position);
    await view.page.mouse.click(p.x, p.y);
    await waitForSelected(view.page, 1);
  };
  // name, what is done after the paste (which leaves the three parts selected),
  // the selection count after it (null: not checked), the object count, the parts no longer drawn
  const CASES = [
    ['Escape clears the selection', async ({ page }) => page.keyboard.press('Escape'), 0, 3, []],
    ['Ctrl+A selects every part', async ({ page }) => {
      await page.keyboard.press('Escape');
      await waitForSelected(page, 0);
      await page.keyboard.press('Control+a');
    }, 3, 3, []],
    ['Ctrl+Z undoes the paste', async ({ page }) => page.keyboard.press('Control+z'), 0, 0, ['top', 'shelf', 'rail']],
    ['Ctrl+Y redoes the undone paste', async ({ page }) => {
      await page.keyboard.press('Control+z');
      await waitForSelected(page, 0);
      await page.keyboard.press('Control+y');
    }, null, 3, []],
    ['Ctrl+C and Ctrl+V duplicate the selected part', async (view) => {
      await click(view, 'shelf');
      await view.page.keyboard.press('Control+c');
      await waitForSelected(view.page, 0);
      await view.page.keyboard.press('Control+v');
    }, 1, 4, []],
    ['Delete removes the selected part', async (view) => {
      await click(view, 'rail');
      await view.page.keyboard.press('Delete');
    }, 0, 2, ['rail']],
  ];

  for (const [name, act, selected, objects, gone] of CASES) {
    test(name, async () => {
      const view = await openView();
      const { page, at, errors } = view;
      await pasteParts(view);
      await act(view);
      if (selected !== null) await waitForSelected(page, selected);
      // unselected, each part shows in its wood colour unless it is gone
      await page.keyboard.press('Escape');
      await waitForSelected(page, 0);
      const names = Object.keys(PARTS);
      const pixels = await sample(view, names.map((part) => at(PARTS[part].position)));
      names.forEach((part, i) => assert.equal(isWood(pixels[i]), !gone.includes(part), `the ${part} ${gone.includes(part) ? 'is gone' : 'is drawn'}: ${pixels[i]}`));
      assert.equal(await objectCount(page), objects, 'objects in the document');
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

test('an envelope too old or of another program pastes nothing and says the clipboard is empty', async () => {
  const view = await openView();
  const { page, at, errors } = view;
  const REFUSED = [
    ['written 31 minutes ago', { now: Date.now() - 31 * 60_000 }],
    ['of another application', { app: 'other-app' }],
    ['of a later body version', { version: 2 }],
  ];
  const open = at(OPEN_FLOOR);
  await page.mouse.click(open.x, open.y);
  for (const [name, options] of REFUSED) {
    await page.evaluate((text) => navigator.clipboard.writeText(text), await sealObjects(Object.values(PARTS), options));
    await page.keyboard.press('Control+v');
    const toast = page.locator('.vk-toast__message', { hasText: 'Clipboard empty' });
    await toast.first().waitFor({ timeout: 5000 });
    assert.equal(await objectCount(page), 0, `nothing pasted from an envelope ${name}`);
    await toast.first().waitFor({ state: 'detached', timeout: 5000 });
  }
  assert.equal(await page.getByTestId('document-title').textContent(), 'Untitled', 'the document is unchanged');
  assert.deepEqual(errors, []);
  await page.close();
});

test('Drop on floor lets the raised top fall onto the floor as one undo step', async () => {
  const view = await openView();
  const { page, at, errors } = view;
  await pasteParts(view);
  /** Every part's record by name, read back through the object clipboard (Ctrl+A, Ctrl+C). */
  const records = async () => {
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Control+c');
    await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '', null, { timeout: 5000 });
    const list = await openObjects(await page.evaluate(() => navigator.clipboard.readText()));
    return new Map(list.map((r) => [r.name, r]));
  };
  await page.keyboard.press('Escape');
  await waitForSelected(page, 0);
  const top = at(PARTS.top.position);
  await page.mouse.click(top.x, top.y);
  await waitForSelected(page, 1);
  await page.getByRole('button', { name: 'Drop on floor' }).click();
  // nothing lies below the top: it lands with its underside on the floor
  const landed = PARTS.top.size.y / 2;
  let y = PARTS.top.position.y;
  for (let i = 0; i < 40 && Math.abs(y - landed) > 1e-4; i++) {
    await page.waitForTimeout(250);
    y = (await records()).get('Top').position.y;
  }
  assert.ok(Math.abs(y - landed) < 1e-4, `the top rests on the floor: y = ${y}`);
  const after = await records();
  assert.equal(after.get('Shelf').position.y, PARTS.shelf.position.y, 'the shelf stays');
  // one undo puts it back up
  await page.keyboard.press('Control+z');
  assert.equal((await records()).get('Top').position.y, PARTS.top.position.y);
  assert.deepEqual(errors, []);
  await page.close();
});
