// Merge, unmerge, reset rotation and hide on parts pasted into a fresh page, each run once from
// its main-toolbar button and once from its entry in the Select menu. The document is read the
// way a user reads it: the status bar's selection count and the pixels of the view.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, openEditorPage } from './browser.mjs';
import { boardPlain, colorsAround, homeView, lumberPlain, pasteParts, sampleColors, waitForSelected } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });

const QUARTER_TURN_Y = { x: 0, y: Math.SQRT1_2, z: 0, w: Math.SQRT1_2 };
/** Floor away from every part used below. */
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };

// Two boards crossing each other: a merge makes one part of them.
const crossing = () => [
  boardPlain({ name: 'Long', size: { x: 0.3, y: 0.018, z: 0.9 }, position: { x: 0, y: 0.009, z: 0 } }),
  boardPlain({ name: 'Wide', size: { x: 0.9, y: 0.018, z: 0.3 }, position: { x: 0, y: 0.012, z: 0 } }),
];
// A board turned a quarter about the vertical: its length runs along x instead of z.
const turned = () => [boardPlain({ name: 'Turned', size: { x: 0.3, y: 0.018, z: 0.9 }, position: { x: 0, y: 0.009, z: 0 }, quaternion: { ...QUARTER_TURN_Y } })];
// A shelf and a rail side by side.
const sideBySide = () => [
  boardPlain({ name: 'Shelf', size: { x: 0.3, y: 0.018, z: 0.9 }, position: { x: 0.5, y: 0.009, z: 0.3 } }),
  lumberPlain({ name: 'Rail', size: { x: 0.089, y: 0.089, z: 0.9 }, position: { x: -0.5, y: 0.0445, z: 0.3 } }),
];

const openView = async () => homeView(await openEditorPage(session));

/** Objects in the document, read as Ctrl+A's selection count (selects them all). */
async function objectCount(page) {
  await page.keyboard.press('Control+a');
  await page.waitForTimeout(300);
  const text = (await page.locator('#status-bar .vs-statusbar__selected').textContent().catch(() => '')) ?? '';
  const match = /^(\d+) selected$/.exec(text);
  return match ? Number(match[1]) : 0;
}

const paste = (view, plains) => pasteParts(view, plains, OPEN_FLOOR);

/** Mean RGB of 7x7 pixels around each point, with nothing selected or hovered. */
async function sample(view, points) {
  await view.page.keyboard.press('Escape');
  await waitForSelected(view.page, 0);
  return sampleColors(view, points);
}

/** Waits until the pixels around `point` satisfy `wanted` (the selection may stay). */
async function waitForPixel(view, point, wanted, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const [pixel] = await colorsAround(view, [point]);
    if (wanted(pixel)) return pixel;
    if (Date.now() > end) return pixel;
    await view.page.waitForTimeout(200);
  }
}

/** Wood-coloured: red clearly above blue (the floor is grey). */
const isWood = ([r, , b]) => r - b > 25;

/** Clicks the visible main-toolbar button with that label. */
async function clickToolbar(page, label) {
  const button = page.locator(`#main-toolbar button[aria-label="${label}"]:visible`).first();
  await button.waitFor();
  assert.equal(await button.isEnabled(), true, `the ${label} button is enabled`);
  await button.click();
}

/** Opens the Select menu and follows the labels (a submenu, then its item). */
async function chooseFromSelectMenu(page, labels) {
  await page.locator('.vk-menubar__button', { hasText: /^Select$/ }).click();
  for (const label of labels) {
    const item = page.locator('.vk-menu__item', { has: page.locator('.vk-menu__label', { hasText: new RegExp(`^${label.replace(/[()/]/g, '\\$&')}$`) }) }).first();
    await item.waitFor();
    await item.click();
  }
}

// name, toolbar button label, Select-menu path
const ACTIONS = {
  merge: ['Union', ['Merge / Subtract', 'Merge (Union)']],
  unmerge: ['Unmerge', ['Merge / Subtract', 'Unmerge']],
  resetRotation: ['Reset rotation', ['Reset rotation']],
  hide: ['Hide', ['Hide selection']],
};

const SOURCES = [
  ['its toolbar button', (page, [button]) => clickToolbar(page, button)],
  ['the Select menu', (page, [, path]) => chooseFromSelectMenu(page, path)],
];

describe('selection actions from the toolbar and the menu', () => {
  for (const [source, run] of SOURCES) {
    test(`merge from ${source} makes one part of two`, async () => {
      const view = await openView();
      const { page, at, errors } = view;
      await paste(view, crossing());
      await run(page, ACTIONS.merge);
      await waitForSelected(page, 1);
      const [centre, arm] = await sample(view, [at({ x: 0, y: 0.02, z: 0 }), at({ x: 0, y: 0.02, z: 0.38 })]);
      assert.ok(isWood(centre) && isWood(arm), `the merged part is drawn: ${centre} ${arm}`);
      assert.equal(await objectCount(page), 1, 'one object in the document');
      assert.deepEqual(errors, []);
      await page.close();
    });

    test(`unmerge from ${source} gives the two parts back`, async () => {
      const view = await openView();
      const { page, errors } = view;
      await paste(view, crossing());
      await clickToolbar(page, 'Union');
      await waitForSelected(page, 1);
      await run(page, ACTIONS.unmerge);
      await waitForSelected(page, 2);
      await page.keyboard.press('Escape');
      assert.equal(await objectCount(page), 2, 'two objects in the document');
      assert.deepEqual(errors, []);
      await page.close();
    });

    test(`reset rotation from ${source} turns the board back`, async () => {
      const view = await openView();
      const { page, at, errors } = view;
      const alongX = at({ x: 0.36, y: 0.018, z: 0 });
      const alongZ = at({ x: 0, y: 0.018, z: 0.36 });
      await paste(view, turned());
      let [x, z] = await sample(view, [alongX, alongZ]);
      assert.ok(isWood(x) && !isWood(z), `turned, the board runs along x: ${x} ${z}`);
      await page.mouse.click(at({ x: 0, y: 0.018, z: 0 }).x, at({ x: 0, y: 0.018, z: 0 }).y);
      await waitForSelected(page, 1);
      await run(page, ACTIONS.resetRotation);
      await waitForPixel(view, alongZ, isWood);
      [x, z] = await sample(view, [alongX, alongZ]);
      assert.ok(!isWood(x) && isWood(z), `reset, the board runs along z: ${x} ${z}`);
      assert.equal(await page.getByTestId('document-title').textContent(), 'Untitled *');
      assert.deepEqual(errors, []);
      await page.close();
    });

    test(`hide from ${source} takes the selected part out of the view`, async () => {
      const view = await openView();
      const { page, at, errors } = view;
      const [shelf, rail] = sideBySide();
      await paste(view, [shelf, rail]);
      await page.keyboard.press('Escape');
      await waitForSelected(page, 0);
      const shelfAt = at(shelf.position);
      await page.mouse.click(shelfAt.x, shelfAt.y);
      await waitForSelected(page, 1);
      await run(page, ACTIONS.hide);
      await waitForSelected(page, 0);
      const [shelfPixel, railPixel] = await sample(view, [shelfAt, at(rail.position)]);
      assert.ok(!isWood(shelfPixel), `the shelf is hidden: ${shelfPixel}`);
      assert.ok(isWood(railPixel), `the rail stays: ${railPixel}`);
      // Show all brings it back
      await clickToolbar(page, 'Show all');
      const [shelfAgain] = await sample(view, [shelfAt]);
      assert.ok(isWood(shelfAgain), `the shelf is back: ${shelfAgain}`);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});
