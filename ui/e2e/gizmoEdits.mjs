// Edits a user makes with the selection's handles and the edge tools, each checked in the
// parts' records and taken back by one Ctrl+Z. Each runs on a view in its opening camera
// ({ driver, at, box }: objectClipboard's homeView in Chromium, the host's in host/tests/e2e)
// whose document is empty. Where handles show is worked out from the opening view and the
// handles' constant size on screen.
import assert from 'node:assert/strict';
import { Vector2, Vector3 } from 'three';
import { waitForElement, waitForSelectedParts, waitInPage } from './editorDriver.mjs';
import {
  boardPlain, homeGizmoScale, homeViewCamera, lumberPlain, pasteOne, pasteParts, recordsByName, selectedRecord, tubePlain,
} from './objectClipboard.mjs';

const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };
// short enough that no location cubes show at its ends
const RAIL_SIZE = { x: 0.089, y: 0.089, z: 0.2 };
const RAIL = lumberPlain({ name: 'Rail', size: RAIL_SIZE, position: { x: 0, y: 0.3, z: 0 } });
const SHELF = boardPlain({ name: 'Shelf', size: { x: 0.3, y: 0.045, z: 0.9 }, position: { x: 0, y: 0.0225, z: 0 } });
const TUBE = tubePlain({ name: 'Tube', size: { x: 0.1, y: 0.1, z: 0.6 }, position: { x: 0, y: 0.3, z: 0 } });
// the wheel's step on a length: 0.5 mm, or 1/32 inch where the page shows inches
const WHEEL_STEPS_M = [0.0005, 0.0254 / 32];

const near = (a, b, what) => assert.ok(Math.abs(a - b) < 1e-9, `${what}: ${a}, expected ${b}`);
const pasteRail = (view) => pasteOne(view, RAIL, OPEN_FLOOR);

/** The page points from `from` to `to` in `steps` even steps (without `from`). */
function stepsBetween(from, to, steps) {
  return Array.from({ length: steps }, (_, i) => ({ x: from.x + ((to.x - from.x) * (i + 1)) / steps, y: from.y + ((to.y - from.y) * (i + 1)) / steps }));
}

/** Rests the pointer on a handle as a user's hand arrives there: a move beside it, then onto it. */
async function hover(view, p) {
  await view.driver.move({ x: p.x - 2, y: p.y });
  await view.driver.move(p);
}

/** Reads the record until `check` passes (an animation may still be running); the record. */
async function settled(view, read, check, timeoutMs = 8000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    await view.driver.sleep(500);
    const value = await read();
    try {
      check(value);
      return value;
    } catch (e) {
      if (Date.now() > deadline) throw e;
    }
  }
}

/** The move arrow's tip along world x of a part at `centre`. */
const xArrowTip = (view, centre) => view.at(centre.clone().add(new Vector3(0.25 * homeGizmoScale(centre), 0, 0)));

/** How far along world x the arrow moves a part at `centre` for one page pixel along `direction` on screen. */
function metresPerPixel(view, from, direction, centre) {
  const { box } = view;
  const camera = homeViewCamera(box.width, box.height);
  const ndc = (p) => new Vector3(((p.x - box.x) / box.width) * 2 - 1, 1 - ((p.y - box.y) / box.height) * 2, 0);
  const a = ndc(from).unproject(camera);
  const b = ndc({ x: from.x + direction.x, y: from.y + direction.y }).unproject(camera);
  return b.sub(a).dot(new Vector3(1, 0, 0)) * 50 * camera.position.distanceTo(centre);
}

async function snapByArrow(view) {
  const gap = 0.012;
  await pasteParts(view, [lumberPlain({ name: 'Fixed', size: RAIL_SIZE, position: { x: RAIL_SIZE.x + gap, y: 0.3, z: 0 } })], OPEN_FLOOR);
  await pasteParts(view, [lumberPlain({ name: 'Moved', size: RAIL_SIZE, position: { x: 0, y: 0.3, z: 0 } })], OPEN_FLOOR);
  const centre = new Vector3(0, 0.3, 0);
  const tip = xArrowTip(view, centre);
  const tipWorld = centre.clone().add(new Vector3(0.25 * homeGizmoScale(centre), 0, 0));
  const ahead = view.at(tipWorld.add(new Vector3(0.1, 0, 0)));
  const direction = new Vector2(ahead.x - tip.x, ahead.y - tip.y).normalize();
  // aim a little short of the gap: the snap closes the rest
  const pixels = (gap - 0.004) / metresPerPixel(view, tip, direction, centre);
  await view.driver.drag([tip, ...stepsBetween(tip, { x: tip.x + direction.x * pixels, y: tip.y + direction.y * pixels }, 8)]);
  const after = await recordsByName(view);
  near(after.Moved.position.x + RAIL_SIZE.x / 2, after.Fixed.position.x - RAIL_SIZE.x / 2, 'the faces meet');
  assert.ok(Math.abs(after.Moved.position.y - 0.3) < 1e-9 && Math.abs(after.Moved.position.z) < 1e-9, 'only x changed');
  await view.driver.press('Escape');
  await view.driver.press('Control', 'z');
  const back = await recordsByName(view);
  near(back.Moved.position.x, 0, 'one undo puts it back');
  near(back.Fixed.position.x, RAIL_SIZE.x + gap, 'the other part stays');
}

async function quarterTurn(view) {
  const { centre } = await pasteRail(view);
  await view.driver.press('r');
  const cube = view.at(centre.clone().add(new Vector3(0, 0.3375 * 1.2 * homeGizmoScale(centre), 0)));
  await view.driver.move(cube);
  await view.driver.click(cube);
  const quarter = (q) => {
    assert.ok(Math.abs(Math.abs(q.y) - Math.SQRT1_2) < 1e-6 && Math.abs(Math.abs(q.w) - Math.SQRT1_2) < 1e-6, `a quarter turn about y: ${JSON.stringify(q)}`);
  };
  await settled(view, async () => (await selectedRecord(view)).quaternion, quarter);
  await view.driver.press('Control', 'z');
  const back = (await selectedRecord(view)).quaternion;
  assert.ok(Math.abs(Math.abs(back.w) - 1) < 1e-9, `one undo turns it back: ${JSON.stringify(back)}`);
}

async function dragArrow(view) {
  const { record, centre } = await pasteRail(view);
  const tip = xArrowTip(view, centre);
  await view.driver.drag([tip, ...Array.from({ length: 8 }, (_, i) => ({ x: tip.x + (i + 1) * 10, y: tip.y + (i + 1) * 3 }))]);
  const moved = await selectedRecord(view);
  assert.ok(moved.position.x - record.position.x > 0.02, `moved along x: ${record.position.x} -> ${moved.position.x}`);
  near(moved.position.y, record.position.y, 'height kept');
  near(moved.position.z, record.position.z, 'depth kept');
  const mm = (moved.position.x - record.position.x) * 1000;
  assert.ok(Math.abs(mm - Math.round(mm)) < 1e-6, `whole millimetres: ${mm}`);
  await view.driver.press('Control', 'z');
  const back = await selectedRecord(view);
  near(back.position.x, record.position.x, 'one undo puts it back');
}

/** Hovers a handle until its balloon shows, types "+" and `text` into it and Enter. */
async function typeInBalloon(view, handle, text) {
  await hover(view, handle);
  await waitForElement(view.driver, '.manipulator-balloon');
  await view.driver.press('+');
  await waitForElement(view.driver, '.manipulator-balloon-input');
  await view.driver.type(text);
  await view.driver.press('Enter');
  await view.driver.move(view.at(OPEN_FLOOR));
}

async function moveByTyping(view) {
  const { record, centre } = await pasteRail(view);
  // the unit says itself: the page may show inches
  await typeInBalloon(view, xArrowTip(view, centre), '10mm');
  const moved = await selectedRecord(view);
  near(moved.position.x, record.position.x + 0.01, '10 mm along x');
  near(moved.position.y, record.position.y, 'height kept');
  near(moved.position.z, record.position.z, 'depth kept');
  await view.driver.press('Control', 'z');
  const back = await selectedRecord(view);
  near(back.position.x, record.position.x, 'one undo puts it back');
}

async function resizeByTyping(view) {
  const { record, centre } = await pasteRail(view);
  await view.driver.press('s');
  // the cone of the +z resize arrow: shaft 0.1, cone centre 0.05 further, scaled on screen
  await typeInBalloon(view, view.at(centre.clone().add(new Vector3(0, 0, RAIL_SIZE.z / 2 + 0.15 * homeGizmoScale(centre)))), '50mm');
  const grown = await selectedRecord(view);
  near(grown.size.z, RAIL_SIZE.z + 0.05, 'the length grows by 50 mm');
  near(grown.position.z - grown.size.z / 2, record.position.z - RAIL_SIZE.z / 2, 'the far end stays');
  near(grown.size.x, RAIL_SIZE.x, 'the width is kept');
  await view.driver.press('Control', 'z');
  const back = await selectedRecord(view);
  near(back.size.z, RAIL_SIZE.z, 'one undo takes the length back');
  near(back.position.z, record.position.z, 'and the place');
}

async function wheelMoveArrow(view) {
  const { record, centre } = await pasteRail(view);
  await hover(view, xArrowTip(view, centre));
  const steps = 4;
  for (let i = 0; i < steps; i++) {
    await view.driver.wheel(-100);
    await view.driver.sleep(50);
  }
  // the series becomes one undo step a second after its last step
  await view.driver.sleep(1500);
  await view.driver.move(view.at(OPEN_FLOOR));
  const moved = await selectedRecord(view);
  const dx = moved.position.x - record.position.x;
  assert.ok(WHEEL_STEPS_M.some((step) => Math.abs(dx - steps * step) < 1e-9), `${steps} wheel steps along +x: ${dx}`);
  near(moved.position.y, record.position.y, 'height kept');
  near(moved.position.z, record.position.z, 'depth kept');
  await view.driver.press('Control', 'z');
  const back = await selectedRecord(view);
  near(back.position.x, record.position.x, 'one undo takes the whole series back');
}

/** The shelf pasted, the edge tool on, its top edge at +x picked by a press beside it; the edge's middle. */
async function pickShelfEdge(view) {
  const { record, centre } = await pasteOne(view, SHELF, OPEN_FLOOR);
  const half = { x: record.size.x / 2, y: record.size.y / 2 };
  await view.driver.press('e');
  await view.driver.sleep(200);
  // on the top face, 3 mm from the edge along z at +x
  await view.driver.click(view.at(centre.clone().add(new Vector3(half.x - 0.003, half.y, 0.2))));
  await view.driver.sleep(200);
  return centre.clone().add(new Vector3(half.x, half.y, 0));
}

async function expectOneEdgeCut(view, check) {
  const cut = await selectedRecord(view);
  assert.equal(cut.edgeCuts?.length, 1, `one edge cut: ${JSON.stringify(cut.edgeCuts)}`);
  check(cut.edgeCuts[0]);
  await view.driver.press('Control', 'z');
  const back = await selectedRecord(view);
  assert.deepEqual(back.edgeCuts ?? [], [], 'one undo takes the cut back');
}

async function chamferByCone(view) {
  const edgeMiddle = await pickShelfEdge(view);
  // the cone of the top face stands on the edge's middle, pointing down
  const cone = view.at(edgeMiddle.clone().add(new Vector3(0, 0.04 * homeGizmoScale(edgeMiddle), 0)));
  await hover(view, cone);
  await view.driver.drag([cone, ...stepsBetween(cone, { x: cone.x, y: cone.y + 36 }, 6)]);
  await view.driver.move(view.at(OPEN_FLOOR));
  await expectOneEdgeCut(view, (cut) => assert.ok(cut.faceADist > 0.001, `a real chamfer: ${JSON.stringify(cut)}`));
}

async function chamferByTyping(view) {
  await pickShelfEdge(view);
  // a digit opens the value field with itself in it
  await view.driver.press('6');
  await waitInPage(view.driver, () => document.activeElement?.matches('.edge-value-label input') === true, null, { timeoutMs: 5000, what: 'the value field' });
  await view.driver.type('mm');
  await view.driver.press('Enter');
  await view.driver.move(view.at(OPEN_FLOOR));
  await expectOneEdgeCut(view, (cut) => near(cut.faceADist, 0.006, 'a 6 mm chamfer'));
}

/** The tube pasted and the edge tool on, the pointer resting on the plan cone at -x of the +z end (the value label covers the one at +x). */
async function hoverTubeEndCone(view) {
  const { record, centre } = await pasteOne(view, TUBE, OPEN_FLOOR);
  const r = record.size.x / 2;
  const end = record.size.z / 2;
  await view.driver.press('e');
  await view.driver.sleep(200);
  // the cone's tip stands 0.08 out from the side, its body 0.04 further, scaled on screen
  const cone = view.at(centre.clone().add(new Vector3(-r - 0.12 * homeGizmoScale(centre), 0, end)));
  await hover(view, cone);
  return { cone, centre, r, end };
}

async function expectTubeEndCut(view, degrees) {
  await view.driver.move(view.at(OPEN_FLOOR));
  const cut = await selectedRecord(view);
  assert.equal(cut.slantCuts?.length, 1, `one end cut: ${JSON.stringify(cut.slantCuts)}`);
  const [slant] = cut.slantCuts;
  assert.ok(slant.end === 0 && slant.axis === 'y' && Math.abs(Math.abs(slant.angleDeg) - degrees) < 1e-9, `the +z end cut at ${degrees} degrees in plan: ${JSON.stringify(slant)}`);
  await view.driver.press('Control', 'z');
  const back = await selectedRecord(view);
  assert.deepEqual(back.slantCuts ?? [], [], 'one undo takes the cut back');
}

async function cutTubeEnd(view) {
  const { cone, centre, r, end } = await hoverTubeEndCone(view);
  // to where a cut line from the +x side at 30 degrees meets the -x side, on the tube's middle plane
  const to = view.at(centre.clone().add(new Vector3(-r, 0, end - 2 * r * Math.tan(Math.PI / 6))));
  await view.driver.drag([cone, ...stepsBetween(cone, to, 8)]);
  await expectTubeEndCut(view, 30);
}

async function cutTubeEndByTyping(view) {
  await hoverTubeEndCone(view);
  // a digit over a cone opens its angle's field with itself in it
  await view.driver.press('4');
  await waitInPage(view.driver, () => document.activeElement?.matches('.edge-value-label input') === true, null, { timeoutMs: 5000, what: 'the angle field' });
  await view.driver.type('5');
  await view.driver.press('Enter');
  await expectTubeEndCut(view, 45);
}

/** Back to an empty document in the move tool, for the next edit on the same page. */
export async function emptyDocument(view) {
  await view.driver.click(view.at(OPEN_FLOOR));
  await view.driver.press('Escape');
  await view.driver.press('v');
  await view.driver.press('Control', 'a');
  await view.driver.press('Delete');
  await waitForSelectedParts(view.driver, 0);
}

/** The edits with the selection's handles, by what the user does. */
export const HANDLE_EDITS = Object.freeze([
  ['a part dragged by its x arrow moves along x by whole millimetres', dragArrow],
  ['"+10mm" typed over the x arrow moves a part 10 mm along x', moveByTyping],
  ['a part dragged by its x arrow towards another stops with the faces meeting', snapByArrow],
  ["a click on the rotate tool's y cube turns a part a quarter", quarterTurn],
  ['"+50mm" typed over the +z resize arrow makes a part 50 mm longer at that end', resizeByTyping],
  ['four wheel steps over the x arrow move a part four steps along x', wheelMoveArrow],
]);

/** The edits with the edge tools, by what the user does. */
export const EDGE_TOOL_EDITS = Object.freeze([
  ["in the edge tool a cone dragged by a board's picked edge chamfers it", chamferByCone],
  ["in the edge tool \"6mm\" typed for a board's picked edge chamfers it 6 mm", chamferByTyping],
  ["in the edge tool the tube's end cone dragged across cuts that end at 30 degrees", cutTubeEnd],
  ["in the edge tool \"45\" typed over the tube's end cone cuts that end at 45 degrees", cutTubeEndByTyping],
]);
