import { beforeAll, describe, expect, it } from 'vitest';
import type { ManifoldToplevel } from 'manifold-3d';
import { Box3, BoxGeometry, BufferGeometry, PlaneGeometry, Vector3 } from 'three';
import { createBoardPlain, createLumberPlain, createSteelProfilePlain, createTubePlain, createWaveBoardPlain } from '../model/records';
import type { ObjectPlain } from '../model/types';
import { loadManifold } from './manifoldLoader';
import { createMergedMesh } from './meshFactory';
import {
  EmptySolidResultError, findTouchingFaces, geometryToManifold, manifoldToGeometry, offsetAlongNormals, pushFaceVertices,
  solidOperation,
} from './solidOps';
import { liveSolidCount } from './solidScope';

let wasm: ManifoldToplevel;
beforeAll(async () => {
  wasm = await loadManifold();
});

function volumeOf(g: BufferGeometry): number {
  const s = geometryToManifold(g, wasm);
  try {
    return s.volume();
  } finally {
    s.delete();
  }
}

const box = (w: number, h: number, d: number, at: [number, number, number]) =>
  createLumberPlain({ size: { x: w, y: h, z: d }, position: { x: at[0], y: at[1], z: at[2] } });

describe('conversion', () => {
  it('loads the library once', async () => {
    expect(await loadManifold()).toBe(wasm);
  });

  it('throws for geometry without positions and for open meshes', () => {
    expect(() => geometryToManifold(new BufferGeometry(), wasm)).toThrow(/no position attribute/);
    expect(() => geometryToManifold(new PlaneGeometry(1, 1), wasm)).toThrow();
    const broken = new BoxGeometry(1, 1, 1);
    broken.getAttribute('position').setX(0, NaN);
    expect(() => geometryToManifold(broken, wasm)).toThrow(/not finite/);
    expect(liveSolidCount()).toBe(0);
  });

  it('round-trips a box part to non-indexed creased geometry', () => {
    const s = wasm.Manifold.cube([1, 2, 3], true);
    const g = manifoldToGeometry(s);
    s.delete();
    expect(g.index).toBeNull();
    expect(g.getAttribute('normal').count).toBe(36);
    expect(volumeOf(g)).toBeCloseTo(6, 6);
  });

  it('offsets cutters outward and finds touching faces', () => {
    const s = wasm.Manifold.cube([1, 1, 1], true);
    const g = manifoldToGeometry(s);
    s.delete();
    const big = offsetAlongNormals(g, 0.1);
    big.computeBoundingBox();
    expect(big.boundingBox!.max.x).toBeGreaterThan(0.55);
    const faces = findTouchingFaces([
      new Box3(new Vector3(0, 0, 0), new Vector3(1, 1, 1)),
      new Box3(new Vector3(1.00001, 0, 0), new Vector3(2, 1, 1)),
      new Box3(new Vector3(5, 5, 5), new Vector3(6, 6, 6)),
    ], 0.00004);
    expect(faces).toEqual([{ unit: 0, axis: 0, dir: 1 }, { unit: 1, axis: 0, dir: -1 }]);
    pushFaceVertices(g, 0, 1, 0.01);
    g.computeBoundingBox();
    expect(g.boundingBox!.max.x).toBeCloseTo(0.51, 6);
    expect(g.boundingBox!.min.x).toBeCloseTo(-0.5, 6);
  });
});

describe('solid operations', () => {
  it('unions two boards sharing a face into one solid without a sliver', async () => {
    const a = box(0.1, 0.1, 0.1, [0, 0.05, 0]);
    const b = box(0.1, 0.1, 0.1, [0.1, 0.05, 0]);
    const r = await solidOperation([a, b], 'union');
    expect(r.size.x).toBeCloseTo(0.2, 6);
    expect(r.position.x).toBeCloseTo(0.05, 6);
    expect(volumeOf(r.geometry)).toBeCloseTo(0.002, 6);
    // one shell: 2 cm³ pushed overlap stays inside the shared face
    const s = geometryToManifold(r.geometry, wasm);
    expect(s.genus()).toBe(0);
    s.delete();
    expect(r.meshGeometry.data.attributes.position.itemSize).toBe(3);
  });

  it('a flush cutter removes material cleanly', async () => {
    const base = box(0.1, 0.1, 0.1, [0, 0.05, 0]);
    const cutter = box(0.1, 0.05, 0.1, [0, 0.075, 0]);
    const r = await solidOperation([base, cutter], 'difference');
    expect(volumeOf(r.geometry)).toBeCloseTo(0.0005, 6);
    expect(r.size.y).toBeLessThan(0.0501);
    expect(r.position.y).toBeCloseTo(0.025, 4);
  });

  it.each([
    ['a pipe', createTubePlain({ size: { x: 0.05, y: 0.05, z: 1 }, thickness: 0.002 }), Math.PI * (0.025 ** 2 - 0.023 ** 2)],
    ['a square tube', createSteelProfilePlain({ shape: 'squareTube', size: { x: 0.04, y: 0.04, z: 1 }, thickness: 0.002 }), 0.04 ** 2 - 0.036 ** 2],
    ['a corrugated sheet', createWaveBoardPlain({ size: { x: 0.2, y: 0.02, z: 1 }, thickness: 0.0005, subType: 'trapezoidal' }), 0.0005 * 0.2 * 1.2],
  ])('merges %s as its wall, not as its box', async (_n, part, wallArea) => {
    const block = box(0.1, 0.1, 0.1, [1, 0.05, 0]);
    const r = await solidOperation([part as ObjectPlain, block], 'union');
    const v = volumeOf(r.geometry);
    // the wall (about its section times its 1 m length) plus the block; the box would be far more
    expect(v).toBeGreaterThan(0.001 + wallArea * 0.8);
    expect(v).toBeLessThan(0.001 + wallArea * 1.25);
  });

  it.each([
    ['intersection of parts that do not meet', 'intersection' as const, [0, 0.05, 0], [1, 0.05, 0], 0.1],
    ['difference that removes everything', 'difference' as const, [0, 0.05, 0], [0, 0.05, 0], 0.2],
  ])('%s fails with a clear message and frees its solids', async (_n, op, pa, pb, cutterSize) => {
    const a = box(0.1, 0.1, 0.1, pa as [number, number, number]);
    const b = box(cutterSize, cutterSize, cutterSize, pb as [number, number, number]);
    await expect(solidOperation([a, b], op)).rejects.toBeInstanceOf(EmptySolidResultError);
    expect(liveSolidCount()).toBe(0);
  });

  it('works in the base part frame and keeps its rotation', async () => {
    const q = { x: 0, y: Math.sin(Math.PI / 8), z: 0, w: Math.cos(Math.PI / 8) };
    const a = createBoardPlain({ size: { x: 0.3, y: 0.02, z: 0.6 }, quaternion: q, position: { x: 1, y: 0.01, z: 2 } });
    const b = box(0.05, 0.05, 0.05, [1, 0.01, 2]);
    const r = await solidOperation([a, b], 'intersection');
    expect(r.quaternion.y).toBeCloseTo(q.y, 9);
    expect(r.size.y).toBeCloseTo(0.02, 4);
    expect(r.position.x).toBeCloseTo(1, 4);
    expect(r.position.z).toBeCloseTo(2, 4);
  });

  it('a merged result is drawn from its stored geometry', async () => {
    const a = box(0.1, 0.1, 0.1, [0, 0.05, 0]);
    const b = box(0.1, 0.1, 0.1, [0.05, 0.05, 0]);
    const r = await solidOperation([a, b], 'union');
    const merged = { ...a, type: 'merged', operation: 'union', originalModels: [a, b], baseMaterialIndex: 0, mergedGeometry: { meshGeometry: r.meshGeometry }, position: r.position, size: r.size } as unknown as ObjectPlain;
    const mesh = createMergedMesh(merged);
    expect(volumeOf(mesh.geometry)).toBeCloseTo(0.1 * 0.1 * 0.15, 6);
    // merging a merged part again uses its stored solid
    const again = await solidOperation([merged, box(0.1, 0.1, 0.1, [0.2, 0.05, 0])], 'union');
    expect(volumeOf(again.geometry)).toBeCloseTo(0.0025, 6);
    expect(liveSolidCount()).toBe(0);
  });
});
