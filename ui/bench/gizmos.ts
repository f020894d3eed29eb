// Benchmark page: the selection's handles on the real engine over 2,000 parts. One move-drag
// event (the arrow's step, the move snap, the store and mesh update) timed with and without
// bounds trees and with snapping off; and the gizmos' per-frame update run alone (against an
// empty loop) for an allocation profile. The runner (runGizmos.mjs) drives it in Chromium.
import { PerspectiveCamera, Vector2, Vector3, type BufferGeometry, type Mesh } from 'three';
import type { MeshBVH } from 'three-mesh-bvh';
import { editorStore } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import type { ToolMode } from '../model/editorStore';
import { Manipulator } from '../tools/Manipulator';
import type { EditorEngine } from '../viewport/EditorEngine';
import { mountBenchEngine, SteppedClock } from './benchEngine';

export interface DragTiming {
  withTreesMs: number;
  withoutTreesMs: number;
  /** Median of (without / with) over batches run back to back. */
  ratio: number;
  /** With trees and the snap inverted off by Shift: the move and mesh update alone. */
  snapOffMs: number;
  /** Batches whose last event left the part off the millimetre grid of its drag: a snap held it. */
  snappedBatches: number;
  batches: number;
}

declare global {
  interface Window {
    benchGizmoSetup(): { parts: number; meshes: number };
    benchMoveDrag(batches: number, batch: number, warmup: number): DragTiming;
    benchGizmoWarm(mode: ToolMode, warmup: number): void;
    benchGizmoFrames(frames: number): void;
  }
}

// a board in the middle of the top layer (0.3 m long: its location cubes show too), and a tube beside it
const ALLOC_PART = 1806;
const DRAGGED_PART = 1810;
const AMPLITUDE_PX = 15;

const clock = new SteppedClock();
let engine: EditorEngine | null = null;
const manipulator = new Manipulator();

function mounted(): EditorEngine {
  if (!engine) throw new Error('benchGizmoSetup first');
  return engine;
}

/** A frame of the engine without its draws (the handles' scale, the provisional meshes). */
function frameWithoutDraws(): void {
  const renderer = mounted().getRenderer() as unknown as { render: (...args: unknown[]) => void };
  const render = renderer.render;
  renderer.render = () => {};
  try {
    clock.step();
  } finally {
    renderer.render = render;
  }
}

window.benchGizmoSetup = () => {
  engine = mountBenchEngine(document.getElementById('view')!, clock);
  engine.setManipulator(manipulator);
  return { parts: objectStore.getState().objects.length, meshes: engine.registeredIds.length };
};

function select(index: number, mode: ToolMode): string {
  const id = objectStore.getState().objects[index].id;
  editorStore.getState().selectObject(id);
  editorStore.getState().setToolMode(mode);
  frameWithoutDraws();
  frameWithoutDraws();
  return id;
}

function boundsTrees(eng: EditorEngine): Map<BufferGeometry, MeshBVH> {
  const trees = new Map<BufferGeometry, MeshBVH>();
  eng.getScene().traverse((o) => {
    const g = (o as Mesh).geometry as (BufferGeometry & { boundsTree?: MeshBVH }) | undefined;
    if (g?.boundsTree) trees.set(g, g.boundsTree);
  });
  return trees;
}

function setTrees(trees: Map<BufferGeometry, MeshBVH>, on: boolean): void {
  for (const [g, tree] of trees) (g as BufferGeometry & { boundsTree?: MeshBVH }).boundsTree = on ? tree : undefined;
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/**
 * Presses the x arrow of the dragged part and moves the pointer to and fro along the arrow on
 * screen, through its neighbours: batches of `batch` events with bounds trees, without them
 * (in ABBA turns) and with Shift held (snap off), each event dispatched as the browser would.
 */
window.benchMoveDrag = (batches, batch, warmup) => {
  const eng = mounted();
  const id = select(DRAGGED_PART, 'move');
  const canvas = eng.getRenderer()!.domElement;
  const rect = canvas.getBoundingClientRect();
  const camera = eng.getActiveCamera();
  const screen = (p: Vector3) => {
    const v = p.clone().project(camera);
    return new Vector2(rect.left + ((v.x + 1) / 2) * rect.width, rect.top + ((1 - v.y) / 2) * rect.height);
  };
  const anchor = manipulator.move.group.position.clone();
  const tipWorld = anchor.clone().add(new Vector3(0.25 * manipulator.move.group.scale.x, 0, 0));
  const tip = screen(tipWorld);
  const along = screen(tipWorld.clone().add(new Vector3(0.1, 0, 0))).sub(tip).normalize();
  const fire = (type: string, i: number, shiftKey: boolean, target: EventTarget = canvas) => {
    const offset = AMPLITUDE_PX * Math.sin((i / 64) * Math.PI * 2);
    target.dispatchEvent(new MouseEvent(type, {
      clientX: tip.x + along.x * offset, clientY: tip.y + along.y * offset, button: 0, buttons: type === 'mouseup' ? 0 : 1, shiftKey, bubbles: true,
    }));
  };
  canvas.dispatchEvent(new MouseEvent('mousemove', { clientX: tip.x, clientY: tip.y, bubbles: true }));
  fire('mousedown', 0, false);
  if (!manipulator.isDragging()) throw new Error('the press did not take the x arrow');
  const trees = boundsTrees(eng);
  const mesh = eng.getMesh(id)!;
  const startX = mesh.position.x;
  for (let n = 1; n <= warmup; n++) {
    setTrees(trees, n % 2 === 0);
    fire('mousemove', n, n % 3 === 0);
  }
  const withT: number[] = [];
  const withoutT: number[] = [];
  const snapOff: number[] = [];
  const ratios: number[] = [];
  let snapped = 0;
  // every kind replays the same pointer positions from the same place, so meets the same parts
  const timeBatch = (first: number, shift: boolean) => {
    fire('mousemove', first - 1, shift);
    const t0 = performance.now();
    for (let k = first; k < first + batch; k++) fire('mousemove', k, shift);
    const ms = (performance.now() - t0) / batch;
    frameWithoutDraws();
    return ms;
  };
  for (let n = 0; n < batches; n++) {
    const first = 1 + n * batch;
    const times = [0, 0];
    for (let k = 0; k < 2; k++) {
      const on = n % 2 === 0 ? k === 0 : k === 1;
      setTrees(trees, on);
      times[on ? 0 : 1] = timeBatch(first, false);
      const mm = (mesh.position.x - startX) * 1000;
      if (on && Math.abs(mm - Math.round(mm)) > 1e-6) snapped++;
    }
    withT.push(times[0]);
    withoutT.push(times[1]);
    ratios.push(times[1] / Math.max(times[0], 1e-6));
    setTrees(trees, true);
    snapOff.push(timeBatch(first, true));
  }
  setTrees(trees, true);
  fire('mouseup', batches * batch, false, window);
  return {
    withTreesMs: median(withT), withoutTreesMs: median(withoutT), ratio: median(ratios), snapOffMs: median(snapOff),
    snappedBatches: snapped, batches,
  };
};

const camera = new PerspectiveCamera(20, 800 / 600, 0.01, 100);

/** The camera on frame `i` of a slow orbit, as a user turns the view. */
function orbit(i: number): void {
  const a = (i % 720) * (Math.PI / 360);
  camera.position.set(3 + 0.5 * Math.cos(a), 2.5, 3 + 0.5 * Math.sin(a));
  camera.updateMatrixWorld();
}

function gizmoUpdateFrames(frames: number): void {
  for (let i = 0; i < frames; i++) {
    orbit(i);
    manipulator.update(camera);
  }
}

function emptyFrames(frames: number): void {
  for (let i = 0; i < frames; i++) orbit(i);
}

/**
 * The handles of `mode` on a selected board, updated `warmup` times as the camera orbits, so
 * the code runs optimised as in a long session; the orbit alone as often.
 */
window.benchGizmoWarm = (mode, warmup) => {
  select(ALLOC_PART, mode);
  gizmoUpdateFrames(warmup);
  emptyFrames(warmup);
};

/** `frames` updates of the handles, then the orbit alone: the runner's heap profile reads what each allocated. */
window.benchGizmoFrames = (frames) => {
  gizmoUpdateFrames(frames);
  emptyFrames(frames);
};
