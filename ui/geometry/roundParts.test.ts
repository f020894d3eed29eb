import { describe, expect, it } from 'vitest';
import { buildLatheGeometry, buildLatheProfile, radialSegmentsFor } from './lathe';
import { buildTubeGeometries, tubeRadii } from './tubeGeometry';
import { buildWaveSheetGeometry, corrugationParams, corrugationProfile } from './waveSheet';
import { buildWireSheetGeometry } from './wireSheet';
import { clampSteelThickness, extrudeSection, sectionOutline } from './steelSection';

describe('lathed round parts', () => {
  it.each([[0.0445, 40], [0.005, 32], [1, 96], [0, 32], [NaN, 32], [-1, 32]])('radius %f gets %i segments', (r, n) => {
    expect(radialSegmentsFor(r)).toBe(n);
  });

  it('a 5 x 5 mm round rim cut gives a smaller top face and nine rim points', () => {
    const r = 0.02;
    const prof = buildLatheProfile(r, 0.3, { edgeIndex: 0, mode: 'round', faceADist: 0.005, faceBDist: 0.005 }, null);
    expect(prof[1]).toEqual({ r: r - 0.005, z: 0.15, face: 'top' });
    const rim = prof.slice(2, 11);
    expect(rim).toHaveLength(9);
    for (const p of rim) expect(Math.hypot(p.r - 0.015, p.z - 0.145)).toBeCloseTo(0.005, 9);
    // the seam between top face and rim keeps two points
    expect(rim[0].r).toBeCloseTo(0.015, 12);
    expect(rim[0].face).toBe('side');
    const cut = buildLatheProfile(r, 0.3, { edgeIndex: 0, mode: 'cut', faceADist: 0.005, faceBDist: 0.005 }, null);
    expect(cut.length).toBe(prof.length - 7);
  });

  it('an uncut profile and a bottom chamfer', () => {
    expect(buildLatheProfile(0.01, 0.2, null, null).map((p) => [p.r, p.z, p.face])).toEqual([
      [0, 0.1, 'top'], [0.01, 0.1, 'top'], [0.01, 0.1, 'side'], [0.01, -0.1, 'side'], [0.01, -0.1, 'bottom'], [0, -0.1, 'bottom'],
    ]);
    const b = buildLatheProfile(0.01, 0.2, null, { edgeIndex: 1, mode: 'chamfer45', faceADist: 0.002, faceBDist: 0.003 });
    expect(b.map((p) => [p.r, +p.z.toFixed(6), p.face])).toEqual([
      [0, 0.1, 'top'], [0.01, 0.1, 'top'], [0.01, 0.1, 'side'], [0.01, -0.097, 'side'], [0.008, -0.1, 'side'], [0.008, -0.1, 'bottom'], [0, -0.1, 'bottom'],
    ]);
  });

  it('duplicates the seam column so the side texture wraps once', () => {
    const g = buildLatheGeometry(0.025, 0.3, [], 32);
    const uv = g.getAttribute('uv');
    const side = g.groups.find((x) => x.materialIndex === 0)!;
    let maxU = 0, minU = 1, maxStep = 0;
    for (let i = side.start; i < side.start + side.count; i += 3) {
      const us = [uv.getX(i), uv.getX(i + 1), uv.getX(i + 2)];
      maxU = Math.max(maxU, ...us);
      minU = Math.min(minU, ...us);
      maxStep = Math.max(maxStep, Math.max(...us) - Math.min(...us));
    }
    expect(minU).toBe(0);
    expect(maxU).toBe(1);
    // no triangle spans the whole texture
    expect(maxStep).toBeCloseTo(1 / 32, 6);
  });

  it('has three groups, outward normals and a closed volume', () => {
    const g = buildLatheGeometry(0.025, 0.3, [{ edgeIndex: 1, mode: 'round', faceADist: 0.005, faceBDist: 0.005 }], 40);
    expect(g.index).toBeNull();
    expect(g.groups.map((x) => x.materialIndex)).toEqual([0, 1, 2]);
    const p = g.getAttribute('position'), n = g.getAttribute('normal');
    let vol = 0;
    for (let i = 0; i < p.count; i += 3) {
      const a = [p.getX(i), p.getY(i), p.getZ(i)], b = [p.getX(i + 1), p.getY(i + 1), p.getZ(i + 1)], c = [p.getX(i + 2), p.getY(i + 2), p.getZ(i + 2)];
      vol += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])) / 6;
    }
    expect(vol).toBeGreaterThan(0.95 * Math.PI * 0.025 ** 2 * 0.3 - 0.0001);
    expect(vol).toBeLessThan(Math.PI * 0.025 ** 2 * 0.3);
    // a side vertex at +x has its normal pointing +x
    for (let i = 0; i < p.count; i++) {
      if (Math.abs(p.getZ(i)) < 0.1 && p.getX(i) > 0.0249) expect(n.getX(i)).toBeGreaterThan(0.99);
    }
  });
});

describe('tubes', () => {
  const base = { size: { x: 0.05, y: 0.05, z: 1 }, slantCuts: [] };
  it('is solid when the wall is zero or reaches the centre', () => {
    expect(tubeRadii({ ...base, thickness: 0.025 }).hollow).toBe(false);
    expect(tubeRadii({ ...base, thickness: 0 }).hollow).toBe(false);
    expect(tubeRadii({ ...base, thickness: 0.0018 }).hollow).toBe(true);
    const solid = buildTubeGeometries({ ...base, thickness: 0.025 });
    expect(solid.inner).toBeUndefined();
  });

  it('a hollow tube has four surfaces with end cuts applied', () => {
    const t = buildTubeGeometries({ ...base, thickness: 0.002, slantCuts: [{ end: 0, axis: 'y', angleDeg: 45 }] });
    expect(t.hollow).toBe(true);
    t.outer.computeBoundingBox();
    expect(t.outer.boundingBox!.max.z).toBeCloseTo(0.5, 6);
    expect(t.outer.boundingBox!.min.z).toBeCloseTo(-0.5, 6);
    t.frontRing!.computeBoundingBox();
    expect(t.frontRing!.boundingBox!.min.z).toBeCloseTo(0.45, 4);
    t.inner!.computeBoundingBox();
    expect(t.inner!.boundingBox!.max.x).toBeCloseTo(0.023, 6);
  });
});

describe('corrugated sheets', () => {
  it('uses the table and falls back to sineSmall', () => {
    expect(corrugationParams('trapezoidal', 0.02).depth).toBe(0.02);
    expect(corrugationParams('trapezoidal', 0).depth).toBe(0.015);
    expect(corrugationParams('nope')).toEqual(corrugationParams('sineSmall'));
  });

  it('a 0.655 m sineSmall sheet has 1311 profile points', () => {
    const pts = corrugationProfile(0.655, corrugationParams('sineSmall'));
    expect(pts).toHaveLength(1311);
    expect(pts[0].x).toBeCloseTo(-0.3275, 9);
    expect(pts[pts.length - 1].x).toBeCloseTo(0.3275, 9);
    expect(Math.max(...pts.map((p) => p.y))).toBeCloseTo(0.0045, 5);
  });

  it('trapezoidal waves end on the far edge', () => {
    const pts = corrugationProfile(0.4, corrugationParams('trapezoidal', 0.02));
    expect(pts.slice(0, 5).map((p) => +(p.x + 0.2).toFixed(6))).toEqual([0, 0.02625, 0.04875, 0.10125, 0.12375]);
    expect(pts[pts.length - 1].x).toBeCloseTo(0.2, 9);
    expect(pts.every((p) => Math.abs(p.y) === 0.01)).toBe(true);
  });

  it('the surface has two rows facing up and follows plan cuts', () => {
    const plain = { size: { x: 0.5, y: 0.02, z: 1 }, subType: 'sineSmall' as const, slantCuts: [{ end: 0, axis: 'y' as const, angleDeg: 30 }] };
    const { geometry, profileRows } = buildWaveSheetGeometry(plain);
    expect(profileRows.front.length).toBe(profileRows.back.length);
    const n = geometry.getAttribute('normal');
    for (let i = 0; i < n.count; i++) expect(n.getY(i)).toBeGreaterThan(0);
    const right = profileRows.front[profileRows.front.length - 1];
    expect(right.z).toBeCloseTo(0.5 - 0.5 * Math.tan(Math.PI / 6), 6);
    const flat = buildWaveSheetGeometry({ ...plain, subType: 'trapezoidal', slantCuts: [] }).geometry;
    expect(flat.index).toBeNull();
  });
});

describe('wire mesh sheets', () => {
  it('repeats the square pattern 4 times across 1.2 m', () => {
    const r = buildWireSheetGeometry({ size: { x: 1.2, y: 0.001, z: 0.9 }, subType: 'square' });
    expect(r.repeat.x).toBeCloseTo(4, 9);
    expect(r.repeat.y).toBeCloseTo(3, 9);
    expect(buildWireSheetGeometry({ size: { x: 1, y: 0, z: 1 }, subType: 'hex', cellSize: 0.05 }).tileSize).toBe(0.05);
    expect(buildWireSheetGeometry({ size: { x: 1, y: 0, z: 1 }, subType: 'hex', cellSize: -1 }).tileSize).toBe(0.2);
  });

  it('is a fan over the cut outline facing up', () => {
    const r = buildWireSheetGeometry({ size: { x: 1, y: 0, z: 2 }, subType: 'hex', slantCuts: [{ end: 0, axis: 'y', angleDeg: 45 }] });
    const p = r.geometry.getAttribute('position');
    expect(p.count).toBe(4);
    r.geometry.computeVertexNormals();
    expect(r.geometry.getAttribute('normal').getY(0)).toBeCloseTo(1, 6);
  });
});

describe('steel sections', () => {
  it.each([
    ['lAngle', 6], ['flatBar', 4], ['channel', 8], ['hBeam', 12], ['cBeam', 12], ['tBeam', 8], ['weird', 4],
  ])('%s has %i outline points', (shape, n) => {
    expect(sectionOutline(shape, 0.05, 0.05, 0.005).outer).toHaveLength(n);
  });

  it('a squareTube with too thick a wall keeps a hole just under half its width', () => {
    const o = sectionOutline('squareTube', 0.04, 0.06, 0.05);
    const hole = o.holes![0];
    expect(hole[0].x).toBeCloseTo(-0.02 + 0.02 - 1e-6, 9);
    expect(clampSteelThickness(0.05, 0.04, 0.06)).toBeCloseTo(0.02 - 1e-6, 12);
  });

  it('extrudes centred on z, non-indexed', () => {
    const g = extrudeSection(sectionOutline('hBeam', 0.1, 0.1, 0.01), 2);
    g.computeBoundingBox();
    expect(g.index).toBeNull();
    expect(g.boundingBox!.min.z).toBeCloseTo(-1, 9);
    expect(g.boundingBox!.max.z).toBeCloseTo(1, 9);
  });
});
