// Runs a benchmark page in Chromium: builds it into a temporary folder, serves it, opens it and
// hands the page to the measurement, then cleans up and exits non-zero when the measurement
// reports a limit passed or anything fails.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { chromium } from 'playwright-core';
import { startStaticServer } from '../e2e/staticServer.mjs';

export const benchDir = fileURLToPath(new URL('.', import.meta.url));

const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

/**
 * `page`: the html file's base name (also the build entry). `viteConfig(out)` replaces the default
 * build of that one page. `measure({page, context, url})` resolves with true when a limit was passed.
 */
export async function runBenchPage({ page: name, viteConfig, viewport = { width: 800, height: 600 }, chromiumArgs = [] }, measure) {
  const out = await mkdtemp(join(tmpdir(), 'varnel-bench-'));
  const profile = await mkdtemp(join(tmpdir(), 'varnel-bench-chromium-'));
  let server;
  let context;
  let failed;
  try {
    await build(
      viteConfig?.(out) ?? {
        configFile: false,
        root: benchDir,
        base: '/',
        logLevel: 'warn',
        build: { outDir: out, emptyOutDir: true, chunkSizeWarningLimit: 16384, rollupOptions: { input: { [name]: `${benchDir}${name}.html` } } },
      },
    );
    server = await startStaticServer(out);
    context = await chromium.launchPersistentContext(profile, {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: [...CHROMIUM_ARGS, ...chromiumArgs],
      viewport,
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${server.url}/${name}.html`);
    failed = (await measure({ page, context })) === true;
    if (errors.length > 0) throw new Error(`page errors: ${errors.join('; ')}`);
  } catch (error) {
    console.error(error);
    failed = true;
  } finally {
    await context?.close();
    await server?.close();
    await rm(out, { recursive: true, force: true });
    await rm(profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

/** A sampled heap profile (every allocation of 16 bytes or more) of what `run` does in the page. */
export async function sampleHeapProfile(context, page, run, arg) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.enable');
  await cdp.send('HeapProfiler.startSampling', {
    samplingInterval: 16,
    includeObjectsCollectedByMinorGC: true,
    includeObjectsCollectedByMajorGC: true,
  });
  await page.evaluate(run, arg);
  const { profile } = await cdp.send('HeapProfiler.stopSampling');
  await cdp.detach();
  return profile;
}

/** Calls `visit(node, path)` for every node of a heap profile, path being the named functions above it. */
export function walkHeapProfile(profile, visit) {
  const walk = (node, path) => {
    const here = node.callFrame.functionName ? [...path, node.callFrame.functionName] : path;
    visit(node, here);
    for (const child of node.children) walk(child, here);
  };
  walk(profile.head, []);
}
