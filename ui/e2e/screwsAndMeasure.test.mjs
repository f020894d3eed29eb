// Screws, the measure tool and protractors as a user meets them: a screw placed
// with W on a board's top face, its layout switched with the button under it,
// the distance between two floor points measured with M and kept with Shift, a
// protractor placed with P on a corner after a right click; each undone with
// one Ctrl+Z.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, openEditorPage } from './browser.mjs';
import { boardPlain, homeView, openObjects, pasteParts, waitForSelected } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });

const BOARD = boardPlain({ name: 'Shelf', size: { x: 0.3, y: 0.019, z: 0.6 }, position: { x: 0, y: 0.0095, z: 0 } });
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };

const openView = async () => homeView(await openEditorPage(session));

/** A length as the page writes it in either unit ("500 mm", "19 5/8\"", "3/4\""), in metres; null when it is no length. */
function lengthOfText(text) {
  const mm = /^(-?\d+(?:\.\d+)?) mm$/.exec(text);
  if (mm) return Number(mm[1]) / 1000;
  const inch = /^(\d+)?(?: ?(\d+)\/(\d+))?"$/.exec(text);
  if (!inch || (!inch[1] && !inch[2])) return null;
  return ((Number(inch[1] ?? 0) + (inch[2] ? Number(inch[2]) / Number(inch[3]) : 0)) * 25.4) / 1000;
}

/** Every record of the document, read through the object clipboard (Ctrl+A, Ctrl+C); the selection is cleared after. */
async function documentRecords(page) {
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Control+c');
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '', null, { timeout: 5000 });
  const records = await openObjects(await page.evaluate(() => navigator.clipboard.readText()));
  await page.keyboard.press('Escape');
  await waitForSelected(page, 0);
  return records;
}

/** The count of objects Ctrl+A selects (0 for an empty document); the selection is cleared after. */
async function objectCount(page) {
  await page.keyboard.press('Control+a');
  await page.waitForTimeout(200);
  const text = (await page.locator('#status-bar .vs-statusbar__selected').textContent().catch(() => '')) ?? '';
  await page.keyboard.press('Escape');
  const match = /^(\d+) selected$/.exec(text);
  return match ? Number(match[1]) : 0;
}

test('a screw placed with W on a board face takes the face size; the layout button is one undo step', async () => {
  const view = await openView();
  const { page, at, errors } = view;
  await pasteParts(view, [BOARD], OPEN_FLOOR);
  await page.keyboard.press('Escape');
  await waitForSelected(page, 0);

  await page.keyboard.press('w');
  const top = at({ x: 0, y: 0.019, z: 0 });
  await page.mouse.move(top.x + 3, top.y + 3);
  await page.mouse.move(top.x, top.y);
  await page.mouse.click(top.x, top.y);
  await waitForSelected(page, 1);

  const buttons = page.locator('.screw-quick-buttons');
  await buttons.waitFor({ state: 'visible', timeout: 5000 });
  assert.equal(await buttons.locator('[data-screw-quick="orientation"]').isDisabled(), true, 'one screw has no orientation to switch');
  await buttons.locator('[data-screw-quick="layout"]').click();
  await page.waitForFunction(() => !document.querySelector('[data-screw-quick="orientation"]')?.disabled, null, { timeout: 5000 });

  let screw = (await documentRecords(page)).find((r) => r.type === 'screw');
  assert.ok(screw, 'the screw is in the document');
  assert.equal(screw.layout, 'layout2');
  assert.deepEqual(
    [screw.size.x, screw.size.y, screw.size.z].map((v) => Math.round(v * 10000) / 10000),
    [0.3, 0.038, 0.6],
    'the screw spans the face and twice the board thickness',
  );
  assert.ok(Math.abs(screw.screwLength - 0.04) < 1e-9, `a 19 mm board takes a 40 mm screw: ${screw.screwLength}`);
  assert.ok(Math.abs(screw.position.y - 0.019) < 1e-6, 'the screw sits on the top face');

  await page.keyboard.press('Control+z');
  screw = (await documentRecords(page)).find((r) => r.type === 'screw');
  assert.equal(screw.layout, 'layout1', 'one Ctrl+Z takes the layout back');
  await page.keyboard.press('Control+z');
  assert.equal(await objectCount(page), 1, 'the next Ctrl+Z takes the screw away');
  assert.deepEqual(errors, []);
  await page.close();
});

test('M measures between two floor points; Shift keeps it as one dimension, undone with one Ctrl+Z', async () => {
  const view = await openView();
  const { page, at, errors } = view;
  const a = at({ x: -0.2, y: 0, z: 0.2 });
  const b = at({ x: 0.3, y: 0, z: 0.2 });
  await page.mouse.click(at(OPEN_FLOOR).x, at(OPEN_FLOOR).y);
  await page.keyboard.press('m');
  await page.mouse.move(a.x, a.y);
  await page.mouse.click(a.x, a.y);
  await page.mouse.move(b.x, b.y, { steps: 4 });

  const labels = page.locator('.measure-label');
  await page.waitForFunction(() => [...document.querySelectorAll('.measure-label')].some((l) => l.style.display !== 'none' && l.textContent), null, {
    timeout: 5000,
  });
  const shown = await labels.evaluateAll((els) => els.filter((e) => e.style.display !== 'none' && e.closest('[style*="display: none"]') === null).map((e) => e.textContent));
  const main = shown.find((s) => lengthOfText(s) !== null);
  assert.ok(main, `the distance shows as a length: ${shown}`);
  const measured = lengthOfText(main);
  assert.ok(Math.abs(measured - 0.5) < 0.01, `about 500 mm between the points: ${main}`);
  assert.ok(shown.some((s) => /^X: \+\d/.test(s)), `the x leg is labelled: ${shown}`);
  assert.equal(await page.getByTestId('document-title').textContent(), 'Untitled', 'measuring leaves the document unchanged');

  await page.keyboard.down('Shift');
  await page.mouse.click(b.x, b.y);
  await page.keyboard.up('Shift');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  const records = await documentRecords(page);
  assert.deepEqual(records.map((r) => r.type), ['dimension'], 'Shift kept one dimension');
  assert.ok(Math.abs(records[0].size.z - measured) < 0.002, `the dimension is as long as measured: ${records[0].size.z}`);
  assert.equal(await page.getByTestId('document-title').textContent(), 'Untitled *');

  await page.keyboard.press('Control+z');
  assert.equal(await objectCount(page), 0, 'one Ctrl+Z takes the dimension away');
  assert.deepEqual(errors, []);
  await page.close();
});

test('P places a protractor on a hovered corner in the orientation a right click chose; one Ctrl+Z removes it', async () => {
  const view = await openView();
  const { page, at, errors } = view;
  await pasteParts(view, [BOARD], OPEN_FLOOR);
  await page.keyboard.press('Escape');
  await waitForSelected(page, 0);

  await page.keyboard.press('p');
  const corner = at({ x: 0.15, y: 0.019, z: 0.3 });
  await page.mouse.move(corner.x - 6, corner.y - 6);
  await page.mouse.move(corner.x, corner.y, { steps: 3 });
  // the second orientation stands the protractor on its edge, facing +x
  await page.mouse.click(corner.x, corner.y, { button: 'right' });
  await page.mouse.click(corner.x, corner.y);
  await waitForSelected(page, 1);

  const protractor = (await documentRecords(page)).find((r) => r.type === 'protractor');
  assert.ok(protractor, 'the protractor is in the document');
  const p = protractor.position;
  assert.ok(Math.hypot(p.x - 0.15, p.y - 0.019, p.z - 0.3) < 1e-6, `it sits on the corner: ${JSON.stringify(p)}`);
  const q = protractor.quaternion;
  // a quarter turn about y
  assert.ok(Math.abs(Math.abs(q.y) - Math.SQRT1_2) < 1e-6 && Math.abs(Math.abs(q.w) - Math.SQRT1_2) < 1e-6, `turned by the right click: ${JSON.stringify(q)}`);
  assert.equal(protractor.angle, 60);

  await page.keyboard.press('Control+z');
  assert.deepEqual((await documentRecords(page)).map((r) => r.type), ['board'], 'one Ctrl+Z takes the protractor away');
  assert.deepEqual(errors, []);
  await page.close();
});
