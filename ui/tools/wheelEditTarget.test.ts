import { describe, expect, it } from 'vitest';
import { wheelEditTargetFor, wheelHandleKeyOf, type EngineWheelSide, type ManipulatorWheelSide } from './wheelEditTarget';

function manipulator(mode: string, hovered: Partial<Record<'move' | 'rotate' | 'resize' | 'protractor' | 'cone', unknown>>): ManipulatorWheelSide & { steps: number[] } {
  const m = {
    steps: [] as number[],
    mode: () => mode,
    isDragging: () => false,
    hoveredMoveAxis: () => (hovered.move as number | undefined) ?? null,
    hoveredRotationAxis: () => (hovered.rotate as number | undefined) ?? null,
    hoveredResizeDirection: () => (hovered.resize as 'xPlus' | undefined) ?? null,
    isProtractorAngleHovered: () => hovered.protractor === true,
    hoveredEdgeCone: () => (hovered.cone as string | undefined) ?? null,
    applyWheelAdjustment: (steps: number) => {
      m.steps.push(steps);
      return true;
    },
  };
  return m;
}

describe('which handle takes the wheel', () => {
  it.each([
    ['move', { move: 0 }, 'move:0'],
    ['move', { move: -1 }, null],
    ['move', { rotate: 1 }, null],
    ['rotate', { rotate: 2 }, 'rotate:2'],
    ['rotate', { move: 2 }, null],
    ['scale', { resize: 'xPlus' }, 'scale:xPlus'],
    ['scale', { resize: 'xPlus', protractor: true }, 'scale:protractor'],
    ['edge', { cone: 'a' }, 'edge:a'],
    ['edge', { move: 0 }, null],
    ['paint', { move: 0 }, null],
  ] as const)('%s with %j: %s', (mode, hovered, key) => {
    expect(wheelHandleKeyOf(manipulator(mode, hovered))).toBe(key);
  });
});

describe('a wheel step through the manipulator', () => {
  it('runs between the start states, like a drag', () => {
    const calls: string[] = [];
    const engine: EngineWheelSide = {
      hasGizmos: () => true,
      captureDragStartStates: () => calls.push('capture'),
      clearDragStartStates: () => calls.push('clear'),
      writeSelectionToStore: () => calls.push('write'),
      showWheelBalloon: (opened, total) => calls.push(`balloon ${opened} ${total}`),
    };
    const m = manipulator('move', { move: 1 });
    const target = wheelEditTargetFor(m, engine);
    expect(target.canTakeWheel()).toBe(true);
    expect(target.applyWheelStep(-1)).toBe(true);
    target.writeWheelStepToStore();
    target.showWheelBalloon('move:1', true, -0.0005);
    expect(m.steps).toEqual([-1]);
    expect(calls).toEqual(['capture', 'clear', 'write', 'balloon true -0.0005']);
  });
});
