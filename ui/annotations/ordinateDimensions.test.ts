import { Quaternion, Vector3 } from 'three';
import { describe, expect, it } from 'vitest';
import {
  chooseOrdinateAxis,
  computeOrdinateQuaternion,
  nextOrdinateTextLevel,
  ordinateDistance,
  ordinateOffsetDirection,
} from './ordinateDimensions';

type V = [number, number, number];
const r = (v: Vector3): V => v.toArray().map((n) => Math.round(n * 1e6) / 1e6 + 0) as V;
const O = { x: 0, y: 0, z: 0 };
const P = (x: number, y: number, z: number) => ({ x, y, z });

describe('ordinate axis choice', () => {
  it.each<[string, V, V[] | null, V]>([
    ['world x towards the point', [0.3, 0.05, 0.01], null, [1, 0, 0]],
    ['world x, signed', [-0.3, 0.05, 0.01], null, [-1, 0, 0]],
    ['world y', [0.1, -0.5, 0.2], null, [0, -1, 0]],
    ['world z', [0.1, 0.05, 0.2], null, [0, 0, 1]],
    ['the object axes (turned 45 degrees about y)', [0.3, 0, 0.28], [[Math.SQRT1_2, 0, -Math.SQRT1_2], [0, 1, 0], [Math.SQRT1_2, 0, Math.SQRT1_2]], [Math.SQRT1_2, 0, Math.SQRT1_2]],
  ])('%s', (_name, point, axes, expected) => {
    const axis = chooseOrdinateAxis(O, P(...point), axes && axes.map((a) => new Vector3(...a)));
    expect(r(axis!)).toEqual(r(new Vector3(...expected)));
  });

  it('no axis for a point on the origin', () => {
    expect(chooseOrdinateAxis(O, P(0.00005, 0, 0), null)).toBeNull();
  });

  it.each<[string, V, V, V]>([
    ['the part of the direction across the axis', [0.3, 0.1, 0], [1, 0, 0], [0, 1, 0]],
    ['along the axis: world up made perpendicular', [0.3, 0, 0], [1, 0, 0], [0, 1, 0]],
    ['vertical axis: world x', [0, 0.4, 0], [0, 1, 0], [1, 0, 0]],
  ])('offset direction: %s', (_name, point, axis, expected) => {
    expect(r(ordinateOffsetDirection(O, P(...point), new Vector3(...axis)))).toEqual(expected);
  });

  it('distance is signed along the axis', () => {
    expect(ordinateDistance(O, P(0.12, 0.3, 0), new Vector3(1, 0, 0))).toBeCloseTo(0.12);
    expect(ordinateDistance(O, P(-0.12, 0.3, 0), new Vector3(1, 0, 0))).toBeCloseTo(-0.12);
  });
});

describe('ordinate text levels', () => {
  // points at 100, 120 and 300 mm: 120 is closer than 30 mm to 100 and alternates; 300 resets
  it('alternate for close neighbours and reset otherwise', () => {
    const levels: number[] = [];
    let previous: { distance: number; level: number } | null = null;
    for (const d of [0.1, 0.12, 0.14, 0.3, 0.329, 0.36]) {
      const level = nextOrdinateTextLevel(previous, d);
      levels.push(level);
      previous = { distance: d, level };
    }
    expect(levels).toEqual([0, 1, 0, 0, 1, 0]);
  });
});

describe('computeOrdinateQuaternion', () => {
  it.each<[string, V, V]>([
    ['along +x, offset up', [0.3, 0, 0], [0, 1, 0]],
    ['along -x, offset up', [-0.3, 0, 0], [0, 1, 0]],
    ['along +x, offset towards -z', [0.3, 0, 0], [0, 0, -1]],
    ['along -z, offset towards +x', [0, 0, -0.2], [1, 0, 0]],
    ['down, offset towards +z', [0, -0.5, 0], [0, 0, 1]],
  ])('%s: local z from start to end, local x along the offset', (_name, end, offset) => {
    const q = computeOrdinateQuaternion(O, P(...end), new Vector3(...offset));
    const turn = new Quaternion(q.x, q.y, q.z, q.w);
    expect(r(new Vector3(0, 0, 1).applyQuaternion(turn))).toEqual(r(new Vector3(...end).normalize()));
    expect(r(new Vector3(1, 0, 0).applyQuaternion(turn))).toEqual(offset);
  });
});
