// The standard panel as a user works it: pick a standard, see it spin over the floor, add it (it
// drops onto the floor and comes selected), undo it; and swap a lumber in the scene for a board.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, openEditorPage } from './browser.mjs';
import { copyAll, waitForSelectedParts } from './editorDriver.mjs';
import { homeView, lumberPlain, openObjects, pasteParts, selectedRecord } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });
const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };
const INCH = 0.0254;

/**
 * Opens the standard tab of the left panel from the folder tab (the panel's state is kept across
 * pages, and a click on the open tab would fold it).
 */
async function openStandardTab(page) {
  const panel = page.getByTestId('standard-panel');
  if (await panel.isVisible()) await page.locator('#left-panel [role="tab"][data-tab="scene"]').click();
  await page.locator('#left-panel [role="tab"][data-tab="standard"]').click();
  await panel.waitFor();
}

/** Opens the group of standards named `name` (its first size comes selected). */
async function openGroup(page, name) {
  await page.locator('.vs-standard-panel__group', { hasText: name }).first().click();
  await page.locator('.vs-standard-panel__item.is-selected').waitFor();
}

/** Every part in the document, read through the object clipboard (selects them all). */
async function allRecords(view) {
  return openObjects(await copyAll(view.driver));
}

describe('the standard panel', () => {
  test('SPF 2x4 is added onto the floor at the view centre, selected, and Ctrl+Z takes it away', async () => {
    const view = await homeView(await openEditorPage(session));
    const { page, errors } = view;
    await openStandardTab(page);
    await openGroup(page, 'SPF 2x4');
    const selected = page.locator('.vs-standard-panel__item.is-selected');
    const sizeText = await selected.locator('.vs-standard-panel__size').textContent();
    // English: imperial, the length in feet and inches
    assert.equal(sizeText, "1 1/2 × 3 1/2 × 8'");
    await page.getByTestId('standard-add').click();
    await waitForSelectedParts(view.driver, 1);
    const record = await selectedRecord(view);
    assert.equal(record.type, 'lumber');
    assert.equal(record.name, 'SPF 2x4');
    assert.ok(Math.abs(record.size.y - 1.5 * INCH) < 0.002, `the 2x4 is 1 1/2" thick: ${record.size.y}`);
    assert.ok(Math.abs(record.position.y - record.size.y / 2) < 1e-9, `it rests on the floor: ${record.position.y}`);
    // at the centre of the opening view
    assert.ok(Math.hypot(record.position.x, record.position.z) < 1e-6, `it lies at the view's target: ${JSON.stringify(record.position)}`);
    // the left panel is back as it was: the standard tab is closed and the manipulators show
    assert.equal(await page.locator('#left-panel [role="tab"][data-tab="standard"]').getAttribute('aria-selected'), 'false');
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+a');
    await waitForSelectedParts(view.driver, 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('replace mode swaps the selected lumber for a board in its place', async () => {
    const view = await homeView(await openEditorPage(session));
    const { page, errors } = view;
    const lumber = lumberPlain({ name: 'Rail', position: { x: 0.2, y: 0.0445, z: 0.1 } });
    await pasteParts(view, [lumber], OPEN_FLOOR);
    await openStandardTab(page);
    await page.locator('.vs-standard-panel [role="tab"][data-tab="board"]').click();
    await openGroup(page, 'Pine Project Panel');
    await page.locator('.vs-standard-panel .vk-switch').click();
    const apply = page.getByTestId('standard-apply');
    assert.equal(await apply.textContent(), 'Apply');
    await apply.click();
    await page.waitForFunction(() => !document.querySelector('[data-testid="standard-panel"]'));
    const records = await allRecords(view);
    assert.equal(records.length, 1);
    const [board] = records;
    assert.equal(board.type, 'board');
    assert.equal(board.name, 'Pine Project Panel');
    assert.deepEqual(board.position, lumber.position);
    assert.equal(board.standardRef?.setId, 'preset.basic.us');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
