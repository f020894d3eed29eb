// The selection's handles in Chromium over 2,000 parts, side by side in one run:
// - one move-drag event (arrow step, move snap, store and mesh update) with bounds trees,
//   without them and with the snap off; fails when the median with trees takes 4 ms or more;
// - what the gizmos' per-frame update allocates in each tool, from a sampled heap profile,
//   against an empty loop doing the same camera orbit; fails when it allocates per frame.
// Builds the benchmark page into a temporary folder, serves it and prints the figures.
// Run: cd ui && node bench/runGizmos.mjs
import { fileURLToPath } from 'node:url';
import { benchDir, runBenchPage, sampleHeapProfile, walkHeapProfile } from './benchPage.mjs';

const LIMIT_MS = 4;
// Batches of 8 events (the page's clock steps 0.1 ms) in three kinds each.
const DRAG = { batches: 48, batch: 8, warmup: 128 };
// Sampling wobbles by a few bytes over this many frames; an allocation per frame shows as tens.
const ALLOC = { warmup: 20000, frames: 20000, noiseBytesPerFrame: 4 };
const MODES = ['move', 'rotate', 'scale'];

await runBenchPage(
  {
    page: 'gizmos',
    viteConfig: (out) => ({
      configFile: false,
      root: benchDir,
      base: '/',
      publicDir: fileURLToPath(new URL('../public', import.meta.url)),
      logLevel: 'warn',
      // function names kept: the heap profile is read by them
      build: { outDir: out, emptyOutDir: true, minify: false, chunkSizeWarningLimit: 16384, rollupOptions: { input: { gizmos: `${benchDir}gizmos.html` } } },
    }),
  },
  async ({ page, context }) => {
    await page.waitForFunction(() => typeof window.benchGizmoSetup === 'function');
    const setup = await page.evaluate(() => window.benchGizmoSetup());
    if (setup.meshes !== setup.parts) throw new Error(`only ${setup.meshes} of ${setup.parts} parts have meshes`);

    const t = await page.evaluate((d) => window.benchMoveDrag(d.batches, d.batch, d.warmup), DRAG);
    const slow = !(t.withTreesMs < LIMIT_MS);
    let failed = slow;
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
    return failed;
  },
);

/** Bytes a frame allocated under the update loop and under the empty loop, with the update's call paths. */
async function sampleAllocations(context, page, frames) {
  const heap = await sampleHeapProfile(context, page, (n) => window.benchGizmoFrames(n), frames);
  const sums = { gizmoUpdateFrames: 0, emptyFrames: 0 };
  const rows = [];
  walkHeapProfile(heap, (node, path) => {
    const loop = path.find((name) => name in sums);
    if (!loop || node.selfSize <= 0) return;
    sums[loop] += node.selfSize;
    if (loop === 'gizmoUpdateFrames') rows.push({ bytesPerFrame: node.selfSize / frames, path: path.slice(path.indexOf(loop)).join(' > ') });
  });
  rows.sort((a, b) => b.bytesPerFrame - a.bytesPerFrame);
  return { gizmoBytesPerFrame: sums.gizmoUpdateFrames / frames, emptyBytesPerFrame: sums.emptyFrames / frames, rows };
}
