// Hover pick plus move snap per pointer move in Chromium, 2,000 parts, with
// bounds trees against the same picks without them, side by side in one run.
// Builds the benchmark page into a temporary folder, serves it, prints the
// figures and fails when the median move with bounds trees takes 4 ms or more.
// Run: cd ui && node bench/runHoverSnap.mjs
import { runBenchPage } from './benchPage.mjs';

const LIMIT_MS = 4;
// Samples of 8 moves each (the page's clock steps 0.1 ms), 64 moves a turn of the pointer.
const SAMPLES = 64;
const BATCH = 8;
const WARMUP = 64;

await runBenchPage({ page: 'hoverSnap' }, async ({ page }) => {
  await page.waitForFunction(() => typeof window.benchHoverSnapSetup === 'function');
  const setup = await page.evaluate(() => window.benchHoverSnapSetup());
  if (setup.meshes !== setup.parts) throw new Error(`only ${setup.meshes} of ${setup.parts} parts have meshes`);
  const t = await page.evaluate(([samples, batch, warmup]) => window.benchHoverSnap(samples, batch, warmup), [SAMPLES, BATCH, WARMUP]);
  const slow = !(t.withTreesMs < LIMIT_MS);
  const bound = t.pickMs >= t.snapMs ? 'the hover pick' : 'the move snap';
  const kinds = Object.entries(t.kinds).map(([k, n]) => `${n} ${k}`).join(', ');
  console.log(`hover pick + move snap per pointer move, ${setup.parts} parts (${setup.triangles} triangles), 800x600, Chromium`);
  console.log(
    `  median move (samples of ${BATCH}): with bounds trees ${t.withTreesMs.toFixed(3)} ms (limit ${LIMIT_MS} ms)${slow ? ' OVER' : ''}, ` +
      `without ${t.withoutTreesMs.toFixed(3)} ms; median ratio without / with of paired moves ${t.ratio.toFixed(2)}`,
  );
  console.log(`  with trees: hover pick ${t.pickMs.toFixed(3)} ms, move snap ${t.snapMs.toFixed(3)} ms: bounded by ${bound}`);
  console.log(`  ${SAMPLES * BATCH} moves: picks ${kinds}; ${t.snaps} snapped`);
  return slow;
});
