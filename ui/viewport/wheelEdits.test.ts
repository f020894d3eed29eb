// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { appModeStore } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { hasPendingSnapshot, objectStore } from '../model/objectStore';
import { EditorEngine, type ManipulatorPort } from './EditorEngine';
import { addPart, freshEngine, inertManipulator, type TestEngine } from './testEngine';
import { rotationQueueUndoHandlers, WHEEL_HISTORY_COMMIT_MS, type WheelEditTarget } from './wheelEdits';

/** A gizmo stand-in: a hovered move arrow that moves the selected mesh along x, as a drag report would. */
class FakeGizmo implements WheelEditTarget {
  hoveredKey: string | null = 'move:2';
  balloon: { key: string; opened: boolean; accumulated: number | null }[] = [];
  /** Queued rotation steps, run on the next frame like the rotation animation queue. */
  queue: (() => void)[] = [];
  constructor(private readonly engine: EditorEngine) {}
  canTakeWheel(): boolean {
    return true;
  }
  wheelHandleKey(): string | null {
    return this.hoveredKey;
  }
  adjustingSeen: boolean[] = [];
  applyWheelStep(direction: 1 | -1): boolean {
    this.adjustingSeen.push(this.engine.wheelAdjusting);
    const id = editorStore.getState().selectedObjectIds[0];
    const mesh = id ? this.engine.getMesh(id) : null;
    if (!mesh) return false;
    if (this.hoveredKey?.startsWith('rotate:')) {
      this.queue.push(() => mesh.rotateY((direction * 0.5 * Math.PI) / 180));
      return true;
    }
    mesh.position.x += direction * 0.0005;
    return true;
  }
  writeWheelStepToStore(): void {
    for (const id of editorStore.getState().selectedObjectIds) {
      const mesh = this.engine.getMesh(id);
      if (!mesh) continue;
      const { x, y, z } = mesh.position;
      const q = mesh.quaternion;
      objectStore.getState().updateObject(id, { position: { x, y, z }, quaternion: { x: q.x, y: q.y, z: q.z, w: q.w } });
    }
  }
  showWheelBalloon(key: string, opened: boolean, accumulated: number | null): void {
    this.balloon.push({ key, opened, accumulated });
  }
}

let t: TestEngine;
let gizmo: FakeGizmo;
let id: string;

function wheel(deltaY: number): WheelEvent {
  const event = new WheelEvent('wheel', { deltaY, bubbles: true, cancelable: true });
  t.renderers[0].domElement.dispatchEvent(event);
  return event;
}

const x = () => objectStore.getState().objects.find((m) => m.id === id)!.position.x;
const undoSteps = () => historyStore.getState().undoStack.length;

beforeEach(() => {
  settingsStore.getState().setGraphicsQuality?.('manual');
  settingsStore.getState().setLengthUnit('metric');
  t = freshEngine();
  t.engine.mount(t.element);
  gizmo = new FakeGizmo(t.engine);
  const port: ManipulatorPort & WheelEditTarget = Object.assign(inertManipulator(), {
    canTakeWheel: () => gizmo.canTakeWheel(),
    wheelHandleKey: () => gizmo.wheelHandleKey(),
    applyWheelStep: (direction: 1 | -1) => gizmo.applyWheelStep(direction),
    writeWheelStepToStore: () => gizmo.writeWheelStepToStore(),
    showWheelBalloon: (key: string, opened: boolean, accumulated: number | null) => gizmo.showWheelBalloon(key, opened, accumulated),
  });
  t.engine.setManipulator(port);
  id = addPart('board', { x: 0, y: 0.5, z: 0 });
  editorStore.getState().selectObject(id);
  historyStore.getState().clearHistory();
});

afterEach(() => {
  EditorEngine.resetInstance();
  appModeStore.setState({ appMode: 'design' });
});

describe('a wheel series', () => {
  it('writes the store at every step and becomes one undo step 1000 ms after the last', () => {
    for (let k = 1; k <= 10; k++) {
      const event = wheel(-100);
      expect(event.defaultPrevented).toBe(true);
      expect(x()).toBeCloseTo(k * 0.0005, 9);
      t.clock.step(50);
    }
    expect(gizmo.balloon.at(-1)).toEqual({ key: 'move:2', opened: false, accumulated: expect.closeTo(0.005, 9) as number });
    expect(gizmo.balloon[0].opened).toBe(true);
    expect(undoSteps()).toBe(0);
    // snapping is off while a step is applied, and only then
    expect(gizmo.adjustingSeen.every(Boolean)).toBe(true);
    expect(t.engine.wheelAdjusting).toBe(false);
    t.clock.run(WHEEL_HISTORY_COMMIT_MS - 100, 50);
    expect(undoSteps()).toBe(0);
    t.clock.run(200, 50);
    expect(undoSteps()).toBe(1);
    expect(hasPendingSnapshot()).toBe(false);
    t.engine.performUndo();
    expect(x()).toBeCloseTo(0, 9);
  });

  it('keeps the wheel from the orbit zoom during an edit, and leaves it a wheel over nothing', () => {
    let reachedZoom = 0;
    t.renderers[0].domElement.addEventListener('wheel', () => reachedZoom++);
    wheel(-100);
    expect(reachedZoom).toBe(0);
    gizmo.hoveredKey = null;
    wheel(-100);
    expect(reachedZoom).toBe(1);
  });

  it('restarts the 1000 ms at every step', () => {
    wheel(-100);
    t.clock.run(600, 50);
    wheel(-100);
    t.clock.run(600, 50);
    expect(undoSteps()).toBe(0);
    t.clock.run(500, 50);
    expect(undoSteps()).toBe(1);
  });

  it.each([
    ['a press', () => t.renderers[0].domElement.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))],
    ['unmount', () => t.engine.unmount()],
  ])('ends at %s', (_name, end) => {
    wheel(100);
    wheel(100);
    t.clock.run(200, 50);
    end();
    expect(undoSteps()).toBe(1);
    expect(hasPendingSnapshot()).toBe(false);
    expect(x()).toBeCloseTo(-0.001, 9);
    t.clock.run(2000, 50);
    expect(undoSteps()).toBe(1);
  });

  it('ends before an undo, which then takes the whole series back', () => {
    wheel(-100);
    wheel(-100);
    t.engine.performUndo();
    expect(x()).toBeCloseTo(0, 9);
    expect(historyStore.getState().redoStack.length).toBe(1);
    t.engine.performRedo();
    expect(x()).toBeCloseTo(0.001, 9);
  });

  it('ends when another edit takes a snapshot, and its timer leaves that edit open', () => {
    wheel(-100);
    // adding is one step, placing it another; the series became its own step before them
    const other = addPart('lumber', { x: 1, y: 0.5, z: 0 });
    expect(undoSteps()).toBe(3);
    expect(historyStore.getState().undoStack[0].patches.length).toBe(1);
    objectStore.getState().saveSnapshot();
    objectStore.getState().updateObject(other, { position: { x: 2, y: 0.5, z: 0 } });
    t.clock.run(2000, 50);
    expect(hasPendingSnapshot()).toBe(true);
    expect(undoSteps()).toBe(3);
    objectStore.getState().commitPendingSnapshot();
    expect(undoSteps()).toBe(4);
  });

  it('starts a new undo step after its commit', () => {
    wheel(-100);
    t.clock.run(1100, 50);
    wheel(-100);
    t.clock.run(1100, 50);
    expect(undoSteps()).toBe(2);
  });

  it.each([
    ['no hovered handle', () => (gizmo.hoveredKey = null)],
    ['the cut-list mode', () => appModeStore.setState({ appMode: 'cutlist' })],
  ])('is no edit with %s: no history is made', (_name, arrange) => {
    arrange();
    wheel(-100);
    expect(gizmo.balloon).toEqual([]);
    t.clock.run(1500, 50);
    expect(x()).toBe(0);
    expect(undoSteps()).toBe(0);
    expect(hasPendingSnapshot()).toBe(false);
  });

  it('runs a wheel rotation through the animation queue as one undo step', () => {
    gizmo.hoveredKey = 'rotate:1';
    const handlers = rotationQueueUndoHandlers(() => t.engine.wheelSeriesPending, {
      takeSnapshot: () => objectStore.getState().saveSnapshot(),
      writeTransformsToStore: () => gizmo.writeWheelStepToStore(),
      commitSnapshot: () => objectStore.getState().commitPendingSnapshot(),
    });
    // The queue: start, one entry per frame, end when empty.
    const runQueue = () => {
      if (gizmo.queue.length === 0) return;
      handlers.onStart();
      while (gizmo.queue.length > 0) gizmo.queue.shift()!();
      handlers.onEnd();
    };
    for (let k = 0; k < 3; k++) {
      wheel(-100);
      runQueue();
      t.clock.step(100);
    }
    expect(gizmo.balloon.at(-1)?.accumulated).toBeCloseTo(1.5, 9);
    const q = objectStore.getState().objects.find((m) => m.id === id)!.quaternion;
    expect(2 * Math.asin(q.y) * (180 / Math.PI)).toBeCloseTo(1.5, 6);
    expect(undoSteps()).toBe(0);
    t.clock.run(1100, 50);
    expect(undoSteps()).toBe(1);
  });
});

describe('the rotation queue outside a wheel series', () => {
  it('takes and commits its own undo step', () => {
    const calls: string[] = [];
    const handlers = rotationQueueUndoHandlers(
      () => false,
      {
        takeSnapshot: () => calls.push('snapshot'),
        writeTransformsToStore: () => calls.push('write'),
        commitSnapshot: () => calls.push('commit'),
      },
    );
    handlers.onStart();
    handlers.onEnd();
    expect(calls).toEqual(['snapshot', 'write', 'commit']);
  });
});
