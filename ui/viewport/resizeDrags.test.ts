// @vitest-environment happy-dom
// The scale tool's resize handles on the real engine: a drag is one undo step,
// snaps the face to a part near it, keeps a picture's ratio and grows the other
// selected parts that face the same way.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Vector2, Vector3 } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import { Manipulator } from '../tools/Manipulator';
import { dragAlongAxis } from '../tools/resizeSteps';
import { addPart, type TestEngine } from './testEngine';
import { mountSnappingGizmoEngine, mouse, pixelOf, recordOf as record, render, undoSteps, unmountSnappingGizmoEngine } from './testGizmos';

let t: TestEngine;
let gizmo: Manipulator;

beforeEach(() => {
  gizmo = new Manipulator();
  t = mountSnappingGizmoEngine(gizmo);
});

afterEach(unmountSnappingGizmoEngine);

/** Drags the +x resize handle of the primary so that, unsnapped, its width grows by about dx. */
function dragWidthBy(primary: string, dx: number, init: MouseEventInit = {}, release = true): { x: number; y: number } {
  render();
  const r = record(primary);
  const s = gizmo.resize.group.scale.x;
  const handleWorld = new Vector3(r.position.x + r.size.x / 2 + 0.1 * s, r.position.y, r.position.z);
  const at = pixelOf(handleWorld);
  const along = pixelOf(handleWorld.clone().add(new Vector3(0.1, 0, 0)));
  const dir = new Vector2(along.x - at.x, along.y - at.y).normalize();
  const ndc = (p: { x: number; y: number }) => new Vector2((p.x / 800) * 2 - 1, 1 - (p.y / 600) * 2);
  const perPixel = dragAlongAxis(ndc(at), ndc({ x: at.x + dir.x, y: at.y + dir.y }), t.engine.getActiveCamera(), new Vector3(1, 0, 0), new Vector3(r.position.x, r.position.y, r.position.z));
  const end = { x: at.x + (dir.x * dx) / perPixel, y: at.y + (dir.y * dx) / perPixel };
  mouse('mousemove', at, { buttons: 0 });
  expect(gizmo.hoveredResizeDirection()).toBe('xPlus');
  mouse('mousedown', at, { button: 0, buttons: 1 });
  expect(gizmo.isDragging()).toBe(true);
  for (let i = 1; i <= 4; i++) mouse('mousemove', { x: at.x + ((end.x - at.x) * i) / 4, y: at.y + ((end.y - at.y) * i) / 4 }, { buttons: 1, ...init });
  if (release) mouse('mouseup', end, { button: 0 });
  return end;
}

describe('length drags are told to their observers', () => {
  it('once at the first length step, at every step, and at the end; width steps are not told', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(id);
    const calls: string[] = [];
    const remove = t.engine.drags.addLengthResizeObserver({
      begin: (ids) => calls.push(`begin ${ids.join()}`),
      update: (ids) => calls.push(`update ${ids.join()}`),
      end: (ids) => calls.push(`end ${ids.join()}`),
    });
    t.engine.drags.beginDrag();
    t.engine.drags.handleManipulatorResize(new Vector3(0.5, 0.02, 0.3), new Vector3(0.05, 0.5, 0), 'xPlus');
    t.engine.drags.handleManipulatorResize(new Vector3(0.5, 0.02, 0.4), new Vector3(0.05, 0.5, 0.05), 'zPlus');
    t.engine.drags.handleManipulatorResize(new Vector3(0.5, 0.02, 0.5), new Vector3(0.05, 0.5, 0.1), 'zPlus');
    t.engine.drags.finishDrag();
    expect(calls).toEqual([`begin ${id}`, `update ${id}`, `update ${id}`, `end ${id}`]);
    remove();
    t.engine.drags.beginDrag();
    t.engine.drags.handleManipulatorResize(new Vector3(0.5, 0.02, 0.6), new Vector3(0.05, 0.5, 0.15), 'zPlus');
    t.engine.drags.finishDrag();
    expect(calls).toHaveLength(4);
  });
});

describe('resize handles in the scale tool', () => {
  it('show on the selected part only in the scale tool', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    editorStore.getState().setToolMode('move');
    t.engine.selectObject(id);
    expect(gizmo.resize.group.visible).toBe(false);
    editorStore.getState().setToolMode('scale');
    t.engine.updateTransformMode();
    expect(gizmo.resize.group.visible).toBe(true);
  });

  it('dragging the width handle grows the part on that side as one undo step', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(id);
    const before = undoSteps();
    dragWidthBy(id, 0.1);
    const r = record(id);
    expect(Math.abs(r.size.x - 0.5)).toBeLessThan(0.01);
    // the opposite face stays
    expect(r.position.x - r.size.x / 2).toBeCloseTo(-0.2, 9);
    expect(r.size.z).toBeCloseTo(0.3, 9);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(record(id).size.x).toBeCloseTo(0.4, 9);
    expect(record(id).position.x).toBeCloseTo(0, 9);
  });

  it.each([
    { snapEnabled: true, meets: true },
    { snapEnabled: false, meets: false },
  ])('a face dragged near another part meets its face when snapping is on (%o)', ({ snapEnabled, meets }) => {
    settingsStore.setState({ snapEnabled });
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    addPart('board', { x: 0.5, y: 0.5, z: 0 }, { x: 0.2, y: 0.02, z: 0.3 });
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(id);
    dragWidthBy(id, 0.185);
    const right = record(id).position.x + record(id).size.x / 2;
    if (meets) expect(right).toBeCloseTo(0.4, 9);
    else expect(Math.abs(right - 0.4)).toBeGreaterThan(0.005);
  });

  it('Shift held during a resize drops the snap; releasing it brings the snap back at once', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    addPart('board', { x: 0.5, y: 0.5, z: 0 }, { x: 0.2, y: 0.02, z: 0.3 });
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(id);
    const end = dragWidthBy(id, 0.185, { shiftKey: true }, false);
    const right = () => record(id).position.x + record(id).size.x / 2;
    expect(Math.abs(right() - 0.4)).toBeGreaterThan(0.005);
    window.dispatchEvent(new KeyboardEvent('keyup', { key: 'Shift', code: 'ShiftLeft' }));
    expect(right()).toBeCloseTo(0.4, 9);
    const before = undoSteps();
    mouse('mouseup', end, { button: 0 });
    expect(right()).toBeCloseTo(0.4, 9);
    expect(undoSteps()).toBe(before + 1);
  });

  it('a second selected board facing the same way grows by as much', () => {
    const a = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    const b = addPart('board', { x: 0, y: 0.5, z: 0.5 }, { x: 0.3, y: 0.02, z: 0.3 });
    editorStore.getState().setToolMode('scale');
    editorStore.getState().selectObjects([a, b]);
    editorStore.getState().setPrimarySelection(a);
    const before = undoSteps();
    dragWidthBy(a, 0.1);
    const grown = record(a).size.x - 0.4;
    expect(grown).toBeGreaterThan(0.05);
    expect(record(b).size.x).toBeCloseTo(0.3 + grown, 9);
    expect(record(b).position.x - record(b).size.x / 2).toBeCloseTo(-0.15, 9);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(record(b).size.x).toBeCloseTo(0.3, 9);
  });

  it('a picture with a fixed ratio keeps it', () => {
    const id = objectStore.getState().addPicture(
      { imageBase64: 'AAAA', imageMimeType: 'image/png', aspectRatio: 2 },
      { position: { x: 0, y: 0.5, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 }, size: { x: 0.4, y: 0, z: 0.2 } },
    );
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(id);
    dragWidthBy(id, 0.1);
    const r = record(id);
    expect(r.size.x).toBeGreaterThan(0.45);
    expect(r.size.z).toBeCloseTo(r.size.x / 2, 9);
    expect(r.position.z).toBeCloseTo(0, 9);
  });
});

describe('the protractor angle handle', () => {
  it('shows in the scale tool and sets the angle by a drag round the arc, as one undo step', () => {
    const id = addPart('protractor', { x: 0, y: 0.5, z: 0 }, { x: 0.3, y: 0.001, z: 0.3 });
    objectStore.getState().commitObjectEdit(id, { angle: 45 });
    // seen from straight above, angles on screen are the protractor's own
    const camera = t.engine.cameras.perspective;
    camera.position.set(0, 2.5, 0.0001);
    camera.lookAt(0, 0.5, 0);
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(id);
    render();
    camera.position.set(0, 2.5, 0.0001);
    camera.lookAt(0, 0.5, 0);
    expect(gizmo.protractor.group.visible).toBe(true);
    expect(gizmo.protractor.angle).toBe(45);
    const r = 0.15 * 1.1;
    const onArc = (deg: number) => {
      const a = (deg * Math.PI) / 180;
      return new Vector3(r * Math.cos(a), 0.5, r * Math.sin(a));
    };
    const tangent = new Vector3(-Math.SQRT1_2, 0, Math.SQRT1_2);
    const at = pixelOf(onArc(45).add(tangent.multiplyScalar(0.05)));
    const before = undoSteps();
    mouse('mousemove', at, { buttons: 0 });
    expect(gizmo.isAnyHandleHovered()).toBe(true);
    mouse('mousedown', at, { button: 0, buttons: 1 });
    expect(gizmo.isDragging()).toBe(true);
    for (const deg of [60, 75, 90]) mouse('mousemove', pixelOf(onArc(deg)), { buttons: 1 });
    mouse('mouseup', pixelOf(onArc(90)), { button: 0 });
    const angle = (record(id) as unknown as { angle: number }).angle;
    expect(angle).toBeGreaterThan(65);
    expect(angle).toBeLessThan(100);
    expect(Number.isInteger(angle)).toBe(true);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect((record(id) as unknown as { angle: number }).angle).toBe(45);
  });

  it('does not show for other parts or in other tools', () => {
    const id = addPart('protractor', { x: 0, y: 0.5, z: 0 }, { x: 0.3, y: 0.001, z: 0.3 });
    editorStore.getState().setToolMode('move');
    t.engine.selectObject(id);
    expect(gizmo.protractor.group.visible).toBe(false);
    const board = addPart('board', { x: 1, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(board);
    expect(gizmo.protractor.group.visible).toBe(false);
  });
});
