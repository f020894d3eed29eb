// The standard editor in Chromium on a 5,000-standard set: opening it, one size edit re-rendered
// and the set written through its save queue, each beside its peer. Builds the benchmark page
// into a temporary folder, serves it, prints the figures and fails when a limit is passed
// (200 ms, 50 ms, 100 ms).
// Run: cd ui && node bench/runStandardEditor.mjs
import { runBenchPage } from './benchPage.mjs';

await runBenchPage({ page: 'standardEditor' }, async ({ page }) => {
  await page.waitForFunction(() => typeof window.benchStandardEditor === 'function');
  const figures = await page.evaluate(() => window.benchStandardEditor());
  console.log(figures.lines.join('\n'));
  if (figures.faults.length === 0) return false;
  console.log(`  OVER: ${figures.faults.join('; ')}`);
  return true;
});
