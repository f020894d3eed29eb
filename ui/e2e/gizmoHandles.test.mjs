// The selection's handles in the browser: a part pasted into a fresh page is
// dragged by its move arrow and turned by a quarter-turn cube; each edit is
// one step that Ctrl+Z takes back. Where the handles show is worked out from
// the opening view and the handles' constant size on screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { Vector3 } from 'three';
import { browserSession, openEditorPage } from './browser.mjs';
import { homeGizmoScale, homeView, lumberPlain, pasteOne, selectedRecord } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };
// short enough that no location cubes show at its ends
const RAIL = lumberPlain({ name: 'Rail', size: { x: 0.089, y: 0.089, z: 0.2 }, position: { x: 0, y: 0.3, z: 0 } });

async function pastedRail() {
  const view = await homeView(await openEditorPage(session));
  return { view, ...(await pasteOne(view, RAIL, OPEN_FLOOR)) };
}

test('dragging the rail by its x arrow moves it along x; one Ctrl+Z puts it back', async () => {
  const { view, record, centre } = await pastedRail();
  const { page, at, errors } = view;
  const tip = at(centre.clone().add(new Vector3(0.25 * homeGizmoScale(centre), 0, 0)));
  await page.mouse.move(tip.x, tip.y);
  await page.mouse.down();
  for (let i = 1; i <= 8; i++) await page.mouse.move(tip.x + i * 10, tip.y + i * 3);
  await page.mouse.up();
  const moved = await selectedRecord(page);
  assert.ok(moved.position.x - record.position.x > 0.02, `moved along x: ${record.position.x} -> ${moved.position.x}`);
  assert.ok(Math.abs(moved.position.y - record.position.y) < 1e-9, 'height kept');
  assert.ok(Math.abs(moved.position.z - record.position.z) < 1e-9, 'depth kept');
  const mm = (moved.position.x - record.position.x) * 1000;
  assert.ok(Math.abs(mm - Math.round(mm)) < 1e-6, `whole millimetres: ${mm}`);
  await page.keyboard.press('Control+z');
  const back = await selectedRecord(page);
  assert.ok(Math.abs(back.position.x - record.position.x) < 1e-9, `one undo puts it back: ${back.position.x}`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a click on the rotate tool\'s y cube turns the rail a quarter; one Ctrl+Z turns it back', async () => {
  const { view, centre } = await pastedRail();
  const { page, at, errors } = view;
  await page.keyboard.press('r');
  const cube = at(centre.clone().add(new Vector3(0, 0.3375 * 1.2 * homeGizmoScale(centre), 0)));
  await page.mouse.move(cube.x, cube.y);
  await page.mouse.click(cube.x, cube.y);
  await page.waitForTimeout(800);
  const turned = await selectedRecord(page);
  const q = turned.quaternion;
  assert.ok(Math.abs(Math.abs(q.y) - Math.SQRT1_2) < 1e-6 && Math.abs(Math.abs(q.w) - Math.SQRT1_2) < 1e-6, `a quarter turn about y: ${JSON.stringify(q)}`);
  await page.keyboard.press('Control+z');
  const back = (await selectedRecord(page)).quaternion;
  assert.ok(Math.abs(Math.abs(back.w) - 1) < 1e-9, `one undo turns it back: ${JSON.stringify(back)}`);
  assert.deepEqual(errors, []);
  await page.close();
});
