// Test helpers for gizmo tests on the real engine: one mounted engine on an
// 800x600 canvas, a fixed camera, and pointer events at world points.
import type { Vector3 } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { historyStore } from '../model/historyStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore } from '../model/objectStore';
import type { ObjectPlain } from '../model/types';
import { EditorEngine } from './EditorEngine';
import type { ManipulatorPort } from './manipulatorPort';
import { freshEngine, type TestEngine } from './testEngine';

type Wrap = (run: () => void) => void;

const direct: Wrap = (run) => run();

let current: TestEngine | undefined;
let wrap: Wrap = direct;
// Frame times keep rising across the tests of a file, as one engine clock would.
let frame = 0;

/**
 * A fresh engine mounted on a canvas of 800x600 pixels with `manipulator` as its gizmos.
 * `wrap` runs renders and pointer events (React's `act` where a view listens).
 */
export function mountGizmoEngine(manipulator: ManipulatorPort, options: { wrap?: Wrap } = {}): TestEngine {
  current = freshEngine();
  wrap = options.wrap ?? direct;
  current.engine.mount(current.element);
  canvas().getBoundingClientRect = () => ({ left: 0, top: 0, width: 800, height: 600, right: 800, bottom: 600, x: 0, y: 0, toJSON: () => ({}) });
  current.engine.setManipulator(manipulator);
  return current;
}

/**
 * For drags that snap: the engine mounted with `manipulator`, the scene tab open (the
 * gizmos show), snapping on without the grid, and the test camera aimed.
 */
export function mountSnappingGizmoEngine(manipulator: ManipulatorPort): TestEngine {
  const t = mountGizmoEngine(manipulator);
  leftPanelStore.setState({ activeTab: 'scene', mode: 'expanded' });
  settingsStore.setState({ snapEnabled: true, gridSnapEnabled: false });
  aimTestCamera();
  return t;
}

/** Drops the engine of `mountSnappingGizmoEngine`, with snapping on again for what follows. */
export function unmountSnappingGizmoEngine(): void {
  settingsStore.setState({ snapEnabled: true });
  EditorEngine.resetInstance();
}

/** Looks at (0, 0.5, 0) from (3, 2.5, 4) and renders a frame. */
export function aimTestCamera(): void {
  const t = mounted();
  const camera = t.engine.cameras.perspective;
  t.engine.cameras.target.set(0, 0.5, 0);
  camera.position.set(3, 2.5, 4);
  camera.lookAt(0, 0.5, 0);
  render();
}

function mounted(): TestEngine {
  if (!current) throw new Error('mountGizmoEngine first');
  return current;
}

export function canvas(): HTMLCanvasElement {
  return mounted().renderers[0].domElement;
}

export function render(): void {
  frame += 16;
  const t = mounted();
  wrap(() => t.engine.renderFrame(frame));
}

/** Canvas pixels of a world point. */
export function pixelOf(p: Vector3): { x: number; y: number } {
  const camera = mounted().engine.getActiveCamera();
  camera.updateMatrixWorld();
  const v = p.clone().project(camera);
  return { x: ((v.x + 1) / 2) * 800, y: ((1 - v.y) / 2) * 600 };
}

/** A mouse event on the canvas; `mouseup` goes to the window, as a release off the canvas would. */
export function mouse(type: string, at: { x: number; y: number }, init: MouseEventInit = {}): void {
  const target = type === 'mouseup' ? window : canvas();
  wrap(() => {
    target.dispatchEvent(new MouseEvent(type, { clientX: at.x, clientY: at.y, bubbles: true, ...init }));
  });
}

/** The stored record of part `id`. */
export function recordOf(id: string): ObjectPlain {
  return objectStore.getState().objects.find((o) => o.id === id)!;
}

export function undoSteps(): number {
  return historyStore.getState().undoStack.length;
}
