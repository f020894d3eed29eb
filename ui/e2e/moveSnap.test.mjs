// Move snapping in the browser: a part dragged by its move arrow towards
// another stops with the two faces meeting; one Ctrl+Z puts it back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { PerspectiveCamera, Vector2, Vector3 } from 'three';
import { browserSession, openEditorPage } from './browser.mjs';
import { homeView, lumberPlain, openObjects, pasteParts, waitForSelected } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });
const CAMERA = new Vector3(3, 2.5, 3);
const TARGET = new Vector3(0, 0, 0);
const FOV = 20;
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };
const GAP = 0.012;
// short enough that no location cubes show at their ends
const SIZE = { x: 0.089, y: 0.089, z: 0.2 };
const MOVED = lumberPlain({ name: 'Moved', size: SIZE, position: { x: 0, y: 0.3, z: 0 } });
const FIXED = lumberPlain({ name: 'Fixed', size: SIZE, position: { x: SIZE.x + GAP, y: 0.3, z: 0 } });

/** Every part's record by name, read through the object clipboard (this selects them all). */
async function recordsByName(page) {
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Control+c');
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '', null, { timeout: 5000 });
  const records = await openObjects(await page.evaluate(() => navigator.clipboard.readText()));
  return Object.fromEntries(records.map((r) => [r.name ?? r.partName, r]));
}

const gizmoScale = (at) => FOV * 0.002 * CAMERA.distanceTo(at) * 3.5;

/** How far along world x the arrow moves a part for one page pixel along the arrow's direction on screen. */
function metresPerPixel(view, from, direction) {
  const camera = new PerspectiveCamera(FOV, view.box.width / view.box.height, 0.01, 100);
  camera.position.copy(CAMERA);
  camera.lookAt(TARGET);
  camera.updateMatrixWorld();
  const ndc = (p) => new Vector3(((p.x - view.box.x) / view.box.width) * 2 - 1, 1 - ((p.y - view.box.y) / view.box.height) * 2, 0);
  const a = ndc(from).unproject(camera);
  const b = ndc({ x: from.x + direction.x, y: from.y + direction.y }).unproject(camera);
  return b.sub(a).dot(new Vector3(1, 0, 0)) * 50 * CAMERA.distanceTo(new Vector3(0, 0.3, 0));
}

test('a part dragged by its x arrow towards another stops with the faces meeting; one Ctrl+Z puts it back', async () => {
  const view = await homeView(await openEditorPage(session));
  const { page, at, errors } = view;
  await pasteParts(view, [FIXED], OPEN_FLOOR);
  await pasteParts(view, [MOVED], OPEN_FLOOR);
  await waitForSelected(page, 1);
  const centre = new Vector3(0, 0.3, 0);
  const tipWorld = centre.clone().add(new Vector3(0.25 * gizmoScale(centre), 0, 0));
  const tip = at(tipWorld);
  const ahead = at(tipWorld.clone().add(new Vector3(0.1, 0, 0)));
  const direction = new Vector2(ahead.x - tip.x, ahead.y - tip.y).normalize();
  // aim a little short of the gap: the snap closes the rest
  const pixels = (GAP - 0.004) / metresPerPixel(view, tip, direction);
  await page.mouse.move(tip.x, tip.y);
  await page.mouse.down();
  for (let i = 1; i <= 8; i++) await page.mouse.move(tip.x + (direction.x * pixels * i) / 8, tip.y + (direction.y * pixels * i) / 8);
  await page.mouse.up();
  const after = await recordsByName(page);
  const movedRight = after.Moved.position.x + SIZE.x / 2;
  const fixedLeft = after.Fixed.position.x - SIZE.x / 2;
  assert.ok(Math.abs(movedRight - fixedLeft) < 1e-9, `faces meet: ${movedRight} vs ${fixedLeft}`);
  assert.ok(Math.abs(after.Moved.position.y - 0.3) < 1e-9 && Math.abs(after.Moved.position.z) < 1e-9, 'only x changed');
  await page.keyboard.press('Escape');
  await page.keyboard.press('Control+z');
  const back = await recordsByName(page);
  assert.ok(Math.abs(back.Moved.position.x) < 1e-9, `one undo puts it back: ${back.Moved.position.x}`);
  assert.ok(Math.abs(back.Fixed.position.x - (SIZE.x + GAP)) < 1e-9, 'the other part stays');
  assert.deepEqual(errors, []);
  await page.close();
});
