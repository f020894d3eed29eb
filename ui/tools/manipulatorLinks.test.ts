// @vitest-environment happy-dom
// The value balloon and the wheel on the real engine and gizmos: hover opens the balloon,
// typing edits the selection, a wheel series is one undo step.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act } from 'react';
import { Quaternion, Vector3 } from 'three';
import '../foundation/testUtils';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore } from '../model/objectStore';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, type TestEngine } from '../viewport/testEngine';
import { aimTestCamera, canvas, mountGizmoEngine, mouse, pixelOf, render, undoSteps } from '../viewport/testGizmos';
import { WHEEL_HISTORY_COMMIT_MS } from '../viewport/wheelEdits';
import { linkManipulatorBalloon, type BalloonLink } from './balloonLink';
import { Manipulator } from './Manipulator';
import { linkManipulatorWheel } from './wheelLink';
import { linkEdgeTools, type EdgeToolLink } from './edgeToolLink';
import type { EdgeCut, ObjectPlain } from '../model/types';

let t: TestEngine;
let gizmo: Manipulator;
let link: BalloonLink;
let unlinkWheel: () => void;
let edges: EdgeToolLink;

function keyDown(key: string, target: EventTarget = window): void {
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
  });
}

function field(): HTMLInputElement | null {
  return t.element.querySelector('.manipulator-balloon-input');
}

function typeInField(text: string): void {
  act(() => {
    const el = field()!;
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(el, text);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

const positionOf = (id: string) => objectStore.getState().objects.find((o) => o.id === id)!.position;
const quaternionOf = (id: string) => {
  const q = objectStore.getState().objects.find((o) => o.id === id)!.quaternion;
  return new Quaternion(q.x, q.y, q.z, q.w);
};
const sizeOf = (id: string) => objectStore.getState().objects.find((o) => o.id === id)!.size;

beforeEach(() => {
  settingsStore.getState().setLengthUnit('metric');
  gizmo = new Manipulator();
  t = mountGizmoEngine(gizmo, { wrap: (run) => act(run) });
  act(() => {
    link = linkManipulatorBalloon(t.engine, gizmo);
  });
  unlinkWheel = linkManipulatorWheel(t.engine, gizmo, link.controller);
  edges = linkEdgeTools(t.engine, gizmo);
  leftPanelStore.setState({ activeTab: 'scene', mode: 'expanded' });
  aimTestCamera();
});

afterEach(() => {
  edges.dispose();
  unlinkWheel();
  act(() => link.dispose());
  EditorEngine.resetInstance();
});

/** Selects the part in the move tool and hovers its +x arrow (slot "z"). */
function hoverMoveArrow(id: string): void {
  editorStore.getState().setToolMode('move');
  t.engine.selectObject(id);
  render();
  const s = gizmo.move.group.scale.x;
  mouse('mousemove', pixelOf(gizmo.move.group.position.clone().add(new Vector3(0.25 * s, 0, 0))), { buttons: 0 });
}

describe('the value balloon on the engine', () => {
  it('opens on a hovered arrow; typing "+10" moves the part 10 mm along it in one undo step', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    hoverMoveArrow(id);
    expect(link.balloon.isVisible).toBe(true);
    expect(link.controller.currentInput).toEqual({ kind: 'move', axis: 2 });
    const before = undoSteps();
    keyDown('+');
    expect(link.balloon.isExpanded).toBe(true);
    typeInField('+10');
    keyDown('Enter', field()!);
    const p = positionOf(id);
    expect(p.x).toBeCloseTo(0.01, 9);
    expect(p.y).toBeCloseTo(0.5, 9);
    expect(p.z).toBeCloseTo(0, 9);
    expect(t.engine.getMesh(id)!.position.x).toBeCloseTo(0.01, 9);
    expect(gizmo.move.group.position.x).toBeCloseTo(0.01, 9);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(positionOf(id).x).toBeCloseTo(0, 9);
    expect(sizeOf(id).x).toBeCloseTo(0.1, 9);
  });

  it('follows its handle every frame and closes when the pointer leaves the handles', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    hoverMoveArrow(id);
    const first = { ...link.balloon.getState().point };
    t.engine.cameras.perspective.position.set(4, 2.5, 3);
    t.engine.cameras.perspective.lookAt(0, 0.5, 0);
    render();
    expect(link.balloon.getState().point).not.toEqual(first);
    mouse('mousemove', { x: 5, y: 5 }, { buttons: 0 });
    expect(link.balloon.isVisible).toBe(false);
  });

  it('a typed character with no balloon showing is not taken', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    editorStore.getState().setToolMode('move');
    t.engine.selectObject(id);
    render();
    expect(gizmo.beginInputWithChar('5', false)).toBe(false);
  });
});

function wheel(deltaY: number): WheelEvent {
  const event = new WheelEvent('wheel', { deltaY, bubbles: true, cancelable: true });
  act(() => {
    canvas().dispatchEvent(event);
  });
  return event;
}

describe('wheel edits on the engine', () => {
  it('a wheel series on a move arrow writes every step into the store and is one undo step', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    hoverMoveArrow(id);
    const before = undoSteps();
    for (let i = 1; i <= 3; i++) {
      expect(wheel(-100).defaultPrevented).toBe(true);
      expect(positionOf(id).x).toBeCloseTo(i * 0.0005, 9);
      expect(t.engine.wheelSeriesPending).toBe(true);
    }
    expect(link.balloon.isVisible).toBe(true);
    expect(link.balloon.getState().context?.currentValue).toBeCloseTo(0.0015, 9);
    wheel(100);
    expect(positionOf(id).x).toBeCloseTo(0.001, 9);
    act(() => t.clock.run(WHEEL_HISTORY_COMMIT_MS + 100, 50));
    expect(t.engine.wheelSeriesPending).toBe(false);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(positionOf(id).x).toBeCloseTo(0, 9);
    expect(t.engine.getMesh(id)!.position.x).toBeCloseTo(0, 9);
  });

  it('wheel turns on a ring play through the quarter-turn queue without cutting the series', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 }, { x: 0.1, y: 0.05, z: 0.2 });
    editorStore.getState().setToolMode('rotate');
    t.engine.selectObject(id);
    render();
    gizmo.rotation.hoveredFreeAxis = 'y';
    const before = undoSteps();
    for (let i = 0; i < 4; i++) {
      wheel(-100);
      render();
    }
    const turned = quaternionOf(id).angleTo(new Quaternion()) * (180 / Math.PI);
    expect(turned).toBeCloseTo(2, 6);
    expect(t.engine.wheelSeriesPending).toBe(true);
    act(() => t.clock.run(WHEEL_HISTORY_COMMIT_MS + 100, 50));
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(quaternionOf(id).angleTo(new Quaternion())).toBeCloseTo(0, 9);
  });
});

describe('edge tools on the engine', () => {
  const size = { x: 0.3, y: 0.045, z: 1.2 };
  const cutsOf = (id: string) => (objectStore.getState().objects.find((o) => o.id === id)!.toPlain() as { edgeCuts?: EdgeCut[] }).edgeCuts ?? [];

  function boardInEdgeMode(): string {
    // centred at the origin: the part's own frame is the world's
    const id = addPart('board', { x: 0, y: 0, z: 0 }, size);
    const camera = t.engine.cameras.perspective;
    t.engine.cameras.target.set(0.15, 0.0225, 0);
    camera.position.set(0.15 + 1.5, 0.0225 + 1.5, 0);
    camera.lookAt(0.15, 0.0225, 0);
    editorStore.getState().setToolMode('edge');
    t.engine.selectObject(id);
    render();
    return id;
  }

  it('a press near a board edge selects it; a cone drag then chamfers the edge in one undo step', () => {
    const id = boardInEdgeMode();
    expect(edges.set.activeKind()).toBe('box');
    mouse('mousedown', pixelOf(new Vector3(0.147, 0.0225, 0)), { button: 0, buttons: 1 });
    mouse('mouseup', pixelOf(new Vector3(0.147, 0.0225, 0)), { button: 0 });
    expect(edges.set.box.selectedEdge()).toBe(8);
    render();
    const before = undoSteps();
    const press = pixelOf(new Vector3(0.15, 0.0225 + 0.04, 0));
    mouse('mousemove', press, { buttons: 0 });
    mouse('mousedown', press, { button: 0, buttons: 1 });
    expect(edges.set.isDragging()).toBe(true);
    for (const dy of [5, 10, 15]) {
      act(() => {
        window.dispatchEvent(new MouseEvent('mousemove', { clientX: press.x, clientY: press.y + dy, buttons: 1 }));
      });
    }
    mouse('mouseup', { x: press.x, y: press.y + 15 }, { button: 0 });
    expect(edges.set.isDragging()).toBe(false);
    expect(undoSteps()).toBe(before + 1);
    const cut = cutsOf(id)[0];
    expect(cut.edgeIndex).toBe(8);
    expect(cut.faceADist).toBeGreaterThan(0.004);
    t.engine.performUndo();
    expect(cutsOf(id)).toEqual([]);
  });

  it('wheel steps on a hovered cone cut the edge; undo right after takes back the whole series', () => {
    const id = boardInEdgeMode();
    edges.set.box.selectEdgeByIndex(8);
    render();
    const cone = pixelOf(new Vector3(0.15, 0.0225 + 0.04, 0));
    mouse('mousemove', cone, { buttons: 0 });
    const before = undoSteps();
    for (let i = 0; i < 3; i++) expect(wheel(-100).defaultPrevented).toBe(true);
    expect(cutsOf(id)[0]?.edgeIndex).toBe(8);
    t.engine.performUndo();
    expect(cutsOf(id)).toEqual([]);
    expect(undoSteps()).toBe(before);
  });

  it.each([
    ['cylinder', 'rim', 0.05, 0],
    ['cylinder', 'rim', -0.05, 1],
  ] as const)('a press on a %s picks the %s on the pressed side (z %s)', (type, kind, z, index) => {
    const id = addPart(type, { x: 0, y: 0, z: 0 }, { x: 0.1, y: 0.1, z: 0.3 });
    const camera = t.engine.cameras.perspective;
    t.engine.cameras.target.set(0, 0, 0);
    camera.position.set(0, 1.5, 1.5);
    camera.lookAt(0, 0, 0);
    editorStore.getState().setToolMode('edge');
    t.engine.selectObject(id);
    render();
    expect(edges.set.activeKind()).toBe(kind);
    const at = pixelOf(new Vector3(0, 0.05, z));
    mouse('mousedown', at, { button: 0, buttons: 1 });
    mouse('mouseup', at, { button: 0 });
    expect(edges.set.rim.selectedRim()).toBe(index);
  });

  function press(at: Vector3, init: MouseEventInit = {}): void {
    const px = pixelOf(at);
    mouse('mousedown', px, { button: 0, buttons: 1, ...init });
    mouse('mouseup', px, { button: 0, ...init });
  }

  it('Shift+press on another board adds its edge as a remote edge; a cone drag cuts both in one undo step', () => {
    const id = boardInEdgeMode();
    const other = addPart('board', { x: 0.6, y: 0, z: 0 }, size);
    render();
    press(new Vector3(0.147, 0.0225, 0));
    expect(edges.set.box.selectedEdge()).toBe(8);
    press(new Vector3(0.747, 0.0225, 0), { shiftKey: true });
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
    expect(edges.set.box.remoteSelections()).toEqual([{ objectId: other, indices: [8] }]);
    render();
    const before = undoSteps();
    const cone = pixelOf(new Vector3(0.15, 0.0225 + 0.04, 0));
    mouse('mousemove', cone, { buttons: 0 });
    mouse('mousedown', cone, { button: 0, buttons: 1 });
    expect(edges.set.isDragging()).toBe(true);
    for (const dy of [5, 10, 15]) {
      act(() => {
        window.dispatchEvent(new MouseEvent('mousemove', { clientX: cone.x, clientY: cone.y + dy, buttons: 1 }));
      });
    }
    mouse('mouseup', { x: cone.x, y: cone.y + 15 }, { button: 0 });
    expect(undoSteps()).toBe(before + 1);
    const own = cutsOf(id);
    expect(own.map((c) => c.edgeIndex)).toEqual([8]);
    expect(own[0].faceADist).toBeGreaterThan(0.004);
    expect(cutsOf(other)).toEqual(own);
    t.engine.performUndo();
    expect(cutsOf(id)).toEqual([]);
    expect(cutsOf(other)).toEqual([]);
  });

  it.each([
    ['Ctrl', { ctrlKey: true }],
    ['Cmd', { metaKey: true }],
  ] as const)('%s+press on a face of the board selects all 12 edges; a plain face press its 4', (_name, keys) => {
    boardInEdgeMode();
    press(new Vector3(0.05, 0.0225, 0.3), keys);
    expect(edges.set.box.selectedEdges().sort((a, b) => a - b)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);
    press(new Vector3(0.05, 0.0225, 0.3));
    expect(edges.set.box.selectedEdges()).toHaveLength(4);
  });

  it('Shift+press on a face of another board adds its 4 edges; a press on the floor drops them', () => {
    boardInEdgeMode();
    const other = addPart('board', { x: 0.6, y: 0, z: 0 }, size);
    render();
    press(new Vector3(0.6, 0.0225, 0.3), { shiftKey: true });
    const remote = edges.set.box.remoteSelections();
    expect(remote.map((r) => r.objectId)).toEqual([other]);
    expect(remote[0].indices).toHaveLength(4);
    press(new Vector3(0.3, 0, 0.9));
    expect(edges.set.box.remoteSelections()).toEqual([]);
  });

  it('the tube end under the pointer shows as hovered unless another part covers it', () => {
    const id = objectStore.getState().addFromStandard({ id: 's', name: 'S', targetType: 'tube', size: { x: 0.05, y: 0.05, z: 0.6 } }, 'set', { x: 0, y: 0, z: 0 })!;
    objectStore.getState().commitObjectEdit(id, { position: { x: 0, y: 0, z: 0 }, size: { x: 0.05, y: 0.05, z: 0.6 } });
    const camera = t.engine.cameras.perspective;
    t.engine.cameras.target.set(0, 0, 0);
    camera.position.set(0, 0.4, -1.5);
    camera.lookAt(0, 0, 0);
    editorStore.getState().setToolMode('edge');
    t.engine.selectObject(id);
    render();
    expect(edges.set.activeKind()).toBe('slant');
    const end = pixelOf(new Vector3(0, 0, -0.3));
    mouse('mousemove', end, { buttons: 0 });
    expect(edges.set.slant.hoveredEnd()).toBe(1);
    addPart('board', { x: 0, y: 0, z: -0.5 }, { x: 0.4, y: 0.4, z: 0.02 });
    render();
    mouse('mousemove', end, { buttons: 0 });
    expect(edges.set.slant.hoveredEnd()).toBeNull();
  });

  it('leaving the edge mode takes the tool away', () => {
    boardInEdgeMode();
    expect(edges.set.activeTool()).not.toBeNull();
    editorStore.getState().setToolMode('move');
    render();
    expect(edges.set.activeTool()).toBeNull();
  });
});

describe('the resize and protractor handles, joined to the balloon and the wheel', () => {
  /** Selects the part(s) in the scale tool and hovers the primary's +x resize handle. */
  function hoverWidthHandle(primary: string, others: string[] = []): void {
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(primary);
    if (others.length > 0) editorStore.getState().selectObjects([primary, ...others]);
    render();
    const p = positionOf(primary);
    const s = gizmo.resize.group.scale.x;
    mouse('mousemove', pixelOf(new Vector3(p.x + sizeOf(primary).x / 2 + 0.1 * s, p.y, p.z)), { buttons: 0 });
  }

  function typeIntoBalloon(text: string): void {
    keyDown(text[0]);
    typeInField(text);
    keyDown('Enter', field()!);
  }

  it('typing a width into the resize balloon is one undo step', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    hoverWidthHandle(id);
    expect(link.controller.currentInput).toEqual({ kind: 'resize', resizeDir: 'xPlus' });
    expect(link.balloon.isVisible).toBe(true);
    const before = undoSteps();
    typeIntoBalloon('+50');
    expect(sizeOf(id).x).toBeCloseTo(0.45, 9);
    expect(positionOf(id).x).toBeCloseTo(0.025, 9);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(sizeOf(id).x).toBeCloseTo(0.4, 9);
    expect(positionOf(id).x).toBeCloseTo(0, 9);
  });

  /** A merged object made of one board, standing beside the others. */
  function addMerged(): string {
    const source = addPart('board', { x: 0, y: 0.5, z: -0.6 }, { x: 0.2, y: 0.02, z: 0.2 });
    const plains = objectStore.getState().objects.map((o) => o.toPlain());
    const board = plains.find((p) => p.id === source)!;
    const merged = { ...board, id: 'merged-1', type: 'merged', operation: 'union', originalModels: [board], baseMaterialIndex: 0, mergedGeometry: {} } as unknown as ObjectPlain;
    objectStore.getState().restoreSnapshot([...plains.filter((p) => p.id !== source), merged], []);
    return merged.id;
  }

  it.each(['comment', 'merged'] as const)('a typed resize grows a board facing the same way, never a %s in the selection', (type) => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    const board = addPart('board', { x: 0, y: 0.5, z: 0.5 }, { x: 0.3, y: 0.02, z: 0.3 });
    const other = type === 'merged' ? addMerged() : addPart(type, { x: 0, y: 0.5, z: -0.6 }, { x: 0.2, y: 0.02, z: 0.2 });
    const kept = { size: { ...sizeOf(other) }, position: { ...positionOf(other) } };
    hoverWidthHandle(id, [board, other]);
    expect(link.controller.currentInput).toEqual({ kind: 'resize', resizeDir: 'xPlus' });
    typeIntoBalloon('+50');
    expect(sizeOf(id).x).toBeCloseTo(0.45, 9);
    expect(sizeOf(board).x).toBeCloseTo(0.35, 9);
    expect(sizeOf(other)).toEqual(kept.size);
    expect(positionOf(other)).toEqual(kept.position);
  });

  it('a wheel series on a resize handle writes each step into the store and is one undo step', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.02, z: 0.3 });
    hoverWidthHandle(id);
    const before = undoSteps();
    for (let i = 1; i <= 3; i++) {
      expect(wheel(-100).defaultPrevented).toBe(true);
      expect(sizeOf(id).x).toBeCloseTo(0.4 + i * 0.0005, 9);
      expect(t.engine.getMesh(id)!.position.x).toBeCloseTo((i * 0.0005) / 2, 9);
    }
    expect(link.balloon.isVisible).toBe(true);
    act(() => t.clock.run(WHEEL_HISTORY_COMMIT_MS + 100, 50));
    expect(t.engine.wheelSeriesPending).toBe(false);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(sizeOf(id).x).toBeCloseTo(0.4, 9);
    expect(positionOf(id).x).toBeCloseTo(0, 9);
  });

  it.each([
    [2, -100, 2.1],
    [358, 100, 357.9],
    [358.95, -100, 359],
    [1.05, 100, 1],
  ])('a wheel step on the protractor handle at %s° keeps the angle within 1..359°', (start, deltaY, expected) => {
    const id = addPart('protractor', { x: 0, y: 0.5, z: 0 }, { x: 0.3, y: 0.001, z: 0.3 });
    objectStore.getState().commitObjectEdit(id, { angle: start });
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(id);
    render();
    expect(gizmo.protractor.group.visible).toBe(true);
    mouse('mousemove', pixelOf(gizmo.protractor.handleWorldPosition()), { buttons: 0 });
    expect(link.controller.currentInput).toEqual({ kind: 'protractor-angle' });
    wheel(deltaY);
    act(() => t.clock.run(WHEEL_HISTORY_COMMIT_MS + 100, 50));
    const angle = (objectStore.getState().objects.find((o) => o.id === id) as unknown as { angle: number }).angle;
    expect(angle).toBeCloseTo(expected, 9);
    expect(gizmo.protractor.angle).toBeCloseTo(expected, 9);
  });
});
