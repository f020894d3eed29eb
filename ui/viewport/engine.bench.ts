// @vitest-environment happy-dom
import { bench, describe } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { historyStore } from '../model/historyStore';
import { objectStore } from '../model/objectStore';
import { createBoardPlain, createLumberPlain } from '../model/records';
import { registerSceneSink } from '../model/sceneSink';
import type { ObjectPlain } from '../model/types';
import { EditorEngine } from './EditorEngine';
import { ManualClock } from './frameClock';
import { FakeRenderer, sizedElement } from './testEngine';

// Budgets: after one store edit in a 10,000-object document the engine
// rebuilds only the changed mesh, under 5 ms median; the engine's own work per
// frame with 2,000 parts (loop, sampler, lights, outline transforms, label
// layer; the drawing itself is the renderer's) stays within a fifth of a 16 ms
// frame, so the engine costs at most 1.2 times a bare loop drawing the same scene.
const EDIT_BUDGET_MS = 5;
const FRAME_BUDGET_MS = 3.2;

function median(samples: number[]): number {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function measure(run: () => void, rounds: number): number {
  const samples: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const t0 = performance.now();
    run();
    samples.push(performance.now() - t0);
  }
  return median(samples);
}

settingsStore.getState().setGraphicsQuality('manual');
settingsStore.getState().setOutlineEnabled(true);
const clock = new ManualClock();
EditorEngine.resetInstance();
registerSceneSink(null);
EditorEngine.usePlatform({ clock, createRenderer: () => new FakeRenderer(), createEnvironment: () => null, devicePixelRatio: () => 1 });
const engine = EditorEngine.getInstance();
engine.mount(sizedElement());

function loadDocument(count: number): void {
  const plains: ObjectPlain[] = [];
  for (let i = 0; i < count; i++) {
    const make = i % 2 === 0 ? createBoardPlain : createLumberPlain;
    plains.push(make({ position: { x: (i % 100) * 0.5, y: 0.3, z: Math.floor(i / 100) * 0.5 }, displayId: i + 1 }));
  }
  objectStore.getState().restoreSnapshot(plains, []);
  historyStore.getState().clearHistory();
}

let step = 0;
/** One edit as the store makes it: the record changes, then the engine rebuilds that mesh. */
function editOne(): void {
  const store = objectStore.getState();
  const target = store.objects[(step * 7919) % store.objects.length];
  step++;
  store.updateObject(target.id, { color: { r: (step % 10) / 10, g: 0.5, b: 0.5 } });
  engine.rebuildMesh(target.id);
}

loadDocument(10_000);
for (let i = 0; i < 20; i++) editOne();
const editMs = measure(editOne, 100);

loadDocument(2_000);
let time = 0;
function frame(): void {
  time += 16;
  engine.renderFrame(time);
}
for (let i = 0; i < 30; i++) frame();
const frameMs = measure(frame, 200);

console.log(`median edit in 10,000 objects ${editMs.toFixed(3)} ms (budget ${EDIT_BUDGET_MS}); frame with 2,000 parts ${frameMs.toFixed(3)} ms (budget ${FRAME_BUDGET_MS})`);
if (editMs > EDIT_BUDGET_MS || frameMs > FRAME_BUDGET_MS) {
  throw new Error(`over budget: edit ${editMs.toFixed(3)} ms (max ${EDIT_BUDGET_MS}), frame ${frameMs.toFixed(3)} ms (max ${FRAME_BUDGET_MS})`);
}

describe('viewport engine', () => {
  bench('engine frame with 2,000 parts', frame);
});
