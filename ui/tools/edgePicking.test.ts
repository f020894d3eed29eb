import { describe, expect, it } from 'vitest';
import { Ray, Vector3 } from 'three';
import type { SlantCut } from '../model/types';
import { nearestBoxEdgeIndex, rimAtLocalPoint, slantEndAtRay } from './edgePicking';

const board = { x: 0.3, y: 0.045, z: 1.2 };
const ray = (o: [number, number, number], d: [number, number, number]) => new Ray(new Vector3(...o), new Vector3(...d).normalize());

describe('edge picking', () => {
  it.each([
    [{ x: -0.15, y: 0.0225, z: 0.6 }, { x: 0.15, y: 0.0225, z: 0.6 }, 0],
    [{ x: 0.15, y: 0.0225, z: 0.6 }, { x: -0.15, y: 0.0225, z: 0.6 }, 0],
    [{ x: 0.149, y: -0.0225, z: -0.6 }, { x: 0.151, y: -0.0225, z: 0.6 }, 9],
    [{ x: -0.15, y: 0.0225, z: -0.6 }, { x: -0.15, y: -0.0225, z: -0.6 }, 7],
  ])('segment %j to %j is edge %i', (a, b, edge) => {
    expect(nearestBoxEdgeIndex(a, b, board)).toBe(edge);
  });

  it('a rim is the one on the side of the hit', () => {
    expect(rimAtLocalPoint({ x: 0, y: 0, z: 0 })).toBe(0);
    expect(rimAtLocalPoint({ x: 0, y: 0, z: -0.01 })).toBe(1);
  });
});

describe('end picking', () => {
  const tube = { x: 0.1, y: 0.1, z: 1 };
  it('tubes: the nearer end hit inside the cross-section (3 mm tolerance)', () => {
    expect(slantEndAtRay(ray([0, 0, 3], [0, 0, -1]), tube, 'circle', [])).toEqual({ end: 0, distance: 2.5 });
    expect(slantEndAtRay(ray([0, 0, -3], [0, 0, 1]), tube, 'circle', [])!.end).toBe(1);
    expect(slantEndAtRay(ray([0.052, 0, 3], [0, 0, -1]), tube, 'circle', [])).not.toBeNull();
    expect(slantEndAtRay(ray([0.054, 0, 3], [0, 0, -1]), tube, 'circle', [])).toBeNull();
    // the rectangle of a section reaches into its corners, the circle does not
    expect(slantEndAtRay(ray([0.045, 0.045, 3], [0, 0, -1]), tube, 'rect', [])).not.toBeNull();
    expect(slantEndAtRay(ray([0.045, 0.045, 3], [0, 0, -1]), tube, 'circle', [])).toBeNull();
  });

  it('tubes: a cut end is met on its cut plane', () => {
    const cuts: SlantCut[] = [{ end: 0, axis: 'y', angleDeg: 45 }];
    const pick = slantEndAtRay(ray([0.04, 0, 3], [0, 0, -1]), tube, 'circle', cuts)!;
    expect(pick.end).toBe(0);
    expect(pick.distance).toBeCloseTo(3 - (0.5 - 0.09), 9);
  });

  it('sheets: the nearest end within twice its band, nothing in the middle or outside', () => {
    const sheet = { x: 0.6, y: 0.01, z: 1 };
    const down = (x: number, z: number) => slantEndAtRay(ray([x, 1, z], [0, -1, 0]), sheet, 'sheet', []);
    expect(down(0, 0.48)!.end).toBe(0);
    expect(down(0, -0.45)!.end).toBe(1);
    expect(down(0.29, 0)!.end).toBe(2);
    expect(down(-0.27, 0.1)!.end).toBe(3);
    expect(down(0, 0)).toBeNull();
    expect(down(0, 0.51)).toBeNull();
    expect(slantEndAtRay(ray([0, 1, 0], [1, 0, 0]), sheet, 'sheet', [])).toBeNull();
  });
});
