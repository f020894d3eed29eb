import { describe, expect, it } from 'vitest';
import type { StandardLike } from '../model/types';
import { groupStandardsByName, standardSizeText } from './standardSizeText';

const mm = (x: number, y: number, z: number) => ({ x: x / 1000, y: y / 1000, z: z / 1000 });
const std = (targetType: string, size: { x: number; y: number; z: number }, extra: Partial<StandardLike> = {}, name = 'S', id = 's'): StandardLike => ({
  id,
  name,
  targetType,
  size,
  ...extra,
});

describe('size text of a standard', () => {
  it.each([
    ['lumber: thickness, width, length', std('lumber', mm(89, 38, 1820)), '38 × 89 × 1820', "1 1/2 × 3 1/2 × 5' 11 21/32"],
    ['board: width in feet, thickness, length', std('board', mm(910, 12, 1820)), '910 × 12 × 1820', "2' 11 13/16 × 15/32 × 5' 11 21/32"],
    ['round bar', std('cylinder', mm(30, 30, 910)), 'Φ30 × 910', "Φ1 3/16 × 2' 11 13/16"],
    ['round board', std('roundBoard', mm(450, 18, 450)), 'Φ450 × 450', "Φ17 23/32 × 1' 5 23/32"],
    ['tube with its wall', std('tube', mm(25, 25, 1820), { tubeThickness: 0.002 }), 'Φ25 × 1820  t:2', "Φ31/32 × 5' 11 21/32  t:3/32"],
    ['tube without a wall', std('tube', mm(25, 25, 1820)), 'Φ25 × 1820', "Φ31/32 × 5' 11 21/32"],
    ['corrugated sheet', std('waveBoard', mm(655, 12, 1820), { waveThickness: 0.0007 }), '655 × 1820  t:1', "25 25/32 × 5' 11 21/32  t:1/32"],
    ['wire mesh', std('wireMesh', mm(450, 2, 1000)), '450 × 1000', "17 23/32 × 3' 3 3/8"],
    ['steel section, no blanks', std('steelProfile', mm(30, 30, 1000), { steelThickness: 0.003 }), '30×30×1000  t:3', "1 3/16×1 3/16×3' 3 3/8  t:1/8"],
  ])('%s', (_case, standard, metric, imperial) => {
    expect(standardSizeText(standard, 'metric')).toBe(metric);
    expect(standardSizeText(standard, 'imperial')).toBe(imperial);
  });

  it.each([
    ['sphere', {}, 'Φ20'],
    ['circle', {}, 'Φ20 × 40'],
    ['cone', {}, 'Φ20 × 40'],
    ['frustum', { extrudeTopDiameter: 0.01 }, 'Φ20 → Φ10 × 40'],
    ['frustum', {}, 'Φ20 × 40'],
    ['pipe', { extrudeHoleDiameter: 0.015 }, 'Φ20 × 40  Φ15'],
    ['roundHole', { extrudeHoleDiameter: 0.015 }, '20 × 30 × 40  Φ15'],
    ['hexagonalHole', { extrudeHoleDiameter: 0.015 }, '20 × 30 × 40  Φ15'],
    ['text', { extrudeText: 'Hi' }, '20 × 30 × 40  "Hi"'],
    ['panel', {}, '20 × 30 × 40'],
    ['rightTriangle', {}, '20 × 30 × 40'],
  ])('printable %s', (shape, extra, text) => {
    expect(standardSizeText(std('extrude', mm(20, 30, 40), { extrudeShape: shape, ...extra }), 'metric')).toBe(text);
  });
});

describe('groups of standards', () => {
  it('groups by name in order of first appearance, sizes by volume, then z, x, y', () => {
    const list = [
      std('lumber', mm(89, 38, 1820), {}, 'B', 'b-long'),
      std('lumber', mm(30, 30, 900), {}, 'A', 'a'),
      std('lumber', mm(89, 38, 910), {}, 'B', 'b-short'),
      // equal volumes: the shorter first, then the narrower
      std('lumber', mm(20, 10, 100), {}, 'C', 'c-long'),
      std('lumber', mm(40, 10, 50), {}, 'C', 'c-wide'),
      std('lumber', mm(10, 40, 50), {}, 'C', 'c-thick'),
    ];
    expect(groupStandardsByName(list).map((g) => [g.name, g.items.map((s) => s.id)])).toEqual([
      ['B', ['b-short', 'b-long']],
      ['A', ['a']],
      ['C', ['c-thick', 'c-wide', 'c-long']],
    ]);
  });

  it('counts volumes within float noise as equal', () => {
    const a = std('board', { x: 0.1 * 3, y: 0.01, z: 1 }, {}, 'N', 'a');
    const b = std('board', { x: 0.3, y: 0.01, z: 0.9999999 }, {}, 'N', 'b');
    const c = std('board', { x: 0.30000000000000004, y: 0.01, z: 1 }, {}, 'N', 'c');
    // b has a truly smaller volume; a and c differ by noise only and keep x order (a first: equal)
    expect(groupStandardsByName([a, c, b])[0].items.map((s) => s.id)).toEqual(['b', 'a', 'c']);
  });
});
