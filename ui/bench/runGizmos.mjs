// The selection's handles in Chromium over 2,000 parts, side by side in one run:
// - one move-drag event (arrow step, move snap, store and mesh update) with bounds trees,
//   without them and with the snap off; fails when the median with trees takes 4 ms or more;
// - what the gizmos' per-frame update allocates in each tool, from a sampled heap profile,
//   against an empty loop doing the same camera orbit; fails when it allocates per frame.
// Builds the benchmark page into a temporary folder, serves it and prints the figures.
// Run: cd ui && node bench/runGizmos.mjs
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { chromium } from 'playwright-core';
import { startStaticServer } from '../e2e/staticServer.mjs';

const LIMIT_MS = 4;
// Batches of 8 events (the page's clock steps 0.1 ms) in three kinds each.
const DRAG = { batches: 48, batch: 8, warmup: 128 };
// Sampling wobbles by a few bytes over this many frames; an allocation per frame shows as tens.
const ALLOC = { warmup: 20000, frames: 20000, noiseBytesPerFrame: 4 };
const MODES = ['move', 'rotate', 'scale'];

const here = fileURLToPath(new URL('.', import.meta.url));
const out = await mkdtemp(join(tmpdir(), 'varnel-bench-'));
const profile = await mkdtemp(join(tmpdir(), 'varnel-bench-chromium-'));
let server;
let context;
let failed = false;
try {
  await build({
    configFile: false,
    root: here,
    base: '/',
    publicDir: fileURLToPath(new URL('../public', import.meta.url)),
    logLevel: 'warn',
    // function names kept: the heap profile is read by them
    build: { outDir: out, emptyOutDir: true, minify: false, chunkSizeWarningLimit: 16384, rollupOptions: { input: { gizmos: `${here}gizmos.html` } } },
  });
  server = await startStaticServer(out);
  context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 800, height: 600 },
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${server.url}/gizmos.html`);
  await page.waitForFunction(() => typeof window.benchGizmoSetup === 'function');
  const setup = await page.evaluate(() => window.benchGizmoSetup());
  if (setup.meshes !== setup.parts) throw new Error(`only ${setup.meshes} of ${setup.parts} parts have meshes`);

  const t = await page.evaluate((d) => window.benchMoveDrag(d.batches, d.batch, d.warmup), DRAG);
  const slow = !(t.withTreesMs < LIMIT_MS);
  failed ||= slow;
  const snapMs = t.withTreesMs - t.snapOffMs;
  const bound = snapMs >= t.snapOffMs ? 'the move snap' : 'the move and the store and mesh update';
  console.log(`one move-drag event (x arrow step, move snap, store and mesh update), ${setup.parts} parts, 800x600, Chromium`);
  console.log(
    `  median event (batches of ${DRAG.batch}): with bounds trees ${t.withTreesMs.toFixed(3)} ms (limit ${LIMIT_MS} ms)${slow ? ' OVER' : ''}, ` +
      `without ${t.withoutTreesMs.toFixed(3)} ms; median ratio without / with of paired batches ${t.ratio.toFixed(2)}`,
  );
  console.log(
    `  snap off (Shift): ${t.snapOffMs.toFixed(3)} ms, so the snap takes about ${Math.max(0, snapMs).toFixed(3)} ms: bounded by ${bound}; ` +
      `the snap held the part in ${t.snappedBatches} of ${t.batches} batches`,
  );

  console.log(`the gizmos' per-frame update, ${ALLOC.frames} frames of an orbiting camera after ${ALLOC.warmup} to warm up, sampled heap profile`);
  for (const mode of MODES) {
    await page.evaluate(([m, warmup]) => window.benchGizmoWarm(m, warmup), [mode, ALLOC.warmup]);
    const a = await sampleAllocations(context, page, ALLOC.frames);
    const extra = a.gizmoBytesPerFrame - a.emptyBytesPerFrame;
    const allocates = extra > ALLOC.noiseBytesPerFrame;
    failed ||= allocates;
    console.log(
      `  ${mode.padEnd(6)}: update ${a.gizmoBytesPerFrame.toFixed(1)} B a frame, empty loop ${a.emptyBytesPerFrame.toFixed(1)} B a frame ` +
        `(limit ${ALLOC.noiseBytesPerFrame} B over the empty loop)${allocates ? ' ALLOCATES' : ''}`,
    );
    if (allocates) for (const row of a.rows.slice(0, 8)) console.log(`      ${row.bytesPerFrame.toFixed(1)} B  ${row.path}`);
  }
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

/** Bytes a frame allocated under the update loop and under the empty loop, with the update's call paths. */
async function sampleAllocations(context, page, frames) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.enable');
  await cdp.send('HeapProfiler.startSampling', {
    samplingInterval: 16,
    includeObjectsCollectedByMinorGC: true,
    includeObjectsCollectedByMajorGC: true,
  });
  await page.evaluate((n) => window.benchGizmoFrames(n), frames);
  const { profile: heap } = await cdp.send('HeapProfiler.stopSampling');
  await cdp.detach();
  const sums = { gizmoUpdateFrames: 0, emptyFrames: 0 };
  const rows = [];
  const walk = (node, path) => {
    const here = node.callFrame.functionName ? [...path, node.callFrame.functionName] : path;
    const loop = here.find((name) => name in sums);
    if (loop && node.selfSize > 0) {
      sums[loop] += node.selfSize;
      if (loop === 'gizmoUpdateFrames') rows.push({ bytesPerFrame: node.selfSize / frames, path: here.slice(here.indexOf(loop)).join(' > ') });
    }
    for (const child of node.children) walk(child, here);
  };
  walk(heap.head, []);
  rows.sort((a, b) => b.bytesPerFrame - a.bytesPerFrame);
  return { gizmoBytesPerFrame: sums.gizmoUpdateFrames / frames, emptyBytesPerFrame: sums.emptyFrames / frames, rows };
}
