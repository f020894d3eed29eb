import { describe, expect, it } from 'vitest';
import type { EdgeCut } from '../model/types';
import {
  BOX_EDGES, boxEdgeEndpoints, boxFaceEdgeIndices, buildBoxSolidPlanes, buildConvexGeometry, getBoxEdge,
  normalizeCutAngles, scaleOverlappingEdgeCuts,
} from './halfSpaceSolid';

const TG = { textured: ['xPlus', 'xMinus', 'yPlus', 'yMinus', 'zPlus', 'zMinus'], longAxis: 'z' as const };

function maxZAt(g: ReturnType<typeof buildConvexGeometry>, x: number): number {
  const p = g.getAttribute('position');
  let best = -Infinity;
  for (let i = 0; i < p.count; i++) if (Math.abs(p.getX(i) - x) < 1e-6) best = Math.max(best, p.getZ(i));
  return best;
}

describe('box solids', () => {
  it('an uncut part has 6 faces, 24 vertices, 12 triangles and six groups in face order', () => {
    const g = buildConvexGeometry(buildBoxSolidPlanes({ x: 0.089, y: 0.089, z: 1.82 }, [], null), { textureGroups: TG });
    expect(g.getAttribute('position').count).toBe(24);
    expect(g.index!.count / 3).toBe(12);
    expect(g.groups.map((gr) => gr.materialIndex)).toEqual([0, 1, 2, 3, 4, 5]);
    g.computeBoundingBox();
    expect(g.boundingBox!.max.z).toBeCloseTo(0.91, 6);
  });

  it('creased build is non-indexed with 36 vertices and keeps its groups', () => {
    const g = buildConvexGeometry(buildBoxSolidPlanes({ x: 0.1, y: 0.1, z: 1 }, [], null), { textureGroups: TG, smoothAngleDeg: 30 });
    expect(g.index).toBeNull();
    expect(g.getAttribute('position').count).toBe(36);
    expect(g.groups).toHaveLength(6);
  });

  it('tiny cut angles give exactly the box planes', () => {
    const planes = buildBoxSolidPlanes({ x: 1, y: 2, z: 3 }, [], [0.001, -0.001, 0.0005, 0, 0, 0, 0, 0.001]);
    expect(planes).toEqual([
      { normal: [1, 0, 0], offset: 0.5 }, { normal: [-1, 0, 0], offset: 0.5 },
      { normal: [0, 1, 0], offset: 1 }, { normal: [0, -1, 0], offset: 1 },
      { normal: [0, 0, 1], offset: 1.5 }, { normal: [0, 0, -1], offset: 1.5 },
    ]);
  });

  it.each([
    { angles: [30, 0, 0, 0, 0, 0, 0, 0], desc: 'angle 0 = 30 shortens +x at the front' },
  ])('$desc', ({ angles }) => {
    const g = buildConvexGeometry(buildBoxSolidPlanes({ x: 0.1, y: 0.05, z: 1 }, [], angles));
    const zRight = maxZAt(g, 0.05), zLeft = maxZAt(g, -0.05);
    expect(zLeft - zRight).toBeCloseTo(0.1 * Math.tan(Math.PI / 6), 6);
    expect(zLeft).toBeCloseTo(0.5, 6);
  });

  it('angles from files are bounded below 90 degrees and non-numbers read as 0', () => {
    expect(normalizeCutAngles([90, -120, Infinity, 'x', 45])).toEqual([89, -89, 0, 0, 45, 0, 0, 0]);
    const g = buildConvexGeometry(buildBoxSolidPlanes({ x: 0.1, y: 0.1, z: 1 }, [], [90, 0, 0, 0, 0, 0, 0, 0]));
    const p = g.getAttribute('position');
    for (let i = 0; i < p.count; i++) expect(Number.isFinite(p.getZ(i))).toBe(true);
  });

  it('an edge cut with a zero distance adds nothing; round and roundEllipse agree', () => {
    const size = { x: 0.1, y: 0.05, z: 1 };
    expect(buildBoxSolidPlanes(size, [{ edgeIndex: 0, mode: 'cut', faceADist: 0, faceBDist: 0.01 }], null)).toHaveLength(6);
    expect(buildBoxSolidPlanes(size, [{ edgeIndex: 8, mode: 'round', faceADist: 0.01, faceBDist: 0 }], null)).toHaveLength(6);
    expect(buildBoxSolidPlanes(size, [{ edgeIndex: 12, mode: 'cut', faceADist: 0.01, faceBDist: 0.01 }], null)).toHaveLength(6);
    const r = buildBoxSolidPlanes(size, [{ edgeIndex: 8, mode: 'round', faceADist: 0.01, faceBDist: 0.01 }], null);
    const e = buildBoxSolidPlanes(size, [{ edgeIndex: 8, mode: 'roundEllipse', faceADist: 0.01, faceBDist: 0.01 }], null);
    expect(r).toHaveLength(15);
    expect(e).toEqual(r);
  });

  it('a chamfer plane passes through both cut lines', () => {
    const size = { x: 0.1, y: 0.05, z: 1 };
    const [p] = buildBoxSolidPlanes(size, [{ edgeIndex: 8, mode: 'chamfer45', faceADist: 0.01, faceBDist: 0.02 }], null).slice(6);
    const on = (x: number, y: number) => p.normal[0] * x + p.normal[1] * y - p.offset;
    // 0.01 under face +X on face +Y, 0.02 under face +Y on face +X
    expect(on(0.05 - 0.01, 0.025)).toBeCloseTo(0, 9);
    expect(on(0.05, 0.025 - 0.02)).toBeCloseTo(0, 9);
  });

  it('a rounded edge leaves its corner inside the quarter ellipse', () => {
    const size = { x: 0.1, y: 0.1, z: 0.2 };
    const g = buildConvexGeometry(buildBoxSolidPlanes(size, [{ edgeIndex: 8, mode: 'round', faceADist: 0.02, faceBDist: 0.02 }], null));
    const p = g.getAttribute('position');
    let maxR = 0;
    for (let i = 0; i < p.count; i++) {
      if (p.getX(i) > 0.03 + 1e-9 && p.getY(i) > 0.03 + 1e-9) maxR = Math.max(maxR, Math.hypot(p.getX(i) - 0.03, p.getY(i) - 0.03));
    }
    expect(maxR).toBeLessThanOrEqual(0.02 + 1e-6);
    expect(maxR).toBeGreaterThan(0.0199);
  });

  it('merges points closer than a micrometre and drops faces touching only along an edge', () => {
    // a chamfer of the full width and height leaves the +X and +Y faces as edges only
    const size = { x: 0.1, y: 0.1, z: 0.2 };
    const g = buildConvexGeometry(buildBoxSolidPlanes(size, [{ edgeIndex: 8, mode: 'cut', faceADist: 0.1, faceBDist: 0.1 }], null), { textureGroups: TG });
    g.computeBoundingBox();
    // a triangular prism: 5 faces, 6 corners, each face with its own vertices
    expect(g.getAttribute('position').count).toBe(3 + 3 + 4 + 4 + 4);
    expect(g.groups.map((x) => x.materialIndex).sort()).toEqual([0, 1, 3, 4, 5]);
  });

  it('an empty plane list gives an empty geometry', () => {
    const g = buildConvexGeometry([], { smoothAngleDeg: 30 });
    expect(g.getAttribute('position').count).toBe(0);
  });

  it('side faces of a part along z carry v along the length in metres', () => {
    const g = buildConvexGeometry(buildBoxSolidPlanes({ x: 0.1, y: 0.05, z: 2 }, [], null), { textureGroups: TG });
    const uv = g.getAttribute('uv'), p = g.getAttribute('position');
    // vertices of the +Y face (group 2)
    const top = g.groups.find((x) => x.materialIndex === 2)!;
    const vs = new Set<number>();
    for (let i = top.start; i < top.start + top.count; i++) vs.add(g.index!.getX(i));
    const spans = [...vs].map((i) => [uv.getX(i), uv.getY(i), p.getZ(i)]);
    for (const s of spans) expect(s[1]).toBeCloseTo(s[2], 6);
    const vRange = Math.max(...spans.map((s) => s[1])) - Math.min(...spans.map((s) => s[1]));
    expect(vRange).toBeCloseTo(2, 5);
  });
});

describe('edge table', () => {
  it('looks up edges and their end points', () => {
    expect(getBoxEdge(11)?.axis).toBe('z');
    expect(getBoxEdge(1.5)).toBeNull();
    expect(getBoxEdge(12)).toBeNull();
    expect(boxEdgeEndpoints(5, { x: 2, y: 4, z: 6 })).toEqual([{ x: 1, y: -2, z: -3 }, { x: 1, y: 2, z: -3 }]);
    expect(boxEdgeEndpoints(-1, { x: 1, y: 1, z: 1 })).toBeNull();
    expect(Object.isFrozen(BOX_EDGES)).toBe(true);
  });

  it.each([
    [0, [4, 5, 8, 9]], [1, [6, 7, 10, 11]], [2, [0, 1, 8, 10]], [3, [2, 3, 9, 11]], [4, [0, 2, 4, 6]], [5, [1, 3, 5, 7]], [6, []],
  ])('face %i has edges %j', (face, edges) => {
    expect(boxFaceEdgeIndices(face)).toEqual(edges);
  });
});

describe('overlapping edge cuts', () => {
  it('scales all cuts by the largest ratio and rounds down so the pair fits', () => {
    const cuts: EdgeCut[] = [
      { edgeIndex: 0, mode: 'cut', faceADist: 0.01, faceBDist: 0.06 },
      { edgeIndex: 1, mode: 'cut', faceADist: 0.01, faceBDist: 0.05 },
      { edgeIndex: 8, mode: 'round', faceADist: 0.011, faceBDist: 0.011 },
    ];
    scaleOverlappingEdgeCuts(cuts, { x: 0.2, y: 0.05, z: 0.1 });
    expect(cuts[0].faceBDist).toBeCloseTo(0.0545, 9);
    expect(cuts[1].faceBDist).toBeCloseTo(0.045, 9);
    expect(cuts[0].faceBDist + cuts[1].faceBDist).toBeLessThanOrEqual(0.1 + 1e-12);
    expect(cuts[2].faceADist).toBeCloseTo(0.01, 9);
    expect(cuts[0].faceADist).toBeCloseTo(0.009, 9);
  });

  it('leaves fitting cuts alone', () => {
    const cuts: EdgeCut[] = [
      { edgeIndex: 0, mode: 'cut', faceADist: 0.01, faceBDist: 0.05 },
      { edgeIndex: 1, mode: 'cut', faceADist: 0.01, faceBDist: 0.05 },
    ];
    scaleOverlappingEdgeCuts(cuts, { x: 0.2, y: 0.05, z: 0.1 });
    expect(cuts[0].faceBDist).toBe(0.05);
  });
});
