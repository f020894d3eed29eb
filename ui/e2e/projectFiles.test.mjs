// Saving and opening documents in the browser, as a user does it with the keys: Ctrl+S offers
// the project as a download, Ctrl+O opens one through the file input.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { browserSession, openEditorPage } from './browser.mjs';
import { boardPlain, homeView, lumberPlain, pasteParts, waitForSelected } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });

const OPEN_FLOOR = { x: 0.9, y: 0, z: -0.6 };
const V0 = { x: 0, y: 0, z: 0 };

const title = (page) => page.getByTestId('document-title').textContent();

/** Objects in the document, read as Ctrl+A's selection count (selects them all). */
async function objectCount(page) {
  await page.keyboard.press('Escape');
  await page.keyboard.press('Control+a');
  await page.waitForTimeout(300);
  const text = (await page.locator('#status-bar .vs-statusbar__selected').textContent().catch(() => '')) ?? '';
  const match = /^(\d+) selected$/.exec(text);
  return match ? Number(match[1]) : 0;
}

/** A toast with exactly this text shows. */
async function toast(page, text) {
  await page.getByText(text, { exact: true }).first().waitFor({ timeout: 10000 });
}

/** The text of a project holding the records, in the stored form a .tarvo4 file has. */
function projectText(objects, rootName) {
  const root = { id: 0, name: rootName, visible: true, locked: false, color: { r: 0.5, g: 0.6, b: 0.7 }, colorMode: false, parentId: null };
  return JSON.stringify({ version: 1, camera: { position: { x: 3, y: 2.5, z: 3 }, target: V0 }, objects, layers: [root], snaps: [], cutList: { cutWidthMm: 3, layouts: [] } });
}

describe('project files in the browser', () => {
  test('Ctrl+N asks about the changes; cancel keeps the document, discard starts an empty one', async () => {
    const view = await homeView(await openEditorPage(session));
    const { page, errors } = view;
    await pasteParts(view, [boardPlain({ name: 'Shelf' })], OPEN_FLOOR);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+n');
    await page.locator('[data-choice="cancel"]').click();
    assert.equal(await objectCount(page), 1);
    assert.equal(await title(page), 'Untitled *');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+n');
    await page.locator('[data-choice="discard"]').click();
    await page.getByTestId('document-title').filter({ hasText: /^Untitled$/ }).waitFor();
    assert.equal(await objectCount(page), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('Ctrl+S offers the document as a download, and it stays marked as changed', async () => {
    const view = await homeView(await openEditorPage(session));
    const { page, errors } = view;
    await pasteParts(view, [boardPlain({ name: 'Shelf' }), lumberPlain({ name: 'Rail', position: { x: -0.5, y: 0.0445, z: 0.3 } })], OPEN_FLOOR);
    await page.keyboard.press('Escape');
    await waitForSelected(page, 0);
    assert.equal(await title(page), 'Untitled *');

    const offered = page.waitForEvent('download');
    await page.keyboard.press('Control+s');
    const download = await offered;
    assert.equal(download.suggestedFilename(), 'Untitled.tarvo4');
    const saved = JSON.parse(await readFile(await download.path(), 'utf8'));
    assert.equal(saved.version, 1);
    assert.deepEqual(saved.objects.map((o) => o.name).sort(), ['Rail', 'Shelf']);

    await toast(page, 'Offered as a download');
    assert.equal(await title(page), 'Untitled *', 'an offered download is no save');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('Ctrl+O opens a .tarvo4 file through the file input in place of the changed document', async () => {
    const view = await homeView(await openEditorPage(session));
    const { page, errors } = view;
    await pasteParts(view, [boardPlain({ name: 'Old' })], OPEN_FLOOR);
    await page.keyboard.press('Escape');
    assert.equal(await title(page), 'Untitled *');

    const records = [
      boardPlain({ name: 'Top', position: { x: 0, y: 0.6, z: 0 } }),
      lumberPlain({ name: 'Leg 1', position: { x: -0.3, y: 0.3, z: 0 } }),
      lumberPlain({ name: 'Leg 2', position: { x: 0.3, y: 0.3, z: 0 } }),
    ];
    const chooser = page.waitForEvent('filechooser');
    await page.keyboard.press('Control+o');
    // the unsaved changes are given up
    await page.locator('[data-choice="discard"]').click();
    const input = await chooser;
    await input.setFiles({ name: 'Bench.tarvo4', mimeType: 'application/octet-stream', buffer: Buffer.from(projectText(records, 'Bench')) });

    await toast(page, 'Opened');
    assert.equal(await objectCount(page), 3, 'the three parts of the file');
    // a file from the file input has no path to save back to
    assert.equal(await title(page), 'Untitled');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a file that is no project changes nothing and says so until dismissed', async () => {
    const view = await homeView(await openEditorPage(session));
    const { page, errors } = view;
    await pasteParts(view, [boardPlain({ name: 'Kept' })], OPEN_FLOOR);
    await page.keyboard.press('Escape');
    const chooser = page.waitForEvent('filechooser');
    await page.keyboard.press('Control+o');
    await page.locator('[data-choice="discard"]').click();
    await (await chooser).setFiles({ name: 'broken.tarvo4', mimeType: 'application/octet-stream', buffer: Buffer.from('{"version":1,"objects":[') });

    await toast(page, 'Failed to open');
    assert.equal(await objectCount(page), 1, 'the document stays');
    assert.equal(await title(page), 'Untitled *');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('Ctrl+O imports a legacy .tarvo file: its warnings in one message, the document unbound', async () => {
    const { page, errors } = await openEditorPage(session);
    const legacy =
      '<?xml version="1.0" encoding="utf-8"?>\n<_2xModel><_2xObject>' +
      '<_2xLumber><Location>0,0.5,0</Location><Size>0.089,0.038,1.82</Size></_2xLumber>' +
      '<_2xBoard><Location>1,0.5,0</Location><Size>0.3,0.012,0.9</Size></_2xBoard>' +
      '<_2xSpline><A>1</A></_2xSpline>' +
      '</_2xObject></_2xModel>';
    const messages = [];
    page.on('dialog', (dialog) => {
      messages.push([dialog.type(), dialog.message()]);
      void dialog.accept();
    });
    const chooser = page.waitForEvent('filechooser');
    await page.keyboard.press('Control+o');
    await (await chooser).setFiles({ name: 'Old.tarvo', mimeType: 'application/octet-stream', buffer: Buffer.from(legacy) });

    await toast(page, 'Opened');
    assert.equal(messages.length, 1, 'one blocking message');
    assert.equal(messages[0][0], 'alert');
    assert.match(messages[0][1], /^Import warnings:\n/);
    assert.equal(await objectCount(page), 2, 'the lumber and the board');
    assert.equal(await title(page), 'Untitled', 'a legacy file is saved as a new file');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
