import { describe, expect, it } from 'vitest';
import type { SlantCut } from '../model/types';
import {
  endAngles, mergeSlantCut, slantAngleAtPoint, slantAxesOf, slantCutChange, snapSlantAngle, typedSlantAngle, wheelSlantAngle,
} from './slantCutRules';

const tube = { x: 0.1, y: 0.1, z: 1 };
const deg = (r: number) => (r * 180) / Math.PI;

describe('end-cut values', () => {
  it('a typed 90 on a 0.1 x 1 part becomes the largest allowed angle, rounded toward zero', () => {
    const angle = typedSlantAngle(90, 0, 1)!;
    expect(slantCutChange(0, 'y', angle, tube, [])).toEqual({ end: 0, axis: 'y', angleDeg: 84.2 });
    expect(slantCutChange(1, 'xz', typedSlantAngle(90, -3, 1)!, tube, []).angleDeg).toBe(-84.2);
  });

  it('the opposite end limits the angle', () => {
    const cuts: SlantCut[] = [{ end: 1, axis: 'y', angleDeg: 80 }];
    expect(slantCutChange(0, 'y', 89, tube, cuts).angleDeg).toBe(76.9);
    expect(slantCutChange(0, 'y', -60, tube, cuts).angleDeg).toBe(-60);
  });

  it.each([
    [-3, 1, 1, -4], [-3, -1, 1, -2], [-0.5, -1, 1, 0], [0, 1, -1, -1], [0, 1, 1, 1], [2, 3, -1, 5], [0.5, -2, 1, 0],
  ])('wheel from %f by %i steps (side %i) gives %f', (from, steps, side, to) => {
    expect(wheelSlantAngle(from, steps, side as 1 | -1)).toBe(to);
  });

  it.each([[13, 15], [17.4, 15], [17.6, 17.6], [-31, -30], [1, 0], [44, 45]])('snap %f to %f', (a, b) => {
    expect(snapSlantAngle(a)).toBe(b);
  });

  it('one axis per end: a new axis replaces the old; 0 removes the cut', () => {
    const cuts: SlantCut[] = [{ end: 0, axis: 'xz', angleDeg: 10 }, { end: 1, axis: 'y', angleDeg: 5 }];
    const next = mergeSlantCut(cuts, { end: 0, axis: 'y', angleDeg: 20 });
    expect(next).toEqual([{ end: 0, axis: 'y', angleDeg: 20 }, { end: 1, axis: 'y', angleDeg: 5 }]);
    expect(endAngles(next, 0)).toEqual({ y: 20, xz: 0 });
    expect(mergeSlantCut(next, { end: 1, axis: 'y', angleDeg: 0 })).toEqual([{ end: 0, axis: 'y', angleDeg: 20 }]);
  });

  it('sheets and width ends have no elevation axis', () => {
    expect(slantAxesOf(0, 'circle')).toEqual(['y', 'xz']);
    expect(slantAxesOf(0, 'sheet')).toEqual(['y']);
    expect(slantAxesOf(2, 'rect')).toEqual(['y']);
  });
});

describe('angle at a drag point', () => {
  it.each([
    // end 0, plan: a point 0.05 inside at x = +0.05 lies on the +45 line from x = -0.05
    [0, 'y', { x: 0.05, y: 0, z: 0.45 }, 0, 1, deg(Math.atan2(0.05, 0.1))],
    [0, 'y', { x: 0, y: 0, z: 0.45 }, 0, -1, -45],
    [0, 'y', { x: -0.05, y: 0, z: 0.45 }, -10, -1, -deg(Math.atan2(0.05, 0.1))],
    [1, 'y', { x: 0, y: 0, z: -0.45 }, 20, 1, 45],
    [0, 'xz', { x: 0, y: 0, z: 0.45 }, 0, -1, -45],
    [0, 'xz', { x: 0, y: 0.05, z: 0.45 }, 0, -1, -deg(Math.atan2(0.05, 0.1))],
    [1, 'xz', { x: 0, y: 0.05, z: -0.45 }, 30, 1, deg(Math.atan2(0.05, 0.1))],
    [2, 'y', { x: 0.0, y: 0, z: 0.5 }, 0, 1, deg(Math.atan2(0.05, 1))],
    [0, 'y', { x: 0.0, y: 0, z: 0.6 }, 10, 1, 0],
  ] as const)('end %i axis %s at %j from %f side %i', (end, axis, p, current, side, expected) => {
    expect(slantAngleAtPoint(end, axis, p, tube, current, side)).toBeCloseTo(expected, 6);
  });
});
