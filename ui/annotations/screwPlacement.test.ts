import { describe, expect, it } from 'vitest';
import { Quaternion, Raycaster, Vector3 } from 'three';
import { boxMeshOf } from '../model/testScene';
import { createBoardPlain } from '../model/records';
import type { ObjectPlain } from '../model/types';
import { screwLayoutPositions } from '../geometry/screwGeometry';
import {
  findScrewMate,
  nearestScrewDiameterIndex,
  nearestScrewLengthMm,
  screwContactCenter,
  screwFaceInfo,
  screwFaceTurn,
  suggestScrewLengthMm,
  type MateCandidate,
  type ScrewFaceKey,
} from './screwPlacement';
import { clipConvex, counterClockwise, polygonArea } from './convexClip';

const board = (size: { x: number; y: number; z: number }, position = { x: 0, y: size.y / 2, z: 0 }, extra: Partial<ObjectPlain> = {}) =>
  createBoardPlain({ size, position, ...extra } as never) as ObjectPlain;

function candidate(plain: ObjectPlain): MateCandidate {
  const mesh = boxMeshOf(plain);
  mesh.updateMatrixWorld(true);
  return { id: plain.id, type: plain.type, locked: plain.locked, visible: plain.visible, size: plain.size, mesh };
}

describe('screw lengths and diameters', () => {
  it.each([
    [19, 40],
    [38, 65],
    [5, 16],
    [80, 90],
    [12, 25],
    [0.019 * 1000, 40],
  ])('a %s mm part suggests %s mm', (thickness, length) => {
    expect(suggestScrewLengthMm(thickness)).toBe(length);
  });

  it.each([
    [0.0235, 22],
    [0.025, 25],
    [0.001, 13],
    [0.5, 90],
    [0.0825, 75],
  ])('nearest length to %s m is %s mm', (m, mm) => {
    expect(nearestScrewLengthMm(m)).toBe(mm);
  });

  it.each([
    [0.0035, 6],
    [0.0015, 0],
    [0.0018, 1],
    [0.01, 9],
  ])('nearest diameter to %s m is row %s', (m, index) => {
    expect(nearestScrewDiameterIndex(m)).toBe(index);
  });
});

describe('screw layouts', () => {
  const mm = (ps: { x: number; z: number }[]) => ps.map((p) => [Math.round(p.x * 1000), Math.round(p.z * 1000)]);
  it('puts layout4 at the corners, the depth margin floored at 10 mm', () => {
    expect(mm(screwLayoutPositions('layout4', 0.09, 0.04, 'horizontal')).sort()).toEqual(
      [
        [-30, -10],
        [-30, 10],
        [30, -10],
        [30, 10],
      ].sort(),
    );
  });
  it('floors both margins on a 30 mm square face', () => {
    expect(mm(screwLayoutPositions('layout4', 0.03, 0.03, 'horizontal')).map(([x, z]) => [Math.abs(x), Math.abs(z)])).toEqual([
      [5, 5],
      [5, 5],
      [5, 5],
      [5, 5],
    ]);
  });
});

describe('screwFaceInfo', () => {
  const size = { x: 0.3, y: 0.019, z: 0.9 };
  const plain = board(size);
  const mesh = boxMeshOf(plain);
  it.each<[ScrewFaceKey, number, number, number, [number, number, number], [number, number, number]]>([
    ['+Y', 0.3, 0.9, 0.019, [0, 0.019, 0], [0, 1, 0]],
    ['-Y', 0.3, 0.9, 0.019, [0, 0, 0], [0, -1, 0]],
    ['+X', 0.019, 0.9, 0.3, [0.15, 0.0095, 0], [1, 0, 0]],
    ['-X', 0.019, 0.9, 0.3, [-0.15, 0.0095, 0], [-1, 0, 0]],
    ['+Z', 0.3, 0.019, 0.9, [0, 0.0095, 0.45], [0, 0, 1]],
    ['-Z', 0.3, 0.019, 0.9, [0, 0.0095, -0.45], [0, 0, -1]],
  ])('face %s: width, depth, thickness, centre and the screw axis along the normal', (key, w, d, t, centre, normal) => {
    const info = screwFaceInfo(plain, mesh, key);
    expect([info.width, info.depth, info.thickness]).toEqual([w, d, t]);
    expect(info.faceCenter.toArray().map((v) => +v.toFixed(6))).toEqual(centre);
    const up = new Vector3(0, 1, 0).applyQuaternion(info.quaternion);
    expect(up.toArray().map((v) => +v.toFixed(6) + 0)).toEqual(normal);
    // the screw's width and depth run along the face's extents
    const across = new Vector3(info.width, 0, info.depth).applyQuaternion(screwFaceTurn(key));
    expect(Math.abs(across.x) + Math.abs(across.y) + Math.abs(across.z)).toBeCloseTo(w + d, 9);
  });

  it('follows the part turned about y and takes the mate thickness as depth', () => {
    const turned = board(size, { x: 1, y: 0.0095, z: 0 }, { quaternion: { x: 0, y: Math.SQRT1_2, z: 0, w: Math.SQRT1_2 } } as never);
    const m = boxMeshOf(turned);
    const info = screwFaceInfo(turned, m, '+X', { thickness: 0.012, mateObjectId: 'm' });
    expect(info.faceCenter.x).toBeCloseTo(1, 9);
    expect(info.faceCenter.z).toBeCloseTo(-0.15, 9);
    expect(info.depth).toBe(0.012);
    expect(info.mateObjectId).toBe('m');
    expect(info.suggestedLengthM).toBeCloseTo(0.09, 9);
  });
});

describe('findScrewMate', () => {
  const top = board({ x: 0.3, y: 0.019, z: 0.6 }, { x: 0, y: 0.012 + 0.0095, z: 0 });
  const lower = board({ x: 0.4, y: 0.012, z: 0.6 }, { x: 0, y: 0.006, z: 0 });
  const point = new Vector3(0, 0.031, 0);
  const normal = new Vector3(0, 1, 0);
  const find = (others: ObjectPlain[]) => findScrewMate(point, normal, 0.019, others.map(candidate), new Raycaster());

  it('finds the board below; its thickness is the smaller size across the ray', () => {
    expect(find([lower])).toEqual({ thickness: 0.4, mateObjectId: lower.id });
  });
  it.each([
    ['locked', { locked: true }],
    ['hidden', { visible: false }],
  ])('skips a %s part', (_name, extra) => {
    expect(find([{ ...lower, ...extra } as ObjectPlain])).toBeNull();
  });
  it('skips screws and parts beyond the gap', () => {
    expect(find([{ ...lower, type: 'screw' } as ObjectPlain])).toBeNull();
    const away = board({ x: 0.4, y: 0.012, z: 0.6 }, { x: 0, y: 0.006 - 0.001, z: 0 });
    expect(find([away])).toBeNull();
    const within = board({ x: 0.4, y: 0.012, z: 0.6 }, { x: 0, y: 0.006 - 0.0004, z: 0 });
    expect(find([within])?.mateObjectId).toBe(within.id);
  });
  it('measures a standing mate across the ray', () => {
    const post = board({ x: 0.04, y: 0.5, z: 0.09 }, { x: 0, y: -0.25 + 0.012, z: 0 });
    expect(find([post])).toEqual({ thickness: 0.04, mateObjectId: post.id });
  });
  void top;
});

describe('screwContactCenter', () => {
  const top = board({ x: 0.3, y: 0.019, z: 0.6 }, { x: 0, y: 0.012 + 0.0095, z: 0 });
  const topMesh = boxMeshOf(top);
  const up = new Vector3(0, 1, 0);
  it.each<[string, { x: number; y: number; z: number }, { x: number; z: number }, [number, number] | null]>([
    ['a wide board under all of it', { x: 1, y: 0.012, z: 1 }, { x: 0, z: 0 }, [0, 0]],
    ['a strip under one end', { x: 0.3, y: 0.012, z: 0.09 }, { x: 0, z: 0.3 }, [0, 0.2775]],
    ['a post under a corner', { x: 0.09, y: 0.012, z: 0.09 }, { x: 0.15, z: -0.3 }, [0.1275, -0.2775]],
    ['a part beside it', { x: 0.1, y: 0.012, z: 0.1 }, { x: 0.5, z: 0 }, null],
  ])('%s', (_name, size, at, expected) => {
    const mate = board(size, { x: at.x, y: 0.006, z: at.z });
    const c = screwContactCenter(top, topMesh, '+Y', up, mate, boxMeshOf(mate));
    if (!expected) expect(c).toBeNull();
    else {
      expect(c!.x).toBeCloseTo(expected[0], 9);
      expect(c!.z).toBeCloseTo(expected[1], 9);
      expect(c!.y).toBeCloseTo(0.031, 9);
    }
  });
  it('needs a face of the mate turned against the normal', () => {
    const tilted = board({ x: 1, y: 0.012, z: 1 }, { x: 0, y: 0.006, z: 0 }, { quaternion: new Quaternion().setFromAxisAngle(new Vector3(1, 0, 0), 0.2) } as never);
    expect(screwContactCenter(top, topMesh, '+Y', up, tilted, boxMeshOf(tilted))).toBeNull();
  });
});

describe('convex clipping', () => {
  it.each<[string, [number, number][], [number, number][], number]>([
    ['overlapping squares', [[0, 0], [2, 0], [2, 2], [0, 2]], [[1, 1], [3, 1], [3, 3], [1, 3]], 1],
    ['one inside the other (clockwise input)', [[0, 0], [0, 4], [4, 4], [4, 0]], [[1, 1], [2, 1], [2, 2], [1, 2]], 1],
    ['apart', [[0, 0], [1, 0], [1, 1], [0, 1]], [[2, 0], [3, 0], [3, 1], [2, 1]], 0],
    ['a diamond over a square', [[0, 0], [2, 0], [2, 2], [0, 2]], [[1, -1], [3, 1], [1, 3], [-1, 1]], 4],
  ])('%s', (_name, a, b, area) => {
    const out = clipConvex(counterClockwise(a), counterClockwise(b));
    expect(out.length === 0 ? 0 : polygonArea(out)).toBeCloseTo(area, 9);
  });
});
