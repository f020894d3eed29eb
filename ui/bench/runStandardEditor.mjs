// The standard editor in Chromium on a 5,000-standard set: opening it, one size edit re-rendered
// and the set written through its save queue, each beside its peer. Builds the benchmark page
// into a temporary folder, serves it, prints the figures and fails when a limit is passed
// (200 ms, 50 ms, 100 ms).
// Run: cd ui && node bench/runStandardEditor.mjs
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { chromium } from 'playwright-core';
import { startStaticServer } from '../e2e/staticServer.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const out = await mkdtemp(join(tmpdir(), 'varnel-bench-'));
let server;
let browser;
let failed = false;
try {
  await build({
    configFile: false,
    root: here,
    base: '/',
    logLevel: 'warn',
    build: { outDir: out, emptyOutDir: true, chunkSizeWarningLimit: 16384, rollupOptions: { input: { standardEditor: `${here}standardEditor.html` } } },
  });
  server = await startStaticServer(out);
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}/standardEditor.html`);
  await page.waitForFunction(() => typeof window.benchStandardEditor === 'function');
  const figures = await page.evaluate(() => window.benchStandardEditor());
  if (errors.length > 0) throw new Error(`page errors: ${errors.join('; ')}`);
  console.log(figures.lines.join('\n'));
  if (figures.faults.length > 0) {
    console.log(`  OVER: ${figures.faults.join('; ')}`);
    failed = true;
  }
} catch (error) {
  console.error(error);
  failed = true;
} finally {
  await browser?.close();
  await server?.close();
  await rm(out, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
