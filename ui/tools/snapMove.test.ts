import { describe, expect, it } from 'vitest';
import { Vector3 } from 'three';
import { computeMoveSnap, computePointSnap } from './snapMove';
import { GRID_FLOOR_MESH_ID, meshSnapPoints, moveSnapThreshold, resizeSnapSources, resizeSnapThreshold } from './snapPoints';
import { part, pointModels } from './snapTestParts';

describe('snap thresholds', () => {
  it.each([
    [1, 0.008, 0.015],
    [2, 0.016, 0.03],
    [5, 0.02, 0.05],
    [50, 0.02, 0.05],
  ])('camera %f m away: move %f m, resize %f m', (d, move, resize) => {
    expect(moveSnapThreshold(d)).toBeCloseTo(move, 12);
    expect(resizeSnapThreshold(d)).toBeCloseTo(resize, 12);
  });
});

describe('snap point sets', () => {
  it('places the 26 box points by the mesh (turned) and keeps their order', () => {
    const mesh = part('a', [0.2, 0.1, 0.4], [1, 2, 3]);
    const points = meshSnapPoints(mesh);
    expect(points).toHaveLength(26);
    expect(points[0].toArray()).toEqual([1.1, 2.05, 3.2]);
    expect(points[6].toArray()).toEqual([0.9, 1.95, 2.8]);
    expect(points[25].toArray()).toEqual([0.9, 2, 3]);
  });

  it('takes the model points when the model gives any, none without a size', () => {
    const mesh = part('a', [0.2, 0.1, 0.4], [0, 0, 0]);
    expect(meshSnapPoints(mesh, pointModels({ a: [[5, 5, 5]] })).map((p) => p.toArray())).toEqual([[5, 5, 5]]);
    expect(meshSnapPoints(mesh, pointModels({ a: [] }))).toHaveLength(26);
    delete mesh.userData.objectSize;
    expect(meshSnapPoints(mesh)).toEqual([]);
  });

  it.each([
    ['xPlus', 'x', 0.1],
    ['xMinus', 'x', -0.1],
    ['zPlus', 'z', 0.2],
    ['zMinus', 'z', -0.2],
  ] as const)('the nine %s points lie on that face', (face, axis, value) => {
    const sources = resizeSnapSources(part('a', [0.2, 0.1, 0.4], [0, 0, 0]), face);
    expect(sources).toHaveLength(9);
    for (const p of sources) expect(p[axis]).toBeCloseTo(value, 12);
  });
});

describe('computeMoveSnap', () => {
  // A 0.1 m cube moving next to another whose facing side is `gap` further along x.
  const pair = (gap: number) => [part('m', [0.1, 0.1, 0.1], [0, 0.05, 0]), part('o', [0.1, 0.1, 0.1], [0.1 + gap, 0.05, 0])] as const;

  it.each([
    [1, 0.007, true],
    [1, 0.009, false],
    [5, 0.019, true],
    [5, 0.021, false],
    [40, 0.021, false],
  ])('camera %f m, gap %f m: snaps %s', (distance, gap, snaps) => {
    const [moving, other] = pair(gap);
    const result = computeMoveSnap([moving], [moving, other], distance, null);
    if (!snaps) {
      expect(result).toBeNull();
      return;
    }
    expect(result!.offset.x).toBeCloseTo(gap, 12);
    expect(result!.offset.y).toBeCloseTo(0, 12);
    // The whole facing side matches: 4 corners, 4 edge midpoints, the centre.
    expect(result!.dstVertices).toHaveLength(9);
    expect(result!.dstVertices.every((p) => p.meshId === 'o' && p.type === 'dst')).toBe(true);
    expect(result!.srcVertices.every((p) => p.meshId === 'm' && p.type === 'src')).toBe(true);
  });

  it('keeps tied pairs and offsets by the first of them in x order', () => {
    const moving = part('m', [0.01, 0.01, 0.01], [0, 0, 0]);
    const other = part('o', [0.02, 0.01, 0.01], [0, 0, 0]);
    const models = pointModels({ m: [[0, 0, 0]], o: [[0.005, 0, 0], [-0.005, 0, 0]] });
    const result = computeMoveSnap([moving], [other], 1, null, models)!;
    expect(result.dstVertices.map((p) => p.position.x)).toEqual([-0.005, 0.005]);
    expect(result.offset.toArray()).toEqual([-0.005, 0, 0]);
  });

  it('a nearer pair replaces the tied ones', () => {
    const moving = part('m', [0.01, 0.01, 0.01], [0, 0, 0]);
    const other = part('o', [0.02, 0.01, 0.01], [0, 0, 0]);
    const models = pointModels({ m: [[0, 0, 0]], o: [[-0.005, 0, 0], [0.005, 0, 0], [0, 0.004, 0]] });
    const result = computeMoveSnap([moving], [other], 1, null, models)!;
    expect(result.dstVertices.map((p) => p.position.toArray())).toEqual([[0, 0.004, 0]]);
  });

  it('never pairs two moving parts, hidden parts or id-less meshes', () => {
    const a = part('a', [0.1, 0.1, 0.1], [0, 0.05, 0]);
    const b = part('b', [0.1, 0.1, 0.1], [0.102, 0.05, 0]);
    const hidden = part('h', [0.1, 0.1, 0.1], [-0.102, 0.05, 0]);
    hidden.visible = false;
    const anonymous = part('x', [0.1, 0.1, 0.1], [0, 0.05, 0.102]);
    delete anonymous.userData.objectId;
    expect(computeMoveSnap([a, b], [a, b, hidden, anonymous], 1, null)).toBeNull();
  });

  it('does nothing for no moving part or more than 20', () => {
    const other = part('o', [0.1, 0.1, 0.1], [0.102, 0.05, 0]);
    expect(computeMoveSnap([], [other], 1, null)).toBeNull();
    const many = Array.from({ length: 21 }, (_, i) => part(`m${i}`, [0.1, 0.1, 0.1], [0, 0.05, 0]));
    expect(computeMoveSnap(many, [other], 1, null)).toBeNull();
    expect(computeMoveSnap(many.slice(0, 20), [other], 1, null)).not.toBeNull();
  });

  it('pulls points 3 mm above the floor onto the nearest grid nodes', () => {
    // Bottom at y = 0.003; the grid steps 10 mm (100 mm in 10); nodes 2 mm off in x and z.
    const moving = part('m', [0.1, 0.1, 0.1], [0.012, 0.053, 0.012]);
    const result = computeMoveSnap([moving], [], 1, { pitchM: 0.1, subDiv: 10 })!;
    expect(result.offset.x).toBeCloseTo(-0.002, 12);
    expect(result.offset.y).toBeCloseTo(-0.003, 12);
    expect(result.offset.z).toBeCloseTo(-0.002, 12);
    expect(result.dstVertices.every((p) => p.meshId === GRID_FLOOR_MESH_ID && p.vertexIndex === -1 && p.position.y === 0)).toBe(true);
    // The nine bottom points each meet their own node.
    expect(result.dstVertices).toHaveLength(9);
    expect(new Set(result.dstVertices.map((p) => p.position.toArray().join())).size).toBe(9);
  });

  it('ignores the grid for points further above the floor than the threshold', () => {
    const moving = part('m', [0.1, 0.1, 0.1], [0.012, 0.059, 0.012]);
    expect(computeMoveSnap([moving], [], 1, { pitchM: 0.1, subDiv: 10 })).toBeNull();
    expect(computeMoveSnap([moving], [], 1, null)).toBeNull();
  });
});

describe('computePointSnap', () => {
  const box = () => part('o', [0.1, 0.1, 0.1], [0, 0.05, 0]);

  it.each([
    ['near a corner', [0.053, 0.1, 0.05], 1, [0.05, 0.1, 0.05]],
    ['beyond the threshold', [0.06, 0.1, 0.05], 1, null],
    ['a far camera widens it', [0.06, 0.1, 0.05], 5, [0.05, 0.1, 0.05]],
  ] as const)('%s', (_, point, distance, expected) => {
    const result = computePointSnap(new Vector3(...point), [box()], null, distance);
    if (expected === null) {
      expect(result).toBeNull();
      return;
    }
    expect(result!.dstVertices[0].position.toArray()).toEqual(expected);
    expect(result!.offset.clone().add(new Vector3(...point)).distanceTo(new Vector3(...expected))).toBeLessThan(1e-12);
  });

  it('skips the excluded object and hidden ones', () => {
    const mesh = box();
    expect(computePointSnap(new Vector3(0.053, 0.1, 0.05), [mesh], 'o', 1)).toBeNull();
    mesh.visible = false;
    expect(computePointSnap(new Vector3(0.053, 0.1, 0.05), [mesh], null, 1)).toBeNull();
  });
});
