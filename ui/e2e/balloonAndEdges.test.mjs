// The value balloon and the edge tools in the browser: a part moved by a value typed
// into the balloon of its x arrow, a board edge chamfered by dragging a cone; each
// edit one step that Ctrl+Z takes back. Handle places come from the opening view
// and the handles' constant size on screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3 } from 'three';
import { browserSession, openEditorPage } from './browser.mjs';
import { boardPlain, homeGizmoScale, homeView, lumberPlain, pasteOne, selectedRecord } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };
const RAIL = lumberPlain({ name: 'Rail', size: { x: 0.089, y: 0.089, z: 0.2 }, position: { x: 0, y: 0.3, z: 0 } });
const SHELF = boardPlain({ name: 'Shelf', size: { x: 0.3, y: 0.045, z: 0.9 }, position: { x: 0, y: 0.0225, z: 0 } });

async function pasted(plain) {
  const view = await homeView(await openEditorPage(session));
  return { view, ...(await pasteOne(view, plain, OPEN_FLOOR)) };
}

test('"+10mm" typed over the x arrow moves the rail 10 mm along x; one Ctrl+Z puts it back', async () => {
  const { view, record, centre } = await pasted(RAIL);
  const { page, at, errors } = view;
  const tip = at(centre.clone().add(new Vector3(0.25 * homeGizmoScale(centre), 0, 0)));
  await page.mouse.move(tip.x - 2, tip.y);
  await page.mouse.move(tip.x, tip.y);
  await page.waitForSelector('.manipulator-balloon', { timeout: 5000 });
  await page.keyboard.press('+');
  await page.waitForSelector('.manipulator-balloon-input', { timeout: 5000 });
  // the unit says itself: the page may show inches
  await page.keyboard.type('10mm');
  await page.keyboard.press('Enter');
  await page.mouse.move(5, 5);
  const moved = await selectedRecord(page);
  assert.ok(Math.abs(moved.position.x - record.position.x - 0.01) < 1e-9, `10 mm along x: ${record.position.x} -> ${moved.position.x}`);
  assert.ok(Math.abs(moved.position.y - record.position.y) < 1e-9, 'height kept');
  assert.ok(Math.abs(moved.position.z - record.position.z) < 1e-9, 'depth kept');
  await page.keyboard.press('Control+z');
  const back = await selectedRecord(page);
  assert.ok(Math.abs(back.position.x - record.position.x) < 1e-9, `one undo puts it back: ${back.position.x}`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('in the edge tool a press by the shelf\'s top edge picks it and a cone drag chamfers it; one Ctrl+Z takes the cut back', async () => {
  const { view, record, centre } = await pasted(SHELF);
  const { page, at, errors } = view;
  const half = { x: record.size.x / 2, y: record.size.y / 2 };
  await page.keyboard.press('e');
  await page.waitForTimeout(200);
  // on the top face, 3 mm from the edge along z at +x
  const by = at(centre.clone().add(new Vector3(half.x - 0.003, half.y, 0.2)));
  await page.mouse.click(by.x, by.y);
  await page.waitForTimeout(200);
  // the cone of the top face stands on the edge's middle, pointing down
  const edgeMiddle = centre.clone().add(new Vector3(half.x, half.y, 0));
  const cone = at(edgeMiddle.clone().add(new Vector3(0, 0.04 * homeGizmoScale(edgeMiddle), 0)));
  await page.mouse.move(cone.x, cone.y - 2);
  await page.mouse.move(cone.x, cone.y);
  await page.mouse.down();
  for (let i = 1; i <= 6; i++) await page.mouse.move(cone.x, cone.y + i * 6);
  await page.mouse.up();
  await page.mouse.move(5, 5);
  const cut = await selectedRecord(page);
  assert.equal(cut.edgeCuts?.length, 1, `one edge cut: ${JSON.stringify(cut.edgeCuts)}`);
  assert.ok(cut.edgeCuts[0].faceADist > 0.001, `a real chamfer: ${JSON.stringify(cut.edgeCuts[0])}`);
  await page.keyboard.press('Control+z');
  const back = await selectedRecord(page);
  assert.deepEqual(back.edgeCuts ?? [], [], 'one undo takes the cut back');
  assert.deepEqual(errors, []);
  await page.close();
});
