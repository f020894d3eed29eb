// @vitest-environment happy-dom
// The value balloon and the wheel on the real engine and gizmos: hover opens the balloon,
// typing edits the selection, a wheel series is one undo step.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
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
import { boxFaceEdgeIndices } from '../geometry/halfSpaceSolid';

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
  edges = linkEdgeTools(t.engine, gizmo);
  unlinkWheel = linkManipulatorWheel(t.engine, gizmo, link.controller, edges.set);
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

  /** Board in the edge mode with edge 8 selected and the pointer on its cone B. */
  function hoverConeB(): string {
    const id = boardInEdgeMode();
    edges.set.box.selectEdgeByIndex(8);
    render();
    mouse('mousemove', pixelOf(new Vector3(0.15, 0.0225 + 0.04, 0)), { buttons: 0 });
    return id;
  }

  it('wheel steps on a hovered cone run in the engine\'s wheel series; undo right after takes back the whole series', () => {
    const id = hoverConeB();
    const before = undoSteps();
    for (let i = 1; i <= 3; i++) {
      expect(wheel(-100).defaultPrevented).toBe(true);
      expect(cutsOf(id)[0]?.faceBDist).toBeCloseTo(i * 0.0005, 9);
      expect(t.engine.wheelSeriesPending).toBe(true);
    }
    t.engine.performUndo();
    expect(cutsOf(id)).toEqual([]);
    expect(undoSteps()).toBe(before);
  });

  it.each([
    ['the pause on the engine clock', () => act(() => t.clock.run(WHEEL_HISTORY_COMMIT_MS + 100, 50))],
    ['a press', () => mouse('mousedown', { x: 5, y: 5 }, { button: 0, buttons: 1 })],
  ])('a cone wheel series ends at %s as one undo step', (_name, end) => {
    const id = hoverConeB();
    const before = undoSteps();
    wheel(-100);
    wheel(-100);
    end();
    expect(t.engine.wheelSeriesPending).toBe(false);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(cutsOf(id)).toEqual([]);
  });

  it('a value typed during a cone wheel series ends the series first: two undo steps', () => {
    const id = hoverConeB();
    const before = undoSteps();
    wheel(-100);
    wheel(-100);
    expect(edges.set.openValueField('A')).toBe(true);
    edges.set.commitValueField('5');
    expect(t.engine.wheelSeriesPending).toBe(false);
    expect(cutsOf(id)[0].faceADist).toBeCloseTo(0.005, 9);
    expect(undoSteps()).toBe(before + 2);
    t.engine.performUndo();
    expect(cutsOf(id)[0].faceBDist).toBeCloseTo(0.001, 9);
  });

  it('a wheel step off the cones zooms: no cut, no undo step', () => {
    const id = hoverConeB();
    mouse('mousemove', { x: 5, y: 5 }, { buttons: 0 });
    const before = undoSteps();
    wheel(-100);
    expect(t.engine.wheelSeriesPending).toBe(false);
    expect(cutsOf(id)).toEqual([]);
    expect(undoSteps()).toBe(before);
  });

  /** A 0.05 x 0.05 x 0.6 tube along z at x. */
  function addTube(x: number): string {
    const id = objectStore.getState().addFromStandard({ id: 's', name: 'S', targetType: 'tube', size: { x: 0.05, y: 0.05, z: 0.6 } }, 'set', { x, y: 0, z: 0 })!;
    objectStore.getState().commitObjectEdit(id, { position: { x, y: 0, z: 0 }, size: { x: 0.05, y: 0.05, z: 0.6 } });
    return id;
  }

  /** The edge tool on part `id`, seen from `from` towards the origin. */
  function edgeModeOn(id: string, from: Vector3): void {
    const camera = t.engine.cameras.perspective;
    t.engine.cameras.target.set(0, 0, 0);
    camera.position.copy(from);
    camera.lookAt(0, 0, 0);
    editorStore.getState().setToolMode('edge');
    t.engine.selectObject(id);
    render();
  }

  it.each([
    ['cylinder', 'rim', 0.05, 0],
    ['cylinder', 'rim', -0.05, 1],
  ] as const)('a press on a %s picks the %s on the pressed side (z %s)', (type, kind, z, index) => {
    edgeModeOn(addPart(type, { x: 0, y: 0, z: 0 }, { x: 0.1, y: 0.1, z: 0.3 }), new Vector3(0, 1.5, 1.5));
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
    edgeModeOn(addTube(0), new Vector3(0, 0.4, -1.5));
    expect(edges.set.activeKind()).toBe('slant');
    const end = pixelOf(new Vector3(0, 0, -0.3));
    mouse('mousemove', end, { buttons: 0 });
    expect(edges.set.slant.hoveredEnd()).toBe(1);
    addPart('board', { x: 0, y: 0, z: -0.5 }, { x: 0.4, y: 0.4, z: 0.02 });
    render();
    mouse('mousemove', end, { buttons: 0 });
    expect(edges.set.slant.hoveredEnd()).toBeNull();
  });

  it('a press on another board\'s edge selects that board and the edge in the same press', () => {
    boardInEdgeMode();
    const other = addPart('board', { x: 0.6, y: 0, z: 0 }, size);
    render();
    press(new Vector3(0.747, 0.0225, 0));
    expect(editorStore.getState().selectedObjectIds).toEqual([other]);
    expect(edges.set.box.selectedEdges()).toEqual([8]);
  });

  it.each([
    ['8 px (about 14 mm) onto the top face picks the edge', -8, [8]],
    ['8 px off the board picks the edge', 8, [8]],
    ['40 px onto the top face picks the face\'s four edges', -40, [...boxFaceEdgeIndices(2)].sort((a, b) => a - b)],
  ])('a press %s', (_name, dy, expected) => {
    boardInEdgeMode();
    // 10 mm is about 5.6 px at the edge here
    const edge = pixelOf(new Vector3(0.15, 0.0225, 0));
    mouse('mousedown', { x: edge.x, y: edge.y + dy }, { button: 0, buttons: 1 });
    mouse('mouseup', { x: edge.x, y: edge.y + dy }, { button: 0 });
    expect([...edges.set.box.selectedEdges()].sort((a, b) => a - b)).toEqual(expected);
  });

  it('Shift+press on a locked board adds no remote edge', () => {
    boardInEdgeMode();
    const other = addPart('board', { x: 0.6, y: 0, z: 0 }, size);
    objectStore.getState().commitObjectEdit(other, { locked: true });
    render();
    press(new Vector3(0.747, 0.0225, 0), { shiftKey: true });
    press(new Vector3(0.6, 0.0225, 0.3), { shiftKey: true });
    expect(edges.set.box.remoteSelections()).toEqual([]);
  });

  it('a press on the end of another tube selects the tube and that end in the same press', () => {
    const board = addPart('board', { x: 0.4, y: 0, z: 0 }, { x: 0.1, y: 0.02, z: 0.3 });
    const tube = addTube(0);
    edgeModeOn(board, new Vector3(0, 0.4, -1.5));
    expect(edges.set.activeKind()).toBe('box');
    press(new Vector3(0, 0, -0.3));
    expect(editorStore.getState().selectedObjectIds).toEqual([tube]);
    expect(edges.set.activeKind()).toBe('slant');
    expect(edges.set.slant.selectedEnd()).toBe(1);
  });

  it('hovering a face of another board shows its four edges; the end of another tube lights up', () => {
    boardInEdgeMode();
    addPart('board', { x: 0.6, y: 0, z: 0 }, size);
    const tube = addTube(0.3);
    render();
    const shown = vi.spyOn(t.engine, 'showHoverSegments');
    mouse('mousemove', pixelOf(new Vector3(0.6, 0.0225, 0.3)), { buttons: 0 });
    expect(shown).toHaveBeenCalledTimes(1);
    expect(shown.mock.calls[0][0]).toHaveLength(4);
    expect(edges.overlay.key).toBeNull();
    mouse('mousemove', pixelOf(new Vector3(0.3, 0, 0.3)), { buttons: 0 });
    expect(edges.overlay.key).toBe(`${tube}:0`);
    expect(edges.overlay.mesh.visible).toBe(true);
    mouse('mousemove', { x: 5, y: 5 }, { buttons: 0 });
    expect(edges.overlay.key).toBeNull();
  });

  /** Presses at one world point and releases at another, moving in between. */
  function frame(from: Vector3, to: Vector3, init: MouseEventInit = {}): void {
    const a = pixelOf(from);
    const b = pixelOf(to);
    mouse('mousedown', a, { button: 0, buttons: 1, ...init });
    mouse('mousemove', b, { buttons: 1, ...init });
    // released over the canvas, as a frame must be to select
    act(() => {
      canvas().dispatchEvent(new MouseEvent('mouseup', { clientX: b.x, clientY: b.y, button: 0, bubbles: true, ...init }));
    });
  }

  it('a frame across the far ends of two boards picks the primary\'s edges there and the other\'s as remote edges', () => {
    const id = boardInEdgeMode();
    const other = addPart('board', { x: 0.6, y: 0, z: 0 }, size);
    render();
    const preview = vi.spyOn(t.engine, 'showHoverSegments');
    // across both boards' -z ends, from the floor beyond them
    frame(new Vector3(-0.1, 0, -0.65), new Vector3(0.8, 0, -0.55));
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
    const own = edges.set.box.selectedEdges();
    // the frame showed what it would take while it was drawn
    expect(preview.mock.calls.at(-1)![0]).toHaveLength(own.length + edges.set.box.remoteSelections()[0].indices.length);
    expect(own.length).toBeGreaterThan(0);
    const remote = edges.set.box.remoteSelections();
    expect(remote.map((r) => r.objectId)).toEqual([other]);
    expect(remote[0].indices.length).toBeGreaterThan(0);
    // the frame touches only the boards' -z ends: none of the +z end's edges is taken
    for (const i of boxFaceEdgeIndices(4)) {
      expect(own).not.toContain(i);
      expect(remote[0].indices).not.toContain(i);
    }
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

  /** A protractor at `start`° selected in the scale tool with the pointer on its angle handle. */
  function hoverProtractorHandle(start: number): string {
    const id = addPart('protractor', { x: 0, y: 0.5, z: 0 }, { x: 0.3, y: 0.001, z: 0.3 });
    objectStore.getState().commitObjectEdit(id, { angle: start });
    editorStore.getState().setToolMode('scale');
    t.engine.selectObject(id);
    render();
    expect(gizmo.protractor.group.visible).toBe(true);
    mouse('mousemove', pixelOf(gizmo.protractor.handleWorldPosition()), { buttons: 0 });
    expect(link.controller.currentInput).toEqual({ kind: 'protractor-angle' });
    return id;
  }

  const angleOf = (id: string) => (objectStore.getState().objects.find((o) => o.id === id) as unknown as { angle: number }).angle;

  it.each([
    [2, -100, 2.1],
    [358, 100, 357.9],
    [358.95, -100, 359],
    [1.05, 100, 1],
  ])('a wheel step on the protractor handle at %s° keeps the angle within 1..359°', (start, deltaY, expected) => {
    const id = hoverProtractorHandle(start);
    wheel(deltaY);
    act(() => t.clock.run(WHEEL_HISTORY_COMMIT_MS + 100, 50));
    expect(angleOf(id)).toBeCloseTo(expected, 9);
    expect(gizmo.protractor.angle).toBeCloseTo(expected, 9);
  });

  it.each([
    ['up past 359°', 358.8, -100, [358.9, 359, 359, 359]],
    ['down past 1°', 1.2, 100, [1.1, 1, 1, 1]],
    ['well inside the range', 90, -100, [90.1, 90.2, 90.3, 90.4]],
  ])('a wheel series on the protractor handle %s writes every step and is one undo step', (_name, start, deltaY, angles) => {
    const id = hoverProtractorHandle(start);
    const before = undoSteps();
    for (const expected of angles) {
      wheel(deltaY);
      expect(angleOf(id)).toBeCloseTo(expected, 9);
    }
    expect(link.balloon.getState().context?.currentValue).toBeCloseTo(angles.at(-1)!, 9);
    act(() => t.clock.run(WHEEL_HISTORY_COMMIT_MS + 100, 50));
    expect(t.engine.wheelSeriesPending).toBe(false);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(angleOf(id)).toBeCloseTo(start, 9);
  });

  it.each([
    ['+10', 45, 55],
    ['120', 45, 120],
    ['-50', 45, 1],
    ['400', 45, 359],
    ['10*3', 45, 30],
  ])('typing "%s" into the protractor balloon at %s° sets %s° in one undo step', (text, start, expected) => {
    const id = hoverProtractorHandle(start);
    const before = undoSteps();
    typeIntoBalloon(text);
    expect(angleOf(id)).toBeCloseTo(expected, 9);
    expect(gizmo.protractor.angle).toBeCloseTo(expected, 9);
    expect(undoSteps()).toBe(before + 1);
    t.engine.performUndo();
    expect(angleOf(id)).toBeCloseTo(start, 9);
  });
});
