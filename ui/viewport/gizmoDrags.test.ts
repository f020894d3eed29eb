// @vitest-environment happy-dom
// The real gizmos on the real engine, driven by synthetic pointer events.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Quaternion, Vector3 } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore } from '../model/objectStore';
import { Manipulator } from '../tools/Manipulator';
import { EditorEngine } from './EditorEngine';
import { dominantComponent } from './dragEdits';
import { addPart, type TestEngine } from './testEngine';
import { aimTestCamera, canvas, mountGizmoEngine, mouse, pixelOf, render, undoSteps } from './testGizmos';

let t: TestEngine;
let gizmo: Manipulator;

function positionOf(id: string) {
  return objectStore.getState().objects.find((o) => o.id === id)!.position;
}

function quaternionOf(id: string) {
  const q = objectStore.getState().objects.find((o) => o.id === id)!.quaternion;
  return new Quaternion(q.x, q.y, q.z, q.w);
}

beforeEach(() => {
  gizmo = new Manipulator();
  t = mountGizmoEngine(gizmo);
  leftPanelStore.setState({ activeTab: 'scene', mode: 'expanded' });
  aimTestCamera();
});

afterEach(() => {
  EditorEngine.resetInstance();
});

/** Selects a part in the move tool and returns where its +x arrow (slot "z") sits on screen. */
function selectForMove(id: string): { x: number; y: number } {
  editorStore.getState().setToolMode('move');
  t.engine.selectObject(id);
  render();
  const s = gizmo.move.group.scale.x;
  return pixelOf(gizmo.move.group.position.clone().add(new Vector3(0.25 * s, 0, 0)));
}

/** A lumber part pressed on its +x arrow, with a move snapper that only counts its calls. */
function grabArrowCountingSnaps(): { tip: { x: number; y: number }; snapCalls: () => number } {
  const tip = selectForMove(addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 }));
  let calls = 0;
  t.engine.drags.setMoveSnapper(() => {
    calls++;
    return false;
  });
  mouse('mousemove', tip, { buttons: 0 });
  mouse('mousedown', tip, { button: 0, buttons: 1 });
  return { tip, snapCalls: () => calls };
}

/** A lumber part selected in the rotate tool, and where its slot-1 quarter-turn cube (about y) sits on screen. */
function selectForRotate(): { id: string; cube: { x: number; y: number } } {
  const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
  editorStore.getState().setToolMode('rotate');
  t.engine.selectObject(id);
  render();
  const s = gizmo.rotation.group.scale.x;
  return { id, cube: pixelOf(gizmo.rotation.group.position.clone().add(new Vector3(0, 0.3375 * s, 0))) };
}

describe('gizmo drags on the engine', () => {
  it('dragging a move arrow moves the part in whole millimetres along x as one undo step', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    const tip = selectForMove(id);
    const before = undoSteps();
    mouse('mousemove', tip, { buttons: 0 });
    expect(gizmo.activeMoveHoveredAxis()).toBe('z');
    mouse('mousedown', tip, { button: 0, buttons: 1 });
    expect(gizmo.isDragging()).toBe(true);
    for (let i = 1; i <= 5; i++) mouse('mousemove', { x: tip.x + i * 8, y: tip.y }, { buttons: 1 });
    mouse('mouseup', { x: tip.x + 40, y: tip.y }, { button: 0 });
    const p = positionOf(id);
    expect(p.x).toBeGreaterThan(0.01);
    expect(Math.abs(p.x * 1000 - Math.round(p.x * 1000))).toBeLessThan(1e-6);
    expect(p.y).toBeCloseTo(0.5, 9);
    expect(p.z).toBeCloseTo(0, 9);
    expect(undoSteps()).toBe(before + 1);
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
    t.engine.performUndo();
    expect(positionOf(id).x).toBeCloseTo(0, 9);
    expect(t.engine.getMesh(id)!.position.x).toBeCloseTo(0, 9);
  });

  it('moving three selected parts is one undo step that restores all three', () => {
    const ids = [0, 1, 2].map((i) => addPart('lumber', { x: i * 0.3, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 }));
    editorStore.getState().setToolMode('move');
    editorStore.getState().selectObjects(ids);
    render();
    const s = gizmo.move.group.scale.x;
    const tip = pixelOf(gizmo.move.group.position.clone().add(new Vector3(0.25 * s, 0, 0)));
    const before = undoSteps();
    mouse('mousemove', tip, { buttons: 0 });
    mouse('mousedown', tip, { button: 0, buttons: 1 });
    mouse('mousemove', { x: tip.x + 30, y: tip.y }, { buttons: 1 });
    mouse('mouseup', { x: tip.x + 30, y: tip.y }, { button: 0 });
    const moved = positionOf(ids[0]).x;
    expect(moved).toBeGreaterThan(0);
    ids.forEach((id, i) => expect(positionOf(id).x).toBeCloseTo(i * 0.3 + moved, 9));
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    ids.forEach((id, i) => expect(positionOf(id).x).toBeCloseTo(i * 0.3, 9));
  });

  it('a quarter-turn cube turns the part 90° over eight frames as one undo step; the click keeps the selection', () => {
    const { id, cube } = selectForRotate();
    const before = undoSteps();
    mouse('mousemove', cube, { buttons: 0 });
    mouse('mousedown', cube, { button: 0, buttons: 1 });
    mouse('mouseup', cube, { button: 0 });
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
    for (let i = 0; i < 4; i++) render();
    expect(gizmo.isRotationAnimating()).toBe(true);
    for (let i = 0; i < 6; i++) render();
    expect(gizmo.isRotationAnimating()).toBe(false);
    const quarter = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), Math.PI / 2);
    expect(quaternionOf(id).angleTo(quarter)).toBeLessThan(1e-6);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(quaternionOf(id).angleTo(new Quaternion())).toBeLessThan(1e-6);
  });

  it.each([
    ['dropped', [false]],
    ['dropped and taken again', [false, true]],
  ])('a quarter turn whose selection is %s midway still turns the part the whole 90° as one undo step', (_name, changes) => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    editorStore.getState().setToolMode('rotate');
    t.engine.selectObject(id);
    render();
    const s = gizmo.rotation.group.scale.x;
    const cube = pixelOf(gizmo.rotation.group.position.clone().add(new Vector3(0, 0.3375 * s, 0)));
    const before = undoSteps();
    mouse('mousemove', cube, { buttons: 0 });
    mouse('mousedown', cube, { button: 0, buttons: 1 });
    mouse('mouseup', cube, { button: 0 });
    for (let i = 0; i < 4; i++) render();
    // a copy drops the selection, Ctrl+A takes it again, while the turn runs
    for (const selected of changes) {
      editorStore.getState().selectObjects(selected ? [id] : []);
      render();
    }
    for (let i = 0; i < 8; i++) render();
    expect(gizmo.isRotationAnimating()).toBe(false);
    const quarter = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), Math.PI / 2);
    expect(quaternionOf(id).angleTo(quarter)).toBeLessThan(1e-6);
    expect(t.engine.getMesh(id)!.quaternion.angleTo(quarter)).toBeLessThan(1e-6);
    expect(undoSteps()).toBe(before + 1);
  });

  it('dragging a rotation handle round the centre turns the part about y in whole degrees as one undo step', () => {
    const { id } = selectForRotate();
    const s = gizmo.rotation.group.scale.x;
    const centre = gizmo.rotation.group.position.clone();
    const handle = pixelOf(centre.clone().add(new Vector3(0.191 * s, 0, -0.191 * s)));
    const c = pixelOf(centre);
    const before = undoSteps();
    mouse('mousemove', handle, { buttons: 0 });
    expect(gizmo.activeRotationHoveredAxis()).toBe('y');
    mouse('mousedown', handle, { button: 0, buttons: 1 });
    expect(gizmo.isDragging()).toBe(true);
    // a quarter of the way round the screen centre, in small steps
    const r = Math.hypot(handle.x - c.x, handle.y - c.y);
    const a0 = Math.atan2(handle.y - c.y, handle.x - c.x);
    for (let i = 1; i <= 10; i++) {
      const a = a0 - (i / 10) * 0.35;
      mouse('mousemove', { x: c.x + Math.cos(a) * r, y: c.y + Math.sin(a) * r }, { buttons: 1, shiftKey: true });
    }
    mouse('mouseup', handle, { button: 0 });
    const q = quaternionOf(id);
    const deg = (2 * Math.acos(Math.min(1, Math.abs(q.w))) * 180) / Math.PI;
    expect(deg).toBeGreaterThan(5);
    expect(Math.abs(deg - Math.round(deg))).toBeLessThan(1e-6);
    expect(Math.abs(q.x) + Math.abs(q.z)).toBeLessThan(1e-9);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(quaternionOf(id).angleTo(new Quaternion())).toBeLessThan(1e-6);
  });

  it('a right press on a quarter-turn cube turns back by 90° and pauses the orbit until the release', () => {
    const { id, cube } = selectForRotate();
    mouse('mousemove', cube, { buttons: 0 });
    mouse('mousedown', cube, { button: 2, buttons: 2 });
    expect(t.engine.controls!.enabled).toBe(false);
    mouse('mouseup', cube, { button: 2 });
    expect(t.engine.controls!.enabled).toBe(true);
    for (let i = 0; i < 10; i++) render();
    const back = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), -Math.PI / 2);
    expect(quaternionOf(id).angleTo(back)).toBeLessThan(1e-6);
  });

  it('a location cube moves the handles to the end of a long part without a drag or a new selection', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 1 });
    selectForMove(id);
    expect(gizmo.cubes.visible).toBe(true);
    const end = pixelOf(new Vector3(0, 0.5, 0.5));
    mouse('mousemove', end, { buttons: 0 });
    mouse('mousedown', end, { button: 0, buttons: 1 });
    mouse('mouseup', end, { button: 0 });
    expect(editorStore.getState().maniLocate).toBe(2);
    expect(gizmo.move.group.position.z).toBeCloseTo(0.5, 6);
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
  });

  it('during a one-part move the location cubes go along with the part', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 1 });
    const tip = selectForMove(id);
    expect(gizmo.cubes.visible).toBe(true);
    mouse('mousemove', tip, { buttons: 0 });
    mouse('mousedown', tip, { button: 0, buttons: 1 });
    mouse('mousemove', { x: tip.x + 30, y: tip.y }, { buttons: 1 });
    const moved = t.engine.getMesh(id)!.position.x;
    expect(moved).toBeGreaterThan(0.005);
    expect(gizmo.cubes.group.position.x).toBeCloseTo(moved, 9);
    mouse('mouseup', { x: tip.x + 30, y: tip.y }, { button: 0 });
    expect(gizmo.cubes.visible).toBe(true);
    expect(gizmo.cubes.group.position.x).toBeCloseTo(positionOf(id).x, 9);
  });

  it('the paint tab, when expanded, takes the gizmos away; a caller can hide them too', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    selectForMove(id);
    expect(gizmo.move.visible).toBe(true);
    leftPanelStore.setState({ activeTab: 'paint', mode: 'expanded' });
    expect(gizmo.move.visible).toBe(false);
    leftPanelStore.setState({ activeTab: 'paint', mode: 'compact' });
    expect(gizmo.move.visible).toBe(true);
    t.engine.setManipulatorVisible(false);
    expect(gizmo.move.visible).toBe(false);
    t.engine.setManipulatorVisible(true);
    expect(gizmo.move.visible).toBe(true);
  });

  it('resetting the rotation of the selection is one undo step', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    objectStore.getState().commitObjectEdit(id, { quaternion: { x: 0, y: Math.SQRT1_2, z: 0, w: Math.SQRT1_2 } });
    t.engine.selectObject(id);
    const before = undoSteps();
    t.engine.resetRotationOfSelection();
    expect(quaternionOf(id).angleTo(new Quaternion())).toBeLessThan(1e-9);
    expect(undoSteps()).toBe(before + 1);
  });

  it('double clicks frame the selection only with the left button and off the handles', () => {
    const id = addPart('lumber', { x: 1, y: 0.5, z: 0 });
    const tip = selectForMove(id);
    let framed = 0;
    t.engine.focusOnSelection = () => {
      framed++;
    };
    canvas().dispatchEvent(new MouseEvent('dblclick', { button: 2, clientX: 10, clientY: 10, bubbles: true }));
    expect(framed).toBe(0);
    mouse('mousemove', tip, { buttons: 0 });
    canvas().dispatchEvent(new MouseEvent('dblclick', { button: 0, clientX: tip.x, clientY: tip.y, bubbles: true }));
    expect(framed).toBe(0);
    mouse('mousemove', { x: 10, y: 10 }, { buttons: 0 });
    canvas().dispatchEvent(new MouseEvent('dblclick', { button: 0, clientX: 10, clientY: 10, bubbles: true }));
    expect(framed).toBe(1);
  });

  it('a press commits a pending wheel edit first', () => {
    let commits = 0;
    t.engine.setWheelEditCommitter(() => commits++);
    mouse('mousedown', { x: 100, y: 100 }, { button: 0, buttons: 1 });
    mouse('mouseup', { x: 100, y: 100 }, { button: 0 });
    expect(commits).toBe(1);
  });

  it.each([
    [true, false, true],
    [true, true, false],
    [false, true, true],
    [false, false, false],
  ])('snapping on %s with Shift %s: the move snaps %s', (snapOn, shift, snaps) => {
    settingsStore.setState({ snapEnabled: snapOn });
    const { tip, snapCalls } = grabArrowCountingSnaps();
    mouse('mousemove', { x: tip.x + 20, y: tip.y }, { buttons: 1, shiftKey: shift });
    expect(snapCalls() > 0).toBe(snaps);
    mouse('mouseup', { x: tip.x + 20, y: tip.y }, { button: 0 });
    settingsStore.setState({ snapEnabled: true });
  });

  it('releasing Shift during a move brings the snap back at once', () => {
    settingsStore.setState({ snapEnabled: true });
    const { tip, snapCalls } = grabArrowCountingSnaps();
    mouse('mousemove', { x: tip.x + 20, y: tip.y }, { buttons: 1, shiftKey: true });
    expect(snapCalls()).toBe(0);
    window.dispatchEvent(new KeyboardEvent('keyup', { key: 'Shift', code: 'ShiftLeft' }));
    expect(snapCalls()).toBe(1);
    mouse('mouseup', { x: tip.x + 20, y: tip.y }, { button: 0 });
  });
});

describe('where the gizmos sit', () => {
  it.each([
    { length: 0.2, locate: 2 as const, turned: false, expected: [0, 0.5, 0] },
    { length: 1, locate: 0 as const, turned: false, expected: [0, 0.5, -0.5] },
    { length: 1, locate: 2 as const, turned: false, expected: [0, 0.5, 0.5] },
    { length: 1, locate: 2 as const, turned: true, expected: [0.5, 0.5, 0] },
    { length: 0.3, locate: 0 as const, turned: false, expected: [0, 0.5, -0.15] },
  ])('a $length m part at tool position $locate (turned $turned) puts the anchor at $expected', ({ length, locate, turned, expected }) => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: length });
    if (turned) objectStore.getState().commitObjectEdit(id, { quaternion: { x: 0, y: Math.SQRT1_2, z: 0, w: Math.SQRT1_2 } });
    editorStore.getState().setToolMode('move');
    t.engine.selectObject(id);
    editorStore.getState().setManiLocate(locate);
    t.engine.refreshManipulatorPosition();
    const at = gizmo.move.group.position;
    expect([at.x, at.y, at.z].map((v) => Math.round(v * 1e6) / 1e6 + 0)).toEqual(expected);
  });

  it('in local space with several parts the gizmos sit on the primary and turn with it', () => {
    const a = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    const b = addPart('lumber', { x: 1, y: 0.5, z: 0 });
    objectStore.getState().commitObjectEdit(b, { quaternion: { x: 0, y: Math.SQRT1_2, z: 0, w: Math.SQRT1_2 } });
    editorStore.getState().setToolMode('move');
    editorStore.getState().setCoordSpace('local');
    editorStore.getState().selectObjects([a, b]);
    editorStore.getState().setPrimarySelection(b);
    t.engine.refreshManipulatorPosition();
    expect(gizmo.move.group.position.x).toBeCloseTo(1);
    expect(gizmo.move.group.quaternion.angleTo(new Quaternion(0, Math.SQRT1_2, 0, Math.SQRT1_2))).toBeLessThan(1e-6);
    editorStore.getState().setCoordSpace('world');
    t.engine.refreshManipulatorPosition();
    expect(gizmo.move.group.position.x).toBeCloseTo(t.engine.computeSelectionCenter([a, b]).x);
    expect(gizmo.move.group.quaternion.angleTo(new Quaternion())).toBeLessThan(1e-6);
  });
});

describe('the balloon value of a move', () => {
  it.each([
    [1, -2, 0, -2],
    [2, 2, 1, 2],
    [0, 1, 1, 1],
    [0, 0, -3, -3],
  ])('(%s, %s, %s) shows %s', (x, y, z, value) => {
    expect(dominantComponent(new Vector3(x, y, z))).toBe(value);
  });
});
