// The project file in Chromium: a 5,000-object document with mesh parts and pictures written to
// text and read back to checked records, each beside plain JSON of the same file record, and the
// fingerprint autosave takes. Builds the benchmark page into a temporary folder, serves it,
// prints the figures and fails when a limit is passed (3x plain JSON and 1 s each; 200 ms).
// Run: cd ui && node bench/runProjectFile.mjs
import { runBenchPage } from './benchPage.mjs';

await runBenchPage({ page: 'projectFile' }, async ({ page }) => {
  await page.waitForFunction(() => typeof window.benchProjectFile === 'function');
  const figures = await page.evaluate(() => window.benchProjectFile());
  console.log(figures.lines.join('\n'));
  if (figures.faults.length === 0) return false;
  console.log(`  OVER: ${figures.faults.join('; ')}`);
  return true;
});
