// Shared by the benchmarks: time samples and check them against their budgets.

export function timed(samples: number[], work: () => void): void {
  const t0 = performance.now();
  work();
  samples.push(performance.now() - t0);
}

export async function timedAsync(samples: number[], work: () => Promise<void>): Promise<void> {
  const t0 = performance.now();
  await work();
  samples.push(performance.now() - t0);
}

function percentile(sorted: number[], p: number): number {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

/** Throws when the median or the 99th percentile of the samples is over budget (ms). */
export function budgetCheck(name: string, samples: number[], budget: { median: number; worst?: number }): void {
  if (samples.length === 0) return;
  const sorted = [...samples].sort((a, b) => a - b);
  const median = percentile(sorted, 0.5);
  const worst = percentile(sorted, 0.99);
  console.log(`${name}: median ${median.toFixed(2)} ms, p99 ${worst.toFixed(2)} ms over ${samples.length} runs`);
  if (median > budget.median) throw new Error(`${name}: median ${median.toFixed(2)} ms is over its ${budget.median} ms budget`);
  if (budget.worst !== undefined && worst > budget.worst) throw new Error(`${name}: p99 ${worst.toFixed(2)} ms is over its ${budget.worst} ms budget`);
}
