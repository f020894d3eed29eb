import { describe, expect, it } from 'vitest';
import { BufferGeometry, BufferAttribute } from 'three';
import type { SlantCut } from '../model/types';
import {
  applySlantCutsToGeometry, buildSheetEndOverlayGeometry, clampSlantCuts, clipPolygonXZ, maxRimFaceADist, maxRimFaceBDist,
  limitSlantAngle, maxSlantAngle, minSizeForRoundEdgeCuts, oppositeEnd, rimOffset, sheetColumnLimits, sheetCutBreakpoints, sheetEndPickBand,
  sheetEndSegment, sheetOutline, slantCutsFromCutAngles, slantPlaneX, slantPlaneZ,
} from './endCuts';

const deg = (r: number) => (r * 180) / Math.PI;

describe('slant cut planes', () => {
  const size = { x: 0.1, y: 0.04, z: 1 };
  it.each([
    [{ end: 0, axis: 'y', angleDeg: 30 }, 0.05, 0, 0.5 - 0.1 * Math.tan(Math.PI / 6)],
    [{ end: 0, axis: 'y', angleDeg: -30 }, -0.05, 0, 0.5 - 0.1 * Math.tan(Math.PI / 6)],
    [{ end: 0, axis: 'xz', angleDeg: 45 }, 0, -0.02, 0.5 - 0.04],
    [{ end: 1, axis: 'y', angleDeg: 45 }, 0.05, 0, 0.1 - 0.5],
    [{ end: 1, axis: 'xz', angleDeg: -45 }, 0, -0.02, 0.04 - 0.5],
  ] as [SlantCut, number, number, number][])('%j at (%f, %f) has z %f', (cut, x, y, z) => {
    expect(slantPlaneZ(x, y, size, cut)).toBeCloseTo(z, 9);
  });

  it('width-end planes swap x and z', () => {
    const s = { x: 1, y: 0.01, z: 0.5 };
    expect(slantPlaneX(-0.25, s, { end: 2, axis: 'y', angleDeg: 45 })).toBeCloseTo(0.5, 9);
    expect(slantPlaneX(0.25, s, { end: 2, axis: 'y', angleDeg: 45 })).toBeCloseTo(0, 9);
  });
});

describe('angle limits', () => {
  it('limits a 90 degree request on a 0.1 x 1 part to atan(10) - 0.01', () => {
    expect(maxSlantAngle({ x: 0.1, y: 0.1, z: 1 }, 'y', 1, null)).toBeCloseTo(deg(Math.atan(10)) - 0.01, 9);
    expect(maxSlantAngle({ x: 1, y: 0.1, z: 0.5 }, 'y', 1, null)).toBeLessThan(45);
    expect(maxSlantAngle({ x: 0, y: 0.1, z: 1 }, 'y', 1, null)).toBe(0);
  });

  it('a same-sign opposite cut uses up length; an opposite-sign cut does not', () => {
    const size = { x: 0.1, y: 0.1, z: 1 };
    const same = maxSlantAngle(size, 'y', 1, { end: 1, axis: 'y', angleDeg: 45 });
    expect(same).toBeCloseTo(deg(Math.atan(0.9 / 0.1)) - 0.01, 9);
    expect(maxSlantAngle(size, 'y', 1, { end: 1, axis: 'y', angleDeg: -45 })).toBeCloseTo(deg(Math.atan(10)) - 0.01, 9);
  });

  it('clamps the second cut against the clamped first so two steep cuts both stay', () => {
    // 0.2 wide, 1 long: limited against each other's raw 80 degrees both would vanish
    const out = clampSlantCuts([{ end: 0, axis: 'y', angleDeg: 80 }, { end: 1, axis: 'y', angleDeg: 80 }], { x: 0.2, y: 0.1, z: 1 });
    expect(out).toHaveLength(2);
    const first = deg(Math.atan(1 / 0.2)) - 0.01;
    expect(out[0].angleDeg).toBeCloseTo(first, 9);
    const left = 1 - 0.2 * Math.tan((first * Math.PI) / 180);
    expect(out[1].angleDeg).toBeGreaterThan(0);
    expect(out[1].angleDeg).toBeCloseTo(deg(Math.atan(left / 0.2)) - 0.01, 9);
  });

  it('drops zero cuts and cuts whose limit is 0, keeps signs', () => {
    const out = clampSlantCuts([
      { end: 0, axis: 'y', angleDeg: 0 },
      { end: 0, axis: 'xz', angleDeg: -89 },
    ], { x: 0.1, y: 0.1, z: 1 });
    expect(out).toEqual([{ end: 0, axis: 'xz', angleDeg: -(deg(Math.atan(10)) - 0.01) }]);
    expect(clampSlantCuts([{ end: 0, axis: 'y', angleDeg: 30 }], { x: 0, y: 0.1, z: 1 })).toEqual([]);
  });

  it('converts cut angles with the plan tilt winning per end', () => {
    expect(slantCutsFromCutAngles([10, 20, 0, -5])).toEqual([{ end: 0, axis: 'y', angleDeg: 10 }, { end: 1, axis: 'xz', angleDeg: -5 }]);
    expect(slantCutsFromCutAngles([10, 20, 0])).toEqual([]);
    expect(slantCutsFromCutAngles([0, 0, 0, 0, 7, 0, 8, 0], true)).toEqual([{ end: 2, axis: 'y', angleDeg: 7 }, { end: 3, axis: 'y', angleDeg: 8 }]);
    expect(oppositeEnd(2)).toBe(3);
  });
});

describe('geometry end cuts', () => {
  it('moves only end vertices onto the cut plane', () => {
    const g = new BufferGeometry();
    g.setAttribute('position', new BufferAttribute(new Float32Array([0.05, 0, 0.5, -0.05, 0, 0.5, 0, 0, 0, 0.05, 0, -0.5]), 3));
    const size = { x: 0.1, y: 0.1, z: 1 };
    applySlantCutsToGeometry(g, size, [{ end: 0, axis: 'y', angleDeg: 45 }], false);
    const p = g.getAttribute('position');
    expect(p.getZ(0)).toBeCloseTo(0.4, 6);
    expect(p.getZ(1)).toBeCloseTo(0.5, 6);
    expect(p.getZ(2)).toBe(0);
    expect(p.getZ(3)).toBeCloseTo(-0.5, 6);
  });
});

describe('sheets in plan', () => {
  const size = { x: 1, y: 0.01, z: 2 };
  it('an xz cut leaves the outline unchanged', () => {
    expect(sheetOutline(size, [{ end: 0, axis: 'xz', angleDeg: 30 }])).toHaveLength(4);
  });

  it('a plan cut on the front end clips a corner', () => {
    const cuts: SlantCut[] = [{ end: 0, axis: 'y', angleDeg: 45 }];
    const out = sheetOutline(size, cuts);
    expect(out).toHaveLength(4);
    expect(sheetColumnLimits(0.5, size, cuts).zFront).toBeCloseTo(0, 9);
    expect(sheetColumnLimits(-0.5, size, cuts).zFront).toBeCloseTo(1, 9);
    expect(sheetCutBreakpoints(size, cuts)).toEqual([]);
  });

  it('cut lines that remove the whole sheet give an empty outline', () => {
    const out = sheetOutline({ x: 1, y: 0.01, z: 0.1 }, [{ end: 0, axis: 'y', angleDeg: 80 }, { end: 1, axis: 'y', angleDeg: -80 }]);
    expect(out).toEqual([]);
  });

  it('breakpoints where a cut meets the sheet end lie inside the width', () => {
    const b = sheetCutBreakpoints({ x: 1, y: 0.01, z: 0.5 }, [{ end: 0, axis: 'y', angleDeg: 45 }]);
    expect(b).toHaveLength(1);
    expect(b[0]).toBeCloseTo(0, 9);
  });

  it('clipPolygonXZ keeps the inside half', () => {
    const sq = [{ x: 0, z: 0 }, { x: 1, z: 0 }, { x: 1, z: 1 }, { x: 0, z: 1 }];
    const half = clipPolygonXZ(sq, (p) => p.x - 0.5);
    expect(half.map((p) => [p.x, p.z])).toEqual([[0, 0], [0.5, 0], [0.5, 1], [0, 1]]);
  });

  it('pick bands, end segments and the end overlay', () => {
    expect(sheetEndPickBand({ x: 0.05, y: 0, z: 2 }, 2)).toBe(0.01);
    expect(sheetEndPickBand({ x: 0.05, y: 0, z: 2 }, 0)).toBe(0.04);
    const seg = sheetEndSegment(size, [], 0)!;
    expect([seg.a.x, seg.b.x]).toEqual([-0.5, 0.5]);
    const g = buildSheetEndOverlayGeometry(size, [], 0, 0.04);
    g.computeBoundingBox();
    expect(g.boundingBox!.min.z).toBeCloseTo(0.96, 6);
    expect(g.boundingBox!.max.z).toBeCloseTo(1, 6);
  });
});

describe('rim limits', () => {
  it('gives rim offsets, depth limits and minimum sizes', () => {
    expect(rimOffset(1, 0.4)).toBe(-0.2);
    expect(rimOffset(2, 0.4)).toBeNull();
    expect(maxRimFaceADist('cut', 0.02)).toBe(0.04);
    expect(maxRimFaceADist('round', 0.02)).toBe(0.02);
    expect(maxRimFaceBDist(0.1, 0.03)).toBeCloseTo(0.07, 12);
    expect(minSizeForRoundEdgeCuts([])).toEqual({ x: 0.001, y: 0.001, z: 0.001 });
    expect(minSizeForRoundEdgeCuts([
      { edgeIndex: 0, mode: 'round', faceADist: 0.005, faceBDist: 0.01 },
      { edgeIndex: 1, mode: 'cut', faceADist: 0.002, faceBDist: 0.02 },
    ])).toEqual({ x: 0.01, y: 0.01, z: 0.03 });
  });
});

describe('limitSlantAngle', () => {
  const part = { x: 0.1, y: 0.1, z: 1 };
  it.each([
    // atan(10) - 0.01 = 84.279..: nearest rounding would give 84.3, past the limit
    [90, 'y', null, 0, 84.2],
    [-90, 'y', null, 0, -84.2],
    [84.29, 'y', null, 0, 84.2],
    [12.3, 'y', null, 0, 12.3],
    [30.06, 'y', null, 1, 30],
    [0.04, 'y', null, 0, 0],
    [Number.NaN, 'y', null, 0, 0],
    [89, 'y', { end: 1, axis: 'y', angleDeg: 80 }, 0, 76.9],
    [60, 'y', { end: 1, axis: 'y', angleDeg: -80 }, 0, 60],
  ] as [number, 'y' | 'xz', SlantCut | null, number, number][])('%f on axis %s against %j (end %i) gives %f', (asked, axis, opposite, end, expected) => {
    const got = limitSlantAngle(asked, part, axis, opposite, end);
    expect(got).toBeCloseTo(expected, 9);
    expect(Math.abs(got)).toBeLessThanOrEqual(maxSlantAngle(part, axis, Math.sign(asked) || 1, opposite, end));
  });

  it('never exceeds the limit over a sweep of part shapes', () => {
    for (let w = 0.01; w < 2; w += 0.0137) {
      const size = { x: w, y: 0.05, z: 0.7 };
      const limit = maxSlantAngle(size, 'y', 1, null);
      expect(limitSlantAngle(89, size, 'y', null, 0)).toBeLessThanOrEqual(limit);
    }
  });
});
