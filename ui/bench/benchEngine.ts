// The engine of the browser benchmarks: the real EditorEngine on a page, its frames run
// when the benchmark says so, over a block of 2,000 mixed parts in front of the home camera.
import { settingsStore } from '../foundation/settingsStore';
import { historyStore } from '../model/historyStore';
import { objectStore } from '../model/objectStore';
import {
  createBoardPlain,
  createCylinderPlain,
  createLumberPlain,
  createRoundBoardPlain,
  createSteelProfilePlain,
  createTubePlain,
} from '../model/records';
import type { ObjectPlain } from '../model/types';
import { EditorEngine } from '../viewport/EditorEngine';
import type { FrameClock } from '../viewport/frameClock';
import { browserPlatform } from '../viewport/platform';

/** Frames run when the benchmark says so; queues are reused so stepping allocates nothing. */
export class SteppedClock implements FrameClock {
  private queue: ((time: number) => void)[] = [];
  private handles: number[] = [];
  private running: ((time: number) => void)[] = [];
  private nextHandle = 1;

  now(): number {
    return performance.now();
  }
  requestFrame(callback: (time: number) => void): number {
    const handle = this.nextHandle++;
    this.queue.push(callback);
    this.handles.push(handle);
    return handle;
  }
  cancelFrame(handle: number): void {
    const at = this.handles.indexOf(handle);
    if (at < 0) return;
    this.queue.splice(at, 1);
    this.handles.splice(at, 1);
  }
  step(): void {
    const due = this.queue;
    this.queue = this.running;
    this.running = due;
    this.handles.length = 0;
    // whole milliseconds: a fraction would be boxed, and counted as the engine's allocation
    const time = Math.floor(performance.now());
    for (let i = 0; i < due.length; i++) due[i](time);
    due.length = 0;
  }
}

export const PART_COUNT = 2_000;

/** A block of mixed parts in front of the home camera: 20 x 20 columns, 5 layers. */
export function mixedParts(count: number): ObjectPlain[] {
  const makers = [
    (position: { x: number; y: number; z: number }) => createBoardPlain({ position, size: { x: 0.09, y: 0.012, z: 0.3 } }),
    (position: { x: number; y: number; z: number }) => createLumberPlain({ position, size: { x: 0.045, y: 0.045, z: 0.3 } }),
    (position: { x: number; y: number; z: number }) => createCylinderPlain({ position, size: { x: 0.05, y: 0.05, z: 0.2 } }),
    (position: { x: number; y: number; z: number }) => createRoundBoardPlain({ position, size: { x: 0.03, y: 0.03, z: 0.25 } }),
    (position: { x: number; y: number; z: number }) => createTubePlain({ position, size: { x: 0.0486, y: 0.0486, z: 0.25 } }),
    (position: { x: number; y: number; z: number }) => createSteelProfilePlain({ position, size: { x: 0.03, y: 0.03, z: 0.25 } }),
  ];
  const plains: ObjectPlain[] = [];
  for (let i = 0; i < count; i++) {
    const column = i % 400;
    const position = { x: (column % 20) * 0.1 - 1, y: 0.1 + Math.floor(i / 400) * 0.3, z: Math.floor(column / 20) * 0.1 - 1 };
    const plain = makers[i % makers.length](position) as ObjectPlain & { displayId?: number };
    plain.displayId = i + 1;
    plains.push(plain);
  }
  return plains;
}

/** The engine mounted on `element` with `clock`, its document the block of parts, its history empty. */
export function mountBenchEngine(element: HTMLElement, clock: FrameClock): EditorEngine {
  const settings = settingsStore.getState();
  settings.setGraphicsQuality('manual');
  settings.setManualPixelRatioStep(1);
  settings.setOutlineEnabled(false);
  EditorEngine.setPlatform({ ...browserPlatform, clock, devicePixelRatio: () => 1 });
  const engine = EditorEngine.getInstance();
  engine.mount(element);
  const issues = objectStore.getState().restoreSnapshot(mixedParts(PART_COUNT), []);
  if (issues.length > 0) throw new Error(`document refused: ${JSON.stringify(issues.slice(0, 3))}`);
  historyStore.getState().clearHistory();
  return engine;
}
