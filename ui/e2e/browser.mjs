// Debian's Chromium driven by playwright-core, headless, with a fresh profile.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function launchBrowser() {
  const profile = await mkdtemp(join(tmpdir(), 'varnel-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: FLAGS,
    viewport: { width: 1400, height: 900 },
  });
  return {
    context,
    async newPage() {
      const page = await context.newPage();
      // End-to-end runs use software WebGL: keep the quality fixed.
      await page.addInitScript(() => localStorage.setItem('tarvo4.graphicsQuality', 'manual'));
      return page;
    },
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

/** A page of the editor in English, without the welcome dialog, once its 3D view has drawn. */
export async function openEditorPage(browser, serverUrl) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err.message));
  await page.addInitScript(() => {
    localStorage.setItem('tarvo4.lang', 'en');
    localStorage.setItem('tarvo4.welcomeShowOnStartup', 'false');
    localStorage.setItem('tarvo4.manualPixelRatioStep', '1');
  });
  await page.goto(`${serverUrl}/index.html`);
  const canvas = page.locator('[data-testid="viewport"] canvas').first();
  await canvas.waitFor();
  await page.waitForTimeout(1500);
  return { page, canvas, errors };
}
