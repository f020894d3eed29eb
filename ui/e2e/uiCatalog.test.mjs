// The developer catalogue of the UI kit at the address fragment "#/catalog".
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, openPage } from './browser.mjs';

const session = browserSession();

async function openCatalog() {
  const opened = await openPage(session, 'index.html#/catalog', {
    'tarvo4.lang': 'en',
    'tarvo4.welcomeShowOnStartup': 'false',
    'tarvo4.theme': 'light',
  });
  await opened.page.locator('#ui-catalog').waitFor();
  return opened;
}

test('"#/catalog" shows the catalogue instead of the workspace, and the workspace returns without it', async () => {
  const { page, errors } = await openCatalog();
  assert.equal(await page.locator('#ui-catalog h1').textContent(), 'UI カタログ');
  assert.equal(await page.locator('#app-title-bar').count(), 0, 'no workspace behind the catalogue');
  assert.equal(await page.locator('[data-testid="viewport"]').count(), 0, 'the 3D view is not mounted');
  for (const section of ['Theme', 'Buttons', 'Toasts and dialogs', 'Fields', 'Menus', 'Toolbar', 'Colour tokens']) {
    assert.equal(await page.locator('#ui-catalog h2', { hasText: new RegExp(`^${section}$`) }).count(), 1, `section ${section}`);
  }
  const tokens = await page.locator('#ui-catalog code').allTextContents();
  assert.ok(tokens.every((name) => name.startsWith('--')), 'only custom properties are listed');
  for (const token of ['--color-accent', '--color-bg-panel', '--color-severity-error-bg']) assert.ok(tokens.includes(token), `${token} is listed`);
  await page.evaluate(() => {
    location.hash = '';
  });
  await page.locator('#app-title-bar').waitFor();
  assert.equal(await page.locator('#ui-catalog').count(), 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the catalogue switches between light and dark, shows toasts and opens the confirmation dialog', async () => {
  const { page, errors } = await openCatalog();
  const theme = () => page.evaluate(() => document.documentElement.getAttribute('data-theme'));
  const dark = page.locator('#ui-catalog .vk-switch', { hasText: 'Dark' });
  assert.equal(await theme(), null, 'light at first');
  await dark.click();
  assert.equal(await theme(), 'dark');
  await dark.click();
  assert.equal(await theme(), null);

  for (const severity of ['info', 'success', 'warning', 'error']) {
    await page.locator('#ui-catalog button', { hasText: new RegExp(`^${severity}$`) }).click();
    await page.locator('.vk-toast__message', { hasText: `A ${severity} message` }).waitFor();
  }

  // the dialog hosts stay mounted beside the catalogue
  await page.locator('#ui-catalog button', { hasText: /^confirm$/ }).click();
  const dialog = page.locator('.vk-modal', { hasText: 'Delete this part?' });
  await dialog.waitFor();
  await dialog.locator('button', { hasText: /^OK$/ }).click();
  await page.locator('.vk-toast__message', { hasText: /^true$/ }).waitFor();
  assert.deepEqual(errors, []);
  await page.close();
});
