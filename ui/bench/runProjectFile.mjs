// The project file in Chromium: a 5,000-object document with mesh parts and pictures written to
// text and read back to checked records, each beside plain JSON of the same file record, and the
// fingerprint autosave takes. Builds the benchmark page into a temporary folder, serves it,
// prints the figures and fails when a limit is passed (3x plain JSON and 1 s each; 200 ms).
// Run: cd ui && node bench/runProjectFile.mjs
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
    build: { outDir: out, emptyOutDir: true, chunkSizeWarningLimit: 16384, rollupOptions: { input: { projectFile: `${here}projectFile.html` } } },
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
  await page.goto(`${server.url}/projectFile.html`);
  await page.waitForFunction(() => typeof window.benchProjectFile === 'function');
  const figures = await page.evaluate(() => window.benchProjectFile());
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
