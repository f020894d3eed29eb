// Debian's Chromium driven by playwright-core, headless, with a fresh profile.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { startStaticServer } from './staticServer.mjs';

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

/**
 * The built page served on 127.0.0.1 and a browser, started before the file's tests and closed
 * after them: `session.server` and `session.browser` are set once they run. With `clipboard`,
 * the page may read and write the system clipboard.
 */
export function browserSession({ clipboard = false } = {}) {
  const session = { server: null, browser: null };
  before(async () => {
    session.server = await startStaticServer();
    session.browser = await launchBrowser();
    if (clipboard) await session.browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.server.url });
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  return session;
}

/**
 * A fresh page at `path` of the server, with `storage` put in its local storage before the
 * page's own script runs (once per tab: a reload keeps what the page changed since), and the
 * errors the page throws.
 */
export async function openPage(session, path, storage) {
  const page = await session.browser.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err.message));
  await page.addInitScript((stored) => {
    if (sessionStorage.getItem('e2e-seeded')) return;
    sessionStorage.setItem('e2e-seeded', '1');
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  }, storage);
  await page.goto(`${session.server.url}/${path}`);
  return { page, errors };
}

/** A page of the editor in English, without the welcome dialog, once its 3D view has drawn. */
export async function openEditorPage(session) {
  const { page, errors } = await openPage(session, 'index.html', {
    'tarvo4.lang': 'en',
    'tarvo4.welcomeShowOnStartup': 'false',
    'tarvo4.manualPixelRatioStep': '1',
  });
  const canvas = page.locator('[data-testid="viewport"] canvas').first();
  await canvas.waitFor();
  await page.waitForTimeout(1500);
  return { page, canvas, errors };
}
