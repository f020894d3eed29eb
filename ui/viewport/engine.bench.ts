// @vitest-environment happy-dom
import { bench, describe } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { historyStore } from '../model/historyStore';
import { applyUndo, objectStore } from '../model/objectStore';
import { createBoardPlain, createLumberPlain } from '../model/records';
import type { ObjectPlain } from '../model/types';
import { EditorEngine } from './EditorEngine';
import { ManualClock } from './frameClock';
import { FakeRenderer, sizedElement } from './testEngine';

// Budgets, in a 10,000-object document: moving one object and committing its
// step, and undoing that step, with the engine following the store cost at
// most 0.25 ms (or a quarter of the store's own time, on a slower machine)
// more than the same store work with the engine not listening (measured side
// by side in the same document; the store's own figures are
// about 0.5 ms and 0.3 ms median, see objectStore.bench.ts, and the engine's
// share is two scans of the object list and one mesh moved) and rebuild no
// mesh, since a move only moves the mesh; an edit of one object's colour rebuilds exactly that
// mesh, under 5 ms median. The engine's own work per frame with 2,000 parts
// (loop, sampler, lights, outline transforms, label layer; the drawing itself
// is the renderer's) stays within a fifth of a 16 ms frame.
const ENGINE_SHARE_MS = 0.25;
const ENGINE_SHARE_OF_STORE = 0.25;
const EDIT_BUDGET_MS = 5;
const FRAME_BUDGET_MS = 3.2;

function median(samples: number[]): number {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function measure(run: () => void, rounds: number, prepare: () => void = () => {}): number {
  const samples: number[] = [];
  for (let i = 0; i < rounds; i++) {
    prepare();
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
EditorEngine.setPlatform({ clock, createRenderer: () => new FakeRenderer(), createEnvironment: () => null, devicePixelRatio: () => 1 });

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
const nextTarget = () => {
  const objects = objectStore.getState().objects;
  return objects[(step++ * 7919) % objects.length];
};

function moveAndCommit(): void {
  const store = objectStore.getState();
  const target = nextTarget();
  store.saveSnapshot();
  store.updateObject(target.id, { position: { x: target.position.x, y: target.position.y, z: target.position.z + 0.01 } });
  store.commitPendingSnapshot();
}

/** One finished edit of a colour: the store records it, the engine rebuilds that mesh. */
function editOne(): void {
  const target = nextTarget();
  objectStore.getState().commitObjectEdit(target.id, { color: { r: (step % 10) / 10, g: 0.5, b: 0.5 } });
}

/** Median time and the meshes rebuilt per run. */
function withRebuilds(engine: EditorEngine | null, run: () => void, rounds: number, prepare?: () => void): { ms: number; rebuilds: number } {
  let rebuilds = 0;
  const counted = () => {
    const before = engine?.registry.rebuildCount ?? 0;
    run();
    rebuilds = Math.max(rebuilds, (engine?.registry.rebuildCount ?? 0) - before);
  };
  return { ms: measure(counted, rounds, prepare), rebuilds };
}

const engine = EditorEngine.getInstance();
engine.mount(sizedElement());
loadDocument(10_000);
for (let i = 0; i < 30; i++) {
  moveAndCommit();
  applyUndo();
  editOne();
}

/** Median of `run` with the engine not listening, then with it following the store (each after a warm-up). */
function sideBySide(run: () => void, prepare: () => void = () => {}, rounds = 200): { alone: number; following: number; rebuilds: number } {
  engine.registry.stopFollowing();
  for (let i = 0; i < 30; i++) {
    prepare();
    run();
  }
  const alone = measure(run, rounds, prepare);
  engine.registry.follow();
  for (let i = 0; i < 30; i++) {
    prepare();
    run();
  }
  const following = withRebuilds(engine, run, rounds, prepare);
  return { alone, following: following.ms, rebuilds: following.rebuilds };
}

const move = sideBySide(moveAndCommit);
const undo = sideBySide(() => applyUndo(), moveAndCommit);
const edit = withRebuilds(engine, editOne, 100);

loadDocument(2_000);
let time = 0;
function frame(): void {
  time += 16;
  engine.renderFrame(time);
}
for (let i = 0; i < 30; i++) frame();
const frameMs = measure(frame, 200);

const ratio = (a: number, b: number) => (b > 0 ? a / b : 0);
const shareLimit = (r: { alone: number }) => Math.max(ENGINE_SHARE_MS, ENGINE_SHARE_OF_STORE * r.alone);
const line = (name: string, r: { alone: number; following: number; rebuilds: number }) =>
  `  ${name} ${r.alone.toFixed(3)} ms alone, ${r.following.toFixed(3)} ms followed (x${ratio(r.following, r.alone).toFixed(2)}; ` +
  `engine's share ${(r.following - r.alone).toFixed(3)} ms, limit ${shareLimit(r).toFixed(3)} ms), meshes rebuilt ${r.rebuilds} (must be 0)`;
console.log(
  [
    `10,000 objects, the store alone and with the engine following it (median):`,
    line('move+commit', move),
    line('undo       ', undo),
    `  colour edit ${edit.ms.toFixed(3)} ms (budget ${EDIT_BUDGET_MS} ms), meshes rebuilt ${edit.rebuilds} (must be 1)`,
    `frame with 2,000 parts ${frameMs.toFixed(3)} ms (budget ${FRAME_BUDGET_MS} ms)`,
  ].join('\n'),
);
const faults: string[] = [];
for (const [name, r] of [['move+commit', move], ['undo', undo]] as const) {
  if (r.following - r.alone > shareLimit(r)) faults.push(`${name}: the engine's share ${(r.following - r.alone).toFixed(3)} ms (max ${shareLimit(r).toFixed(3)})`);
  if (r.rebuilds !== 0) faults.push(`${name} rebuilt ${r.rebuilds} meshes (must be 0)`);
}
if (edit.ms > EDIT_BUDGET_MS) faults.push(`edit ${edit.ms.toFixed(3)} ms (max ${EDIT_BUDGET_MS})`);
if (edit.rebuilds !== 1) faults.push(`one edit rebuilt ${edit.rebuilds} meshes (must be 1)`);
if (frameMs > FRAME_BUDGET_MS) faults.push(`frame ${frameMs.toFixed(3)} ms (max ${FRAME_BUDGET_MS})`);
if (faults.length > 0) throw new Error(`over budget: ${faults.join('; ')}`);

describe('viewport engine', () => {
  bench('engine frame with 2,000 parts', frame);
});
