// Pictures chosen through the toolbar's file input outside the host: the page decodes them
// itself, starts placing a real image and refuses a file that only claims to be one.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { browserSession, openEditorPage } from './browser.mjs';

const session = browserSession();
const GUIDE = 'Click a face to place an image / ESC to cancel';

test('a PNG starts the placement, a text file named .png is refused with its reason', async () => {
  const { page, errors } = await openEditorPage(session);
  const input = page.locator('input[type="file"][accept=".png,.jpg,.jpeg,.gif,.bmp,.webp"]');
  assert.equal(await input.count(), 1);

  await input.setInputFiles({ name: 'notes.png', mimeType: 'image/png', buffer: Buffer.from('just some text') });
  await page.locator('.vk-toast__message', { hasText: '画像のデコードに失敗しました' }).waitFor();
  assert.equal(await page.getByText(GUIDE).count(), 0);

  await input.setInputFiles({ name: 'empty.png', mimeType: 'image/png', buffer: Buffer.alloc(0) });
  await page.locator('.vk-toast__message', { hasText: '画像ファイルが空です' }).waitFor();

  const png = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 40;
    canvas.height = 10;
    const context = canvas.getContext('2d');
    context.fillStyle = '#c08040';
    context.fillRect(0, 0, 40, 10);
    return canvas.toDataURL('image/png').split(',')[1];
  });
  await input.setInputFiles({ name: 'Board.PNG', mimeType: '', buffer: Buffer.from(png, 'base64') });
  await page.getByText(GUIDE).first().waitFor();
  await page.keyboard.press('Escape');
  assert.deepEqual(errors, []);
  await page.close();
});
