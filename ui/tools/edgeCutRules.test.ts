import { describe, expect, it } from 'vitest';
import type { EdgeCut, EdgeCutMode } from '../model/types';
import {
  applyBevelAngle, applyEdgeValue, boxEdgeMaxima, clampRimCut, edgeAngleText, enforceMultiEdgeMode, isEdgeModeEnabled,
  mergeEdgeCuts, oppositeParallelEdge, rimMaxima, roundToEdgeStep, scaledEdgeList, switchEdgeMode, type EdgeCutValues,
} from './edgeCutRules';

const board = { x: 0.3, y: 0.045, z: 1.2 };
const mm = (v: number) => v / 1000;
const vals = (mode: EdgeCutMode, a: number, b: number, bevelDeg = 45): EdgeCutValues =>
  ({ mode, faceADist: mm(a), faceBDist: mm(b), bevelDeg });

describe('box edge maxima', () => {
  it.each([
    [0, 'A', 2], [0, 'B', 1], [5, 'A', 7], [5, 'B', 4], [9, 'A', 11], [9, 'B', 8],
  ] as const)('edge %i cone %s faces edge %i', (edge, cone, other) => {
    expect(oppositeParallelEdge(edge, cone)).toBe(other);
  });

  it('one selected edge leaves room for the opposite parallel edge', () => {
    const cuts: EdgeCut[] = [
      { edgeIndex: 2, mode: 'cut', faceADist: mm(20), faceBDist: mm(5) },
      { edgeIndex: 1, mode: 'cut', faceADist: mm(3), faceBDist: mm(100) },
    ];
    const m = boxEdgeMaxima(0, board, cuts, 1)!;
    expect(m.a).toBeCloseTo(mm(25), 12);
    expect(m.b).toBeCloseTo(1.2 - 0.1, 12);
    // with several edges the overlap is handled by scaling instead
    expect(boxEdgeMaxima(0, board, cuts, 2)).toEqual({ a: 0.045, b: 1.2 });
    expect(boxEdgeMaxima(12, board, cuts, 1)).toBeNull();
  });

  it('never goes below 0', () => {
    const cuts: EdgeCut[] = [{ edgeIndex: 2, mode: 'cut', faceADist: 0.06, faceBDist: 0 }];
    expect(boxEdgeMaxima(0, board, cuts, 1)!.a).toBe(0);
  });
});

describe('rim maxima', () => {
  it.each([
    ['cut', 0.05, 0.3, 0, 0.1, 0.3],
    ['round', 0.05, 0.3, 0, 0.05, 0.05],
    ['round', 0.05, 0.03, 0.01, 0.02, 0.02],
    ['chamfer45', 0.05, 0.3, 0.1, 0.05, 0.2],
  ] as [EdgeCutMode, number, number, number, number, number][])('%s r=%f l=%f other B=%f', (mode, r, l, other, a, b) => {
    const m = rimMaxima(mode, r, l, other);
    expect(m.a).toBeCloseTo(a, 12);
    expect(m.b).toBeCloseTo(b, 12);
  });

  it('clamps a stored rim and drops an empty one', () => {
    expect(clampRimCut({ edgeIndex: 0, mode: 'round', faceADist: 0.2, faceBDist: 0.01 }, 0.05, 0.3, 0))
      .toEqual({ edgeIndex: 0, mode: 'round', faceADist: 0.05, faceBDist: 0.01 });
    expect(clampRimCut({ edgeIndex: 1, mode: 'cut', faceADist: 0, faceBDist: 0 }, 0.05, 0.3, 0)).toBeNull();
  });
});

describe('applying a value by mode', () => {
  const max = { a: mm(45), b: mm(1200) };
  it.each([
    ['cut moves only cone A', vals('cut', 5, 7), 'A', mm(12.2), 12, 7],
    ['cut moves only cone B', vals('cut', 5, 7), 'B', mm(30), 5, 30],
    ['roundEllipse moves only its cone', vals('roundEllipse', 5, 7), 'B', mm(9), 5, 9],
    ['round moves both', vals('round', 5, 5), 'B', mm(8), 8, 8],
    ['round keeps both within the smaller maximum', vals('round', 5, 5), 'B', mm(80), 45, 45],
    ['bevel at 45 from A', vals('chamfer45', 0, 0), 'A', mm(10), 10, 10],
    ['bevel at 30 from B', vals('chamfer45', 0, 0, 30), 'B', mm(10), 17.5, 10],
    ['bevel limited by A', vals('chamfer45', 0, 0, 60), 'B', mm(100), 45, 78],
    ['a value is rounded to 0.5 mm', vals('cut', 0, 0), 'A', mm(3.26), 3.5, 0],
  ] as const)('%s', (_name, start, cone, value, a, b) => {
    const got = applyEdgeValue(start, cone, value, max);
    expect(got.faceADist * 1000).toBeCloseTo(a, 9);
    expect(got.faceBDist * 1000).toBeCloseTo(b, 9);
  });

  it('the bevel B limit pulls A back', () => {
    const got = applyEdgeValue(vals('chamfer45', 0, 0, 45), 'A', mm(40), { a: mm(45), b: mm(20) });
    expect(got.faceADist).toBeCloseTo(mm(20), 12);
    expect(got.faceBDist).toBeCloseTo(mm(20), 12);
  });

  it('ignores negative and non-finite values', () => {
    const v = vals('cut', 5, 7);
    expect(applyEdgeValue(v, 'A', -1, max)).toBe(v);
    expect(applyEdgeValue(v, 'A', Number.NaN, max)).toBe(v);
  });

  it('rounding never passes the maximum', () => {
    expect(roundToEdgeStep(0.02526, 0.02526)).toBeCloseTo(0.025, 12);
    expect(roundToEdgeStep(0.0002)).toBe(0);
  });
});

describe('mode buttons and the multi-edge rule', () => {
  const max = { a: mm(45), b: mm(1200) };
  it('round takes the mean; bevel takes its angle from the distances', () => {
    const r = switchEdgeMode(vals('cut', 10, 20), 'round', max, 'box');
    expect([r.faceADist, r.faceBDist].map((v) => v * 1000)).toEqual([15, 15]);
    const c = switchEdgeMode(vals('cut', 10, 20), 'chamfer45', max, 'box');
    expect(c.bevelDeg).toBeCloseTo((Math.atan2(20, 10) * 180) / Math.PI, 9);
    expect(c.faceBDist * 1000).toBeCloseTo(20, 9);
    const rim = switchEdgeMode(vals('cut', 10, 20, 30), 'chamfer45', max, 'rim');
    expect(rim.bevelDeg).toBe(45);
    expect(rim.faceBDist * 1000).toBeCloseTo(10, 9);
    expect(switchEdgeMode(vals('round', 10, 10), 'roundEllipse', max, 'box')).toMatchObject({ faceADist: mm(10), faceBDist: mm(10) });
  });

  it.each([
    ['cut', 1, true], ['cut', 2, false], ['roundEllipse', 3, false], ['round', 2, true], ['chamfer45', 12, true],
  ] as [EdgeCutMode, number, boolean][])('%s with %i edges enabled: %s', (mode, n, enabled) => {
    expect(isEdgeModeEnabled(mode, n)).toBe(enabled);
  });

  it('two edges switch a cut edge to a bevel with the angle of its distances', () => {
    const forced = enforceMultiEdgeMode(vals('cut', 10, 5), 2, max)!;
    expect(forced.mode).toBe('chamfer45');
    expect(forced.bevelDeg).toBeCloseTo((Math.atan2(5, 10) * 180) / Math.PI, 9);
    expect(enforceMultiEdgeMode(vals('round', 10, 10), 2, max)).toBeNull();
    expect(enforceMultiEdgeMode(vals('cut', 10, 5), 1, max)).toBeNull();
  });

  it('label angle by mode and a typed bevel angle', () => {
    expect(edgeAngleText(vals('cut', 10, 10))).toEqual({ text: '45.0°', editable: false });
    expect(edgeAngleText(vals('cut', 0, 10)).text).toBe('0.0°');
    expect(edgeAngleText(vals('round', 1, 1)).text).toBe('—');
    expect(edgeAngleText(vals('chamfer45', 1, 1, 30)).editable).toBe(true);
    const b = applyBevelAngle(vals('chamfer45', 10, 10), 95, max);
    expect(b.bevelDeg).toBe(89);
    expect(b.faceBDist).toBeCloseTo(roundToEdgeStep(mm(10) * Math.tan((89 * Math.PI) / 180)), 12);
  });
});

describe('reported and stored lists', () => {
  it('selected edges share the values and are scaled when opposite cuts meet', () => {
    const list = scaledEdgeList([0, 2], vals('chamfer45', 30, 30), board);
    // 30 + 30 mm on a 45 mm face: shrunk by 60/45 and rounded down to 0.5 mm
    expect(list.map((c) => c.faceADist * 1000)).toEqual([22.5, 22.5]);
    expect(list.map((c) => c.edgeIndex)).toEqual([0, 2]);
  });

  it.each([
    // edges 0 and 2 share the +z face: 30 + 30 mm across its 45 mm
    ['opposite on one face', [0, 2], 30, 22.5],
    // edges 0 and 1 share the top face along z: 1200 mm leave room
    ['far apart on one face', [0, 1], 30, 30],
    // edges 0 and 3 share no face
    ['no shared face', [0, 3], 40, 40],
    // three edges round the +z end: 0 and 2 across y, 4 and 6 would be across x
    ['the worst pair decides for all', [0, 2, 4], 25, 22.5],
  ] as [string, number[], number, number][])('scaling: %s', (_name, edges, dist, expected) => {
    const list = scaledEdgeList(edges, vals('round', dist, dist), board);
    expect(list.map((c) => c.faceADist * 1000)).toEqual(edges.map(() => expected));
  });

  it('replaces entries in place and drops edges with no distance', () => {
    const existing: EdgeCut[] = [
      { edgeIndex: 3, mode: 'cut', faceADist: 0.01, faceBDist: 0.01 },
      { edgeIndex: 0, mode: 'cut', faceADist: 0.01, faceBDist: 0.01 },
      { edgeIndex: 8, mode: 'round', faceADist: 0.002, faceBDist: 0.002 },
    ];
    const merged = mergeEdgeCuts(existing, [
      { edgeIndex: 0, mode: 'round', faceADist: 0.005, faceBDist: 0.005 },
      { edgeIndex: 8, mode: 'round', faceADist: 0, faceBDist: 0 },
      { edgeIndex: 4, mode: 'round', faceADist: 0.005, faceBDist: 0.005 },
    ]);
    expect(merged.map((c) => [c.edgeIndex, c.mode])).toEqual([[3, 'cut'], [0, 'round'], [4, 'round']]);
  });
});
