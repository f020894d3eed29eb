// Engine frame against a bare three.js loop in Chromium (software WebGL),
// 2,000 parts, side by side in one run. Builds the benchmark page into a
// temporary folder, serves it, prints the figures and fails when the engine's
// frame costs more than 1.2 times the bare loop's; what its own frame work allocates is reported.
// Run: cd ui && node bench/runEngineFrame.mjs
import { join } from 'node:path';
import { benchDir, runBenchPage, sampleHeapProfile, walkHeapProfile } from './benchPage.mjs';

const MAX_RATIO = 1.2;
// Bytes allocated under renderFrame (draws stubbed out), from a sampled heap
// profile; sampling wobbles by a few bytes, an allocation per frame shows as
// tens or more. Reported with its call paths, not failed on: about 180 B of a
// frame come from three's label renderer and orbit controls, which the engine
// calls but does not own.
const ALLOC_NOTE_BYTES_PER_FRAME = 8;
// Software WebGL takes about a second for a frame of this scene (three with
// the outline on): pairs of one engine and one bare frame, in turn.
const CONFIGS = [
  { outline: false, pairs: 24, warmupFrames: 3 },
  { outline: true, pairs: 12, warmupFrames: 2 },
];
const OWN_WORK = { warmupFrames: 3000, frames: 500 };

await runBenchPage(
  {
    page: 'engineFrame',
    viteConfig: (out) => ({ configFile: join(benchDir, 'vite.config.ts'), build: { outDir: out } }),
    chromiumArgs: ['--enable-precise-memory-info', '--js-flags=--expose-gc'],
  },
  async ({ page, context }) => {
    let failed = false;
    await page.waitForFunction(() => typeof window.benchSetup === 'function');
    const setup = await page.evaluate(() => window.benchSetup());
    if (setup.meshes !== setup.parts) throw new Error(`only ${setup.meshes} of ${setup.parts} parts have meshes`);
    // Texture images load after the meshes; let them arrive before measuring.
    await page.waitForLoadState('networkidle');
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
    console.log(`engine frame vs bare three.js loop, ${setup.parts} parts, 640x400, pixel ratio 1, software WebGL`);
    for (const config of CONFIGS) {
      const t = await page.evaluate((c) => window.benchTiming(c.outline, c.pairs, c.warmupFrames), config);
      const own = await page.evaluate(([outline, o]) => window.benchOwnWork(outline, o.warmupFrames, o.frames), [config.outline, OWN_WORK]);
      const sampled = own.heapBytesPerFrame === null ? null : await sampleAllocations(context, page);
      const heap = own.heapBytesPerFrame === null ? 'not measured' : `${own.heapBytesPerFrame.toFixed(1)} B`;
      const slow = t.ratio > MAX_RATIO;
      const allocates = sampled !== null && sampled.bytesPerFrame > ALLOC_NOTE_BYTES_PER_FRAME;
      failed ||= slow;
      console.log(
        `  outline ${config.outline ? 'on ' : 'off'}: engine ${t.engineMs.toFixed(1)} ms, bare ${t.bareMs.toFixed(1)} ms, ` +
          `median ratio of paired frames ${t.ratio.toFixed(3)} (max ${MAX_RATIO})${slow ? ' OVER' : ''}; ${t.drawCalls} draw calls a frame`,
      );
      console.log(
        `    engine's own work ${own.ownWorkMs.toFixed(3)} ms a frame; heap growth ${heap} a frame (page as a whole)` +
          (sampled ? `; allocated under renderFrame ${sampled.bytesPerFrame.toFixed(1)} B a frame` : ''),
      );
      if (allocates) for (const row of sampled.rows.slice(0, 8)) console.log(`      ${row.bytesPerFrame.toFixed(1)} B  ${row.path}`);
    }
    if (!(await page.evaluate(() => typeof window.gc === 'function' && !!performance.memory))) {
      console.log('  (no precise heap reading in this browser: allocation not checked)');
    }
    return failed;
  },
);

/** What the engine's own frames allocate: a sampled heap profile of 300 of them, by call path under renderFrame. */
async function sampleAllocations(context, page) {
  const frames = 300;
  const heap = await sampleHeapProfile(context, page, (n) => window.benchOwnFrames(n), frames);
  const rows = [];
  walkHeapProfile(heap, (node, path) => {
    const at = path.indexOf('renderFrame');
    if (node.selfSize > 0 && at >= 0) rows.push({ bytesPerFrame: node.selfSize / frames, path: path.slice(at).join(' > ') });
  });
  rows.sort((a, b) => b.bytesPerFrame - a.bytesPerFrame);
  return { bytesPerFrame: rows.reduce((sum, row) => sum + row.bytesPerFrame, 0), rows };
}
