// Comments, text boards, pictures and part-name labels in the browser, as a user places
// and edits them; each placement or edit goes back with one Ctrl+Z.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserSession, openEditorPage } from './browser.mjs';
import { boardPlain, homeView, openObjects, pasteParts, waitForSelected } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });
const OPEN_FLOOR = { x: 0.7, y: 0, z: 0.5 };
const SHELF = boardPlain({ name: 'Shelf', partName: 'Shelf' });
const TOP = 0.018;

/** Every object's record, read through the object clipboard (this selects them all). */
async function allRecords(page) {
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Control+c');
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '', null, { timeout: 5000 });
  const records = await openObjects(await page.evaluate(() => navigator.clipboard.readText()));
  await page.keyboard.press('Escape');
  return records;
}

const ofType = (records, type) => records.filter((r) => r.type === type);

async function openWithShelf() {
  const view = await homeView(await openEditorPage(session));
  await pasteParts(view, [SHELF], OPEN_FLOOR);
  await view.page.keyboard.press('Escape');
  await waitForSelected(view.page, 0);
  return view;
}

test('a comment is written on a face, edited by double click, and each step undone with one Ctrl+Z', async () => {
  const view = await openWithShelf();
  const { page, at, errors } = view;
  await page.keyboard.press('c');
  const point = { x: 0.05, y: TOP, z: 0.2 };
  const p = at(point);
  await page.mouse.move(p.x - 3, p.y - 3);
  await page.mouse.move(p.x, p.y);
  await page.mouse.click(p.x, p.y);
  const editor = page.locator('[data-testid="comment-editor"] textarea');
  await editor.waitFor();
  await page.keyboard.type('Glue <b>here</b>');
  await page.keyboard.press('Control+Enter');
  await editor.waitFor({ state: 'detached' });
  await waitForSelected(page, 1);
  let comments = ofType(await allRecords(page), 'comment');
  assert.equal(comments.length, 1);
  assert.equal(comments[0].text, 'Glue <b>here</b>');
  const anchor = comments[0].position;
  assert.ok(Math.abs(anchor.x - comments[0].arrowPoint.x - 0.08) < 1e-9 && Math.abs(anchor.y - comments[0].arrowPoint.y - 0.06) < 1e-9, 'text beside its arrow');

  // select it by its text, then a double click opens the editor with its text
  // a point inside the text block (it runs along x and up from its anchor), clear of the move handles
  const text = at({ x: anchor.x + 0.12, y: anchor.y + 0.012, z: anchor.z });
  await page.mouse.click(text.x, text.y);
  await waitForSelected(page, 1);
  await page.mouse.dblclick(text.x, text.y);
  await editor.waitFor();
  assert.equal(await editor.inputValue(), 'Glue <b>here</b>');
  await page.keyboard.type('Glue twice');
  await page.keyboard.press('Control+Enter');
  await editor.waitFor({ state: 'detached' });
  comments = ofType(await allRecords(page), 'comment');
  assert.deepEqual([comments[0].text, comments[0].name], ['Glue twice', 'Glue twice']);

  await page.keyboard.press('Control+z');
  comments = ofType(await allRecords(page), 'comment');
  assert.equal(comments[0].text, 'Glue <b>here</b>', 'one Ctrl+Z takes the edit back');
  await page.keyboard.press('Control+z');
  const left = await allRecords(page);
  assert.deepEqual(left.map((r) => r.type), ['board'], 'a second Ctrl+Z takes the comment away');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a text board on the floor and a picture on a face, each gone with one Ctrl+Z', async () => {
  const view = await openWithShelf();
  const { page, at, errors } = view;

  await page.keyboard.press('t');
  const floor = at({ x: -0.6, y: 0, z: 0.3 });
  await page.mouse.move(floor.x, floor.y);
  await page.mouse.click(floor.x, floor.y);
  await waitForSelected(page, 1);
  let boards = ofType(await allRecords(page), 'textBoard');
  assert.equal(boards.length, 1);
  assert.ok(Math.abs(boards[0].position.y) < 1e-9 && Math.abs(boards[0].position.x + 0.6) < 0.02, `on the floor where clicked: ${JSON.stringify(boards[0].position)}`);
  await page.keyboard.press('Control+z');
  assert.equal(ofType(await allRecords(page), 'textBoard').length, 0);

  const input = page.locator('input[type="file"][accept=".png,.jpg,.jpeg,.gif,.bmp,.webp"]');
  const png = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 40;
    canvas.height = 10;
    const context = canvas.getContext('2d');
    context.fillStyle = '#3060c0';
    context.fillRect(0, 0, 40, 10);
    return canvas.toDataURL('image/png').split(',')[1];
  });
  await input.setInputFiles({ name: 'Label.png', mimeType: 'image/png', buffer: Buffer.from(png, 'base64') });
  await page.getByText('Click a face to place an image / ESC to cancel').first().waitFor();
  const face = at({ x: 0.02, y: TOP, z: 0.1 });
  await page.mouse.move(face.x - 4, face.y);
  await page.mouse.move(face.x, face.y);
  await page.mouse.click(face.x, face.y);
  await waitForSelected(page, 1);
  const pictures = ofType(await allRecords(page), 'picture');
  assert.equal(pictures.length, 1);
  // a 4:1 image on the 300 × 900 mm top face: as wide as the face, at the face's centre
  const { size, position } = pictures[0];
  assert.ok(Math.abs(size.x - 0.3) < 1e-9 && Math.abs(size.z - 0.075) < 1e-9, `fitted: ${JSON.stringify(size)}`);
  assert.ok(Math.abs(position.y - TOP) < 1e-9 && Math.abs(position.x) < 1e-9 && Math.abs(position.z) < 1e-9, `centred: ${JSON.stringify(position)}`);
  await page.keyboard.press('Control+z');
  assert.equal(ofType(await allRecords(page), 'picture').length, 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test('part-name labels follow the label mode and the text size', async () => {
  const view = await openWithShelf();
  const { page, errors } = view;
  const label = page.locator('.object-name-label');
  assert.equal(await label.filter({ visible: true }).count(), 0, 'hidden by default');
  await page.locator('.vk-menubar__button', { hasText: /^View$/ }).click();
  for (const name of ['Part name labels', 'Name + ID']) {
    const item = page.locator('.vk-menu__item', { has: page.locator('.vk-menu__label', { hasText: new RegExp(`^${name.replace(/[+]/g, '\\+')}$`) }) }).first();
    await item.waitFor();
    await item.click();
  }
  await label.waitFor({ state: 'visible' });
  assert.match(await label.textContent(), /^Shelf \(\d+\)$/);
  assert.equal(await label.evaluate((el) => getComputedStyle(el).fontSize), '18px');
  await page.getByRole('radiogroup', { name: 'Text size' }).getByRole('radio', { name: 'L' }).click();
  await page.waitForFunction(() => getComputedStyle(document.querySelector('.object-name-label')).fontSize === '24px', null, { timeout: 5000 });
  assert.deepEqual(errors, []);
  await page.close();
});
