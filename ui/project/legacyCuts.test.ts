// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { edgeCutsFromCutValues, legacyBoxEdgeCuts, legacySlantCuts, readRoundEdges, rimCutsFromRoundEdges } from './legacyCuts';
import { legacyMaterialOf, wireMeshCellSize } from './legacyMaterials';

const el = (body: string) => new DOMParser().parseFromString(`<_2xLumber>${body}</_2xLumber>`, 'application/xml').documentElement;
const size = { x: 0.089, y: 0.038, z: 1.82 };
const tan = (deg: number) => Math.tan((deg * Math.PI) / 180);
const cutValue = (entry: number, angle: number) => Array.from({ length: 8 }, (_, i) => (i === entry ? angle : 0));

describe('legacy cut values', () => {
  it.each([
    // entry, angle, edge, faceADist, faceBDist
    [0, 30, 4, size.x, size.x * tan(30)],
    [0, -30, 6, size.x, size.x * tan(30)],
    [2, 10, 5, size.x, size.x * tan(10)],
    [2, -10, 7, size.x, size.x * tan(10)],
    [4, 20, 4, size.z * tan(20), size.z],
    [4, -20, 5, size.z * tan(20), size.z],
    [6, 15, 6, size.z * tan(15), size.z],
    [6, -15, 7, size.z * tan(15), size.z],
    [1, 45, 2, size.y, size.y * tan(45)],
    [1, -45, 0, size.y, size.y * tan(45)],
    [3, 5, 1, size.y, size.y * tan(5)],
    [3, -5, 3, size.y, size.y * tan(5)],
    // entry 5 is negated before use
    [5, 12, 8, size.y * tan(12), size.y],
    [5, -12, 9, size.y * tan(12), size.y],
    [7, 25, 10, size.y * tan(25), size.y],
    [7, -25, 11, size.y * tan(25), size.y],
  ])('entry %i at %f° cuts edge %i', (entry, angle, edgeIndex, a, b) => {
    const [cut] = edgeCutsFromCutValues(cutValue(entry, angle), size);
    expect(cut.edgeIndex).toBe(edgeIndex);
    expect(cut.mode).toBe('cut');
    expect(cut.faceADist).toBeCloseTo(a, 12);
    expect(cut.faceBDist).toBeCloseTo(b, 12);
  });

  it('processes the entries in the order 0, 2, 4, 6, 1, 3, 5, 7 and skips angles below 0.001°', () => {
    const cuts = edgeCutsFromCutValues([1, 2, 3, 4, 5, 6, 7, 0.0005], size);
    expect(cuts.map((c) => c.edgeIndex)).toEqual([4, 5, 4, 6, 2, 1, 8]);
  });

  it.each([
    ['"Non"', '<CutValue>Non</CutValue>'],
    ['an empty text', '<CutValue></CutValue>'],
    ['no element', ''],
  ])('gives no edge cuts for %s', (_name, body) => {
    expect(legacyBoxEdgeCuts(el(body), size)).toEqual([]);
  });

  it('follows the cut edges with rounded edges on 4, 6, 7, 5 (mode 1 a chamfer)', () => {
    const cuts = legacyBoxEdgeCuts(el('<CutValue>30,0,0,0,0,0,0,0</CutValue><RoundValue>0.005,0,0.003,0.002</RoundValue><RoundModes>1,0,0,2</RoundModes>'), size);
    expect(cuts.slice(1)).toEqual([
      { edgeIndex: 4, mode: 'chamfer45', faceADist: 0.005, faceBDist: 0.005 },
      { edgeIndex: 7, mode: 'round', faceADist: 0.003, faceBDist: 0.003 },
      { edgeIndex: 5, mode: 'round', faceADist: 0.002, faceBDist: 0.002 },
    ]);
  });

  it('gives round parts rim cuts from values 0 and 2 only', () => {
    const round = readRoundEdges(el('<RoundValue>0.004,0.009,0.002,0.009</RoundValue><RoundModes>0,1,1,1</RoundModes>'));
    expect(rimCutsFromRoundEdges(round)).toEqual([
      { edgeIndex: 0, mode: 'round', faceADist: 0.004, faceBDist: 0.004 },
      { edgeIndex: 1, mode: 'chamfer45', faceADist: 0.002, faceBDist: 0.002 },
    ]);
    expect(rimCutsFromRoundEdges(readRoundEdges(el('<RoundValue>Non</RoundValue>')))).toEqual([]);
  });

  it('gives sheets slant cuts, with the width ends only when asked', () => {
    const sheet = el('<CutValue>10,0,0,-20,30,0,40,0</CutValue>');
    expect(legacySlantCuts(sheet, false)).toEqual([
      { end: 0, axis: 'y', angleDeg: 10 },
      { end: 1, axis: 'xz', angleDeg: -20 },
    ]);
    expect(legacySlantCuts(sheet, true).slice(2)).toEqual([
      { end: 2, axis: 'y', angleDeg: 30 },
      { end: 3, axis: 'y', angleDeg: 40 },
    ]);
  });
});

describe('legacy material codes', () => {
  it.each([
    ['0', { kind: 'waveBoard', subType: 'sineSmall' }],
    ['diyMatTypeWaveBoard2', { kind: 'waveBoard', subType: 'trapezoidal' }],
    ['9', { kind: 'steelProfile', shape: 'channel', material: 'alumi' }],
    ['12', { kind: 'steelProfile', shape: 'tBeam', material: 'steel' }],
    ['14', { kind: 'wireMesh', subType: 'square' }],
    ['diyMatTypeWireMesh3', { kind: 'wireMesh', subType: 'diamond' }],
    ['19', { kind: 'tube', subType: 'plated' }],
    ['28', { kind: 'steelProfile', shape: 'hBeam', material: 'steel' }],
    ['diyTubeMaterialCustom1', { kind: 'tube', subType: 'pvc' }],
    ['34', { kind: 'tube', subType: 'plated' }],
    ['35', null],
    ['99', null],
    ['diyMatTypeUnknown', null],
    ['', null],
  ])('code %s', (code, expected) => {
    expect(legacyMaterialOf(code)).toEqual(expected);
  });

  it.each([
    ['hex', 0.5, 5],
    ['square', 0.5, 10],
    ['diamond', 0.5, 5],
    ['square', 0, undefined],
    ['square', null, undefined],
  ] as const)('%s pitch %s gives cell size %s', (subType, pitch, expected) => {
    expect(wireMeshCellSize(subType, pitch)).toBe(expected);
  });
});
