// @vitest-environment happy-dom
// Snapping of gizmo drags on the real engine: the engine's snapper, its dots and Shift.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Vector2, Vector3, type Object3D } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { objectStore } from '../model/objectStore';
import { Manipulator } from '../tools/Manipulator';
import { SNAP_DOT_RENDER_ORDER } from '../tools/SnapRenderer';
import { PointerDelta } from '../tools/gizmoMath';
import { addPart, type TestEngine } from './testEngine';
import { mountSnappingGizmoEngine, mouse, pixelOf, render, unmountSnappingGizmoEngine } from './testGizmos';

let t: TestEngine;
let gizmo: Manipulator;

function positionOf(id: string) {
  return objectStore.getState().objects.find((o) => o.id === id)!.position;
}

function snapDots(): Object3D | undefined {
  return t.engine.scene.children.find((c) => c.renderOrder === SNAP_DOT_RENDER_ORDER);
}

beforeEach(() => {
  gizmo = new Manipulator();
  t = mountSnappingGizmoEngine(gizmo);
});

afterEach(unmountSnappingGizmoEngine);

/**
 * Drags part `id` by its +x arrow so that, unsnapped, it would move by `dx`
 * metres; returns the dots' visibility just before the release.
 */
function dragArrowBy(id: string, dx: number, init: MouseEventInit = {}): boolean {
  editorStore.getState().setToolMode('move');
  t.engine.selectObject(id);
  render();
  const s = gizmo.move.group.scale.x;
  const tipWorld = gizmo.move.group.position.clone().add(new Vector3(0.25 * s, 0, 0));
  const tip = pixelOf(tipWorld);
  // the arrow reads pointer motion by its own measure: find the pixels that make dx
  const along = pixelOf(tipWorld.clone().add(new Vector3(0.1, 0, 0)));
  const dir = new Vector2(along.x - tip.x, along.y - tip.y).normalize();
  const ndc = (p: { x: number; y: number }) => new Vector2((p.x / 800) * 2 - 1, 1 - (p.y / 600) * 2);
  const perPixel = new PointerDelta().along(
    ndc(tip),
    ndc({ x: tip.x + dir.x, y: tip.y + dir.y }),
    t.engine.getActiveCamera(),
    gizmo.move.group.position,
    new Vector3(1, 0, 0),
  );
  const end = { x: tip.x + (dir.x * dx) / perPixel, y: tip.y + (dir.y * dx) / perPixel };
  mouse('mousemove', tip, { buttons: 0 });
  mouse('mousedown', tip, { button: 0, buttons: 1 });
  for (let i = 1; i <= 4; i++) {
    const f = i / 4;
    mouse('mousemove', { x: tip.x + (end.x - tip.x) * f, y: tip.y + (end.y - tip.y) * f }, { buttons: 1, ...init });
  }
  const shown = snapDots()?.visible ?? false;
  mouse('mouseup', end, { button: 0 });
  return shown;
}

describe('move snapping on the engine', () => {
  it('an arrow drag that ends near another part ends with the faces meeting, as one undo step', () => {
    const a = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    addPart('lumber', { x: 0.2, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    const before = historyStore.getState().undoStack.length;
    const shown = dragArrowBy(a, 0.093);
    expect(shown).toBe(true);
    expect(positionOf(a).x).toBeCloseTo(0.1, 9);
    expect(positionOf(a).y).toBeCloseTo(0.5, 9);
    expect(positionOf(a).z).toBeCloseTo(0, 9);
    expect(t.engine.getMesh(a)!.position.x).toBeCloseTo(0.1, 9);
    expect(snapDots()?.visible).toBe(false);
    expect(historyStore.getState().undoStack.length).toBe(before + 1);
    t.engine.performUndo();
    expect(positionOf(a).x).toBeCloseTo(0, 9);
  });

  it.each([
    { snapEnabled: true, shiftKey: true, snaps: false },
    { snapEnabled: false, shiftKey: false, snaps: false },
    { snapEnabled: false, shiftKey: true, snaps: true },
  ])('Shift inverts the snap preference (%o)', ({ snapEnabled, shiftKey, snaps }) => {
    settingsStore.setState({ snapEnabled });
    const a = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    addPart('lumber', { x: 0.2, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    const shown = dragArrowBy(a, 0.093, { shiftKey });
    expect(shown).toBe(snaps);
    const x = positionOf(a).x;
    if (snaps) expect(x).toBeCloseTo(0.1, 9);
    else expect(Math.abs(x - 0.093)).toBeLessThan(0.0025);
  });

  it('a far drag does not snap and shows no dots', () => {
    const a = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    addPart('lumber', { x: 0.5, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    expect(dragArrowBy(a, 0.093)).toBe(false);
    expect(Math.abs(positionOf(a).x - 0.093)).toBeLessThan(0.0025);
  });

  it('the dots live while the view is mounted', () => {
    expect(snapDots()).toBeDefined();
    t.engine.unmount();
    expect(snapDots()).toBeUndefined();
    t.engine.mount(t.element);
    expect(snapDots()).toBeDefined();
  });
});
