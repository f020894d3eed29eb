// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act } from 'react';
import { Vector3 } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import '../foundation/testUtils';
import { BalloonController, balloonContextFor, computeBalloonScreenPos, type BalloonAnchor, type BalloonGizmos, type BalloonValues } from './balloonController';
import type { BalloonInput } from './balloonIncrements';
import { ManipulatorBalloon } from './ManipulatorBalloon';

/** Canvas pixels of a world point: x to the right, y up the screen, 100 px per metre. */
const project = (p: Vector3) => ({ x: 400 + p.x * 100, y: 300 - p.y * 100 });

class Gizmos implements BalloonGizmos {
  tool = 'move';
  dragging = false;
  active: BalloonInput | null = null;
  hovered: BalloonInput | null = null;
  anchors = new Map<string, BalloonAnchor>();
  toolMode() {
    return this.tool;
  }
  isDragging() {
    return this.dragging;
  }
  activeInput() {
    return this.active;
  }
  hoveredInput() {
    return this.hovered;
  }
  private anchorOf(input: BalloonInput | null) {
    return input ? (this.anchors.get(JSON.stringify(input)) ?? { pos: new Vector3(1, 0, 0), basePos: new Vector3() }) : null;
  }
  activeAnchor() {
    return this.anchorOf(this.active);
  }
  hoverAnchor() {
    return this.anchorOf(this.hovered);
  }
  persistentAnchor(input: BalloonInput) {
    return this.anchorOf(input);
  }
}

const values: BalloonValues = {
  hasSelectedMesh: () => true,
  protractorAngle: () => 45,
  primarySize: () => new Vector3(0.6, 0.018, 1.5),
  maxSize: () => ({ z: 1.82 }),
};

let gizmos: Gizmos;
let balloon: ManipulatorBalloon;
let applied: [BalloonInput, number][];
let controller: BalloonController;
let parent: HTMLElement;

beforeEach(() => {
  settingsStore.getState().setLengthUnit('metric');
  parent = document.createElement('div');
  document.body.appendChild(parent);
  balloon = new ManipulatorBalloon();
  act(() => balloon.attach(parent));
  gizmos = new Gizmos();
  applied = [];
  controller = new BalloonController({ gizmos, values, balloon, project, applyIncrement: (input, amount) => applied.push([input, amount]) });
});

afterEach(() => {
  act(() => balloon.dispose());
  parent.remove();
});

describe('balloon placement', () => {
  it.each([
    [{ pos: new Vector3(1, 0, 0), basePos: new Vector3() }, 32, { x: 532, y: 300 }],
    [{ pos: new Vector3(0, 1, 0), basePos: new Vector3() }, 10, { x: 400, y: 190 }],
    [{ pos: new Vector3(1, 0, 0) }, 32, { x: 500, y: 300 }],
    [{ pos: new Vector3(1, 0, 0), basePos: new Vector3(1, 0, 0.5) }, 32, { x: 500, y: 300 }],
  ])('%j pushed by %s px sits at %j', (anchor, offset, expected) => {
    const at = computeBalloonScreenPos(anchor, offset, project)!;
    expect(at.x).toBeCloseTo(expected.x, 9);
    expect(at.y).toBeCloseTo(expected.y, 9);
  });
});

describe('balloon contexts', () => {
  it.each([
    [{ kind: 'move', axis: 0 }, { unit: 'length', currentValue: 0, stepSize: 0.0005 }],
    [{ kind: 'plane-move', plane: 2 }, { unit: 'length', currentValue: 0, stepSize: 0.0005 }],
    [{ kind: 'rotate', axis: 1 }, { unit: '°', currentValue: 0, stepSize: 5 }],
    [{ kind: 'protractor-angle' }, { unit: '°', currentValue: 45, stepSize: 0.1, min: 1, max: 359 }],
    [{ kind: 'resize', resizeDir: 'xMinus' }, { unit: 'length', currentValue: 0.6, stepSize: 0.0005, min: 0.001, max: undefined }],
    [{ kind: 'resize', resizeDir: 'zPlus' }, { unit: 'length', currentValue: 1.5, stepSize: 0.0005, min: 0.001, max: 1.82 }],
  ] as [BalloonInput, object][])('%j', (input, expected) => {
    const context = balloonContextFor(input, values, () => {});
    expect(context).toMatchObject(expected);
  });

  it('hands lengths on in millimetres and angles in degrees', () => {
    const got: number[] = [];
    balloonContextFor({ kind: 'move', axis: 0 }, values, (a) => got.push(a))!.onApplyDelta(0.005);
    balloonContextFor({ kind: 'rotate', axis: 0 }, values, (a) => got.push(a))!.onApplyDelta(15);
    expect(got[0]).toBeCloseTo(5, 9);
    expect(got[1]).toBe(15);
  });

  it('uses imperial steps of 1/32 inch', () => {
    settingsStore.getState().setLengthUnit('imperial');
    expect(balloonContextFor({ kind: 'move', axis: 0 }, values, () => {})!.stepSize).toBeCloseTo(0.0254 / 32, 12);
  });
});

describe('the balloon follows the handles', () => {
  it('opens for a drag as persistent, and a typed value goes to the increment', () => {
    gizmos.dragging = true;
    gizmos.active = { kind: 'resize', resizeDir: 'zPlus' };
    act(() => {
      controller.begin();
    });
    expect(balloon.isVisible).toBe(true);
    expect(balloon.isPersistent).toBe(true);
    expect(balloon.getState().point).toEqual({ x: 532, y: 300 });
    balloon.getState().context!.onApplyDelta(0.01);
    expect(applied).toEqual([[{ kind: 'resize', resizeDir: 'zPlus' }, 10]]);
  });

  it('moves the hover balloon to another arrow and starts it afresh', () => {
    gizmos.hovered = { kind: 'move', axis: 0 };
    gizmos.anchors.set(JSON.stringify({ kind: 'move', axis: 2 }), { pos: new Vector3(0, 1, 0), basePos: new Vector3() });
    act(() => controller.updateHover(10, 10));
    expect(balloon.isPersistent).toBe(false);
    expect(controller.currentInput).toEqual({ kind: 'move', axis: 0 });
    act(() => balloon.updateValue(0.003));
    gizmos.hovered = { kind: 'move', axis: 2 };
    act(() => controller.updateHover(10, 10));
    expect(controller.currentInput).toEqual({ kind: 'move', axis: 2 });
    expect(balloon.getState().context!.currentValue).toBe(0);
    expect(balloon.getState().point).toEqual({ x: 400, y: 190 });
  });

  it('closes a hover balloon when the pointer leaves the handles, unless it is over the balloon', () => {
    gizmos.hovered = { kind: 'rotate', axis: 1 };
    act(() => controller.updateHover(10, 10));
    gizmos.hovered = null;
    balloon.hitTestScreen = () => true;
    act(() => controller.updateHover(400, 300));
    expect(balloon.isVisible).toBe(true);
    balloon.hitTestScreen = () => false;
    act(() => controller.updateHover(10, 10));
    expect(balloon.isVisible).toBe(false);
    expect(controller.currentInput).toBeNull();
  });

  it('keeps a persistent balloon when nothing is hovered, and is still during a drag or while typing', () => {
    gizmos.active = { kind: 'move', axis: 1 };
    act(() => {
      controller.begin();
    });
    gizmos.active = null;
    act(() => controller.updateHover(0, 0));
    expect(balloon.isVisible).toBe(true);
    gizmos.hovered = { kind: 'move', axis: 0 };
    act(() => balloon.expand());
    act(() => controller.updateHover(0, 0));
    expect(controller.currentInput).toEqual({ kind: 'move', axis: 1 });
  });

  it('closes a hover balloon in the edge tool', () => {
    gizmos.hovered = { kind: 'move', axis: 0 };
    act(() => controller.updateHover(0, 0));
    gizmos.tool = 'edge';
    act(() => controller.updateHover(0, 0));
    expect(balloon.isVisible).toBe(false);
  });

  it('opens again for a newly hovered handle on refresh', () => {
    gizmos.active = { kind: 'move', axis: 1 };
    act(() => {
      controller.begin();
    });
    gizmos.active = null;
    gizmos.hovered = { kind: 'move', axis: 2 };
    expect(controller.shouldRebuildForHover()).toBe(true);
    act(() => controller.refreshScreenPos());
    expect(controller.currentInput).toEqual({ kind: 'move', axis: 2 });
  });
});

describe('the wheel balloon', () => {
  it('opens for the hovered arrow and shows the series total', () => {
    gizmos.hovered = { kind: 'move', axis: 0 };
    act(() => controller.showForWheel(true, 0.0005));
    expect(balloon.isVisible).toBe(true);
    expect(balloon.isPersistent).toBe(true);
    act(() => controller.showForWheel(false, 0.005));
    expect(balloon.getState().context!.currentValue).toBeCloseTo(0.005, 12);
  });

  it('shows the new size of the hovered face, or the protractor angle', () => {
    gizmos.tool = 'scale';
    gizmos.hovered = { kind: 'resize', resizeDir: 'zMinus' };
    act(() => controller.showForWheel(true, null));
    expect(balloon.getState().context!.currentValue).toBe(1.5);
    gizmos.hovered = { kind: 'protractor-angle' };
    act(() => controller.showForWheel(true, null));
    expect(balloon.getState().context).toMatchObject({ unit: '°', currentValue: 45 });
  });
});
