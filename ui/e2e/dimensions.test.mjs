// Dimensions placed as a user does: between two pasted boards with the dimension tool (key D),
// both dimensions of a face with one click, and an ordinate chain (key K). Each placement is
// read back through the object clipboard and taken back with Ctrl+Z.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, openEditorPage } from './browser.mjs';
import { boardPlain, homeView, openObjects, pasteParts } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };
const SIZE = { x: 0.5, y: 0.018, z: 0.5 };
// the boards' front right top corners are 24 inches (609.6 mm) apart along x
const LEFT = boardPlain({ name: 'Left', size: SIZE, position: { x: -0.35, y: 0.009, z: 0 } });
const RIGHT = boardPlain({ name: 'Right', size: SIZE, position: { x: 0.2596, y: 0.009, z: 0 } });
const corner = (board, sx, sz) => ({ x: board.position.x + (sx * SIZE.x) / 2, y: SIZE.y, z: board.position.z + (sz * SIZE.z) / 2 });

async function pastedBoards() {
  const view = await homeView(await openEditorPage(session));
  await pasteParts(view, [LEFT, RIGHT], OPEN_FLOOR);
  await view.page.keyboard.press('Escape');
  return view;
}

/** Every record of the document (Ctrl+A, Ctrl+C), then nothing selected again. */
async function allRecords(page) {
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Control+c');
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '', null, { timeout: 5000 });
  const records = await openObjects(await page.evaluate(() => navigator.clipboard.readText()));
  await page.keyboard.press('Escape');
  return records;
}

const dimensionsOf = async (page) => (await allRecords(page)).filter((r) => r.type === 'dimension');

/** Points at a world point (the hover picks what is there), then clicks. */
async function clickAt(view, world) {
  const p = view.at(world);
  await view.page.mouse.move(p.x - 6, p.y - 6);
  await view.page.mouse.move(p.x, p.y, { steps: 3 });
  await view.page.mouse.click(p.x, p.y);
}

const close = (a, b, tolerance = 1e-6) => Math.abs(a - b) <= tolerance;

test('a dimension between two boards shows the distance in the current unit; one Ctrl+Z removes it', async () => {
  const view = await pastedBoards();
  const { page, errors } = view;
  await page.keyboard.press('d');
  await clickAt(view, corner(LEFT, 1, 1));
  const second = view.at(corner(RIGHT, 1, 1));
  await page.mouse.move(second.x - 6, second.y - 6);
  await page.mouse.move(second.x, second.y, { steps: 3 });
  // English pages measure in inches
  const label = page.locator('.dimension-drag-label');
  await label.waitFor();
  assert.equal(await label.textContent(), '24"');
  await page.mouse.click(second.x, second.y);
  await label.waitFor({ state: 'detached' });
  const [dimension, ...more] = await dimensionsOf(page);
  assert.equal(more.length, 0, 'one dimension');
  assert.ok(close(dimension.size.z, 0.6096), `measures the corners' distance: ${dimension.size.z}`);
  assert.ok(close(dimension.position.x, (corner(LEFT, 1, 1).x + corner(RIGHT, 1, 1).x) / 2), 'between the corners');
  await page.keyboard.press('Control+z');
  assert.equal((await dimensionsOf(page)).length, 0, 'one undo removes it');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a click on a board face dimensions its width and length; each is one undo step', async () => {
  const view = await pastedBoards();
  const { page, errors } = view;
  await page.keyboard.press('d');
  // on the top face, away from its centre, edges and corners
  await clickAt(view, { x: RIGHT.position.x + 0.12, y: SIZE.y, z: RIGHT.position.z - 0.12 });
  const dims = await dimensionsOf(page);
  assert.equal(dims.length, 2);
  assert.deepEqual(dims.map((d) => Math.round(d.size.z * 1000)), [500, 500]);
  // the width sits on the board's +z side, the length on its +x side, both on the top face
  const [width, length] = dims;
  assert.ok(close(width.position.z, RIGHT.position.z + 0.25) && close(width.position.x, RIGHT.position.x), 'width on the +z edge');
  assert.ok(close(length.position.x, RIGHT.position.x + 0.25) && close(length.position.z, RIGHT.position.z), 'length on the +x edge');
  assert.ok(dims.every((d) => close(d.position.y, SIZE.y)), 'on the top face');
  await page.keyboard.press('Control+z');
  assert.equal((await dimensionsOf(page)).length, 1, 'one undo removes the second');
  await page.keyboard.press('Control+z');
  assert.equal((await dimensionsOf(page)).length, 0, 'the next removes the first');
  assert.deepEqual(errors, []);
  await page.close();
});

test('an ordinate chain measures from one origin, which only its first dimension marks; Ctrl+Z takes back the last', async () => {
  const view = await pastedBoards();
  const { page, errors } = view;
  await page.keyboard.press('k');
  await clickAt(view, corner(LEFT, -1, 1));
  await clickAt(view, corner(LEFT, 1, 1));
  await clickAt(view, corner(RIGHT, 1, 1));
  await page.keyboard.press('Enter');
  const chain = await dimensionsOf(page);
  assert.equal(chain.length, 2);
  chain.sort((a, b) => a.size.z - b.size.z);
  assert.ok(close(chain[0].size.z, 0.5) && close(chain[1].size.z, 1.1096), `distances from the origin: ${chain.map((d) => d.size.z)}`);
  assert.equal(chain[0].ordinateGroupId, chain[1].ordinateGroupId, 'one chain');
  assert.deepEqual(chain.map((d) => d.ordinateIsOrigin === true), [true, false], 'only the first is the origin');
  // both start at the origin corner
  for (const d of chain) assert.ok(close(d.position.x - d.size.z / 2, corner(LEFT, -1, 1).x), 'starts at the origin');
  await page.keyboard.press('Control+z');
  const left = await dimensionsOf(page);
  assert.equal(left.length, 1, 'one undo removes the last dimension');
  assert.equal(left[0].ordinateIsOrigin, true);
  assert.deepEqual(errors, []);
  await page.close();
});
