import { bench, describe } from 'vitest';
import { historyStore } from './historyStore';
import { applyUndo, objectStore } from './objectStore';
import { createBoardPlain } from './records';
import { registerSceneSink } from './sceneSink';
import type { ObjectPlain } from './types';

// Budget: moving one object of a 10,000-object document and committing its step,
// and undoing that step, each under 2 ms median.
const BUDGET_MS = 2;
const COUNT = 10_000;

registerSceneSink(null);
const plains: ObjectPlain[] = [];
for (let i = 0; i < COUNT; i++) plains.push(createBoardPlain({ position: { x: i * 0.5, y: 0.006, z: 0 }, displayId: i + 1 }));
objectStore.getState().restoreSnapshot(plains, []);
historyStore.getState().clearHistory();

let step = 0;
function moveAndCommit(): void {
  const store = objectStore.getState();
  const target = store.objects[(step * 7919) % COUNT];
  step++;
  store.saveSnapshot();
  store.updateObject(target.id, { position: { x: target.position.x, y: target.position.y, z: target.position.z + 0.01 } });
  store.commitPendingSnapshot();
}

function median(samples: number[]): number {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function measure(run: () => void, prepare: () => void, rounds = 200): number {
  const samples: number[] = [];
  for (let i = 0; i < rounds; i++) {
    prepare();
    const t0 = performance.now();
    run();
    samples.push(performance.now() - t0);
  }
  return median(samples);
}

// The budget check runs before the benchmarks and fails the file when exceeded.
for (let i = 0; i < 30; i++) {
  moveAndCommit();
  applyUndo();
}
const commitMs = measure(moveAndCommit, () => {});
const undoMs = measure(
  () => applyUndo(),
  () => moveAndCommit(),
);
console.log(`median move+commit ${commitMs.toFixed(3)} ms, undo ${undoMs.toFixed(3)} ms (budget ${BUDGET_MS} ms each)`);
if (commitMs > BUDGET_MS || undoMs > BUDGET_MS) {
  throw new Error(`over budget: move+commit ${commitMs.toFixed(3)} ms, undo ${undoMs.toFixed(3)} ms; each must stay under ${BUDGET_MS} ms`);
}

describe('document of 10,000 objects', () => {
  bench('move one object and commit its step', moveAndCommit, { iterations: 200 });
  bench('move one object, commit, then undo it', () => {
    moveAndCommit();
    applyUndo();
  }, { iterations: 200 });
});
