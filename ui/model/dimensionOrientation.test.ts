import { Quaternion, Vector3 } from 'three';
import { describe, expect, it } from 'vitest';
import { dimensionQuaternionFromPoints } from './dimensionOrientation';

type V = [number, number, number];

function axes(d: V): { z: V; x: V } {
  const q = dimensionQuaternionFromPoints({ x: 0, y: 0, z: 0 }, { x: d[0], y: d[1], z: d[2] });
  const turn = new Quaternion(q.x, q.y, q.z, q.w);
  const round = (v: Vector3): V => v.applyQuaternion(turn).toArray().map((n) => Math.round(n * 1000) / 1000 + 0) as V;
  return { z: round(new Vector3(0, 0, 1)), x: round(new Vector3(1, 0, 0)) };
}

const r = Math.round(Math.SQRT1_2 * 1000) / 1000;
const t = Math.round((1 / Math.sqrt(3)) * 1000) / 1000;

describe('dimensionQuaternionFromPoints', () => {
  // local z is the line (its sign set by the rule), local x the extension lines
  it.each<[string, V, V, V]>([
    ['along z: flat, extension lines towards +x', [0, 0, 0.6], [0, 0, 1], [1, 0, 0]],
    ['along -z: the same', [0, 0, -0.6], [0, 0, 1], [1, 0, 0]],
    ['along x: upright in the x-y plane, extension lines up', [0.6, 0, 0], [1, 0, 0], [0, 1, 0]],
    ['along -x: the same', [-0.6, 0, 0], [1, 0, 0], [0, 1, 0]],
    ['straight down', [0, -0.9, 0], [0, -1, 0], [1, 0, 0]],
    ['straight up', [0, 0.9, 0], [0, 1, 0], [-1, 0, 0]],
    ['diagonal in the x-y plane', [1, 1, 0], [r, r, 0], [-r, r, 0]],
    ['horizontal diagonal: flat', [1, 0, 1], [r, 0, r], [r, 0, -r]],
    ['in the y-z plane', [0, 1, 1], [0, r, r], [0, r, -r]],
    ['in space: line pointing down, extension lines level', [1, 1, 1], [-t, -t, -t], [r, 0, -r]],
    ['in space, other octant', [1, -1, 1], [t, -t, t], [r, 0, -r]],
  ])('%s', (_name, d, z, x) => {
    const got = axes(d);
    expect(got.z).toEqual(z);
    expect(got.x).toEqual(x);
  });

  it('ignores differences below 1e-10 and returns a unit quaternion', () => {
    expect(axes([1e-11, -1e-11, 0.5])).toEqual({ z: [0, 0, 1], x: [1, 0, 0] });
    const q = dimensionQuaternionFromPoints({ x: 0.1, y: 0.2, z: 0.3 }, { x: -0.4, y: 0.9, z: 0.05 });
    expect(Math.hypot(q.x, q.y, q.z, q.w)).toBeCloseTo(1, 12);
  });
});
