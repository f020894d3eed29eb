import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './browser.mjs';
import { startStaticServer } from './staticServer.mjs';

let server;
let browser;

before(async () => {
  server = await startStaticServer();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test('the built page shows its start screen in a plain browser', async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err.message));
  await page.goto(`${server.url}/index.html`);
  const start = page.locator('#start-screen');
  await start.waitFor();
  assert.equal(await start.getAttribute('data-desktop-host'), 'false');
  assert.equal(await page.title(), 'Varnel');
  assert.deepEqual(errors, []);
});
