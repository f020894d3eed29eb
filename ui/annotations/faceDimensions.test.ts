import { Quaternion, Vector3 } from 'three';
import { describe, expect, it } from 'vitest';
import type { BoxFaceName } from '../geometry/halfSpaceSolid';
import {
  boxFaceOfMaterialIndex,
  faceDimensionPlacements,
  nextFaceDimensionPattern,
  type FaceDimensionPattern,
} from './faceDimensions';

type V = [number, number, number];
const r = (v: { x: number; y: number; z: number }): V => [v.x, v.y, v.z].map((n) => Math.round(n * 1e6) / 1e6 + 0) as V;
const localX = (q: { x: number; y: number; z: number; w: number }): V => r(new Vector3(1, 0, 0).applyQuaternion(new Quaternion(q.x, q.y, q.z, q.w)));

// a board 0.4 wide (x), 0.02 thick (y), 0.6 long (z) at the origin
const board = { size: { x: 0.4, y: 0.02, z: 0.6 }, position: { x: 0, y: 0, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 } };

describe('face dimension patterns', () => {
  it('cycle default -> 2 -> 3 -> 4 -> default', () => {
    const seen: FaceDimensionPattern[] = ['default'];
    for (let i = 0; i < 4; i++) seen.push(nextFaceDimensionPattern(seen[i]));
    expect(seen).toEqual(['default', 'pattern2', 'pattern3', 'pattern4', 'default']);
  });

  it('material indices name the faces in box order', () => {
    expect([0, 1, 2, 3, 4, 5, 6, -1].map(boxFaceOfMaterialIndex)).toEqual(['xPlus', 'xMinus', 'yPlus', 'yMinus', 'zPlus', 'zMinus', null, null]);
  });

  // top face: the first dimension measures x (width) and sits on a z side; the second measures z and sits on an x side
  it.each<[FaceDimensionPattern, V, V, V, V, V, V]>([
    ['default', [0.2, 0.01, 0.3], [-0.2, 0.01, 0.3], [0, 0, 1], [0.2, 0.01, -0.3], [0.2, 0.01, 0.3], [1, 0, 0]],
    ['pattern2', [0.2, 0.01, 0.3], [-0.2, 0.01, 0.3], [0, 0, 1], [-0.2, 0.01, 0.3], [-0.2, 0.01, -0.3], [-1, 0, 0]],
    ['pattern3', [-0.2, 0.01, -0.3], [0.2, 0.01, -0.3], [0, 0, -1], [-0.2, 0.01, 0.3], [-0.2, 0.01, -0.3], [-1, 0, 0]],
    ['pattern4', [-0.2, 0.01, -0.3], [0.2, 0.01, -0.3], [0, 0, -1], [0.2, 0.01, -0.3], [0.2, 0.01, 0.3], [1, 0, 0]],
  ])('top face, %s', (pattern, s1, e1, x1, s2, e2, x2) => {
    const [first, second] = faceDimensionPlacements('yPlus', pattern, board);
    expect([r(first.start), r(first.end), localX(first.quaternion)]).toEqual([s1, e1, x1]);
    expect([r(second.start), r(second.end), localX(second.quaternion)]).toEqual([s2, e2, x2]);
  });

  it.each<[BoxFaceName, V, V]>([
    // face, the first dimension's direction, the second's (default pattern)
    ['xPlus', [0, -1, 0], [0, 0, 1]],
    ['xMinus', [0, -1, 0], [0, 0, 1]],
    ['yMinus', [-1, 0, 0], [0, 0, 1]],
    ['zPlus', [0, -1, 0], [1, 0, 0]],
    ['zMinus', [0, -1, 0], [1, 0, 0]],
  ])('%s: lines along %j and %j, on the face, extension lines pointing away from it', (face, d1, d2) => {
    const placements = faceDimensionPlacements(face, 'default', board);
    placements.forEach((p, i) => {
      const dir = new Vector3(p.end.x - p.start.x, p.end.y - p.start.y, p.end.z - p.start.z).normalize();
      expect(r(dir)).toEqual(i === 0 ? d1 : d2);
      const q = new Quaternion(p.quaternion.x, p.quaternion.y, p.quaternion.z, p.quaternion.w);
      expect(r(new Vector3(0, 0, 1).applyQuaternion(q))).toEqual(r(dir));
      // the extension lines point away from the box's middle
      const mid = new Vector3((p.start.x + p.end.x) / 2, (p.start.y + p.end.y) / 2, (p.start.z + p.end.z) / 2);
      expect(new Vector3(1, 0, 0).applyQuaternion(q).dot(mid)).toBeGreaterThan(0);
    });
  });

  it('follows the part turned and moved', () => {
    const turned = { ...board, position: { x: 1, y: 0.5, z: 0 }, quaternion: { x: 0, y: Math.SQRT1_2, z: 0, w: Math.SQRT1_2 } };
    const [first] = faceDimensionPlacements('yPlus', 'default', turned);
    // local x becomes world -z, local z world x
    expect(r(first.start)).toEqual([1.3, 0.51, -0.2]);
    expect(r(first.end)).toEqual([1.3, 0.51, 0.2]);
    expect(localX(first.quaternion)).toEqual([1, 0, 0]);
  });
});
