import { describe, expect, it } from 'vitest';
import { Vector3 } from 'three';
import { formatAxisDelta, formatMeasureLength, measureLegs } from './measureLabels';

describe('measure labels', () => {
  it.each([
    [0.5, 'metric', '500 mm'],
    [0.01234, 'metric', '12.3 mm'],
    [0.0125, 'metric', '12.5 mm'],
  ] as const)('%s m reads %s (%s)', (m, unit, text) => {
    expect(formatMeasureLength(m, unit)).toBe(text);
  });
  it.each([
    ['X', 0.0125, 'X: +12.5 mm'],
    ['Y', -0.3, 'Y: -300 mm'],
    ['Z', 0, 'Z: +0 mm'],
  ] as const)('%s leg of %s reads %s', (axis, m, text) => {
    expect(formatAxisDelta(axis, m, 'metric')).toBe(text);
  });

  it('labels a flat diagonal with x and z legs only', () => {
    const legs = measureLegs(new Vector3(0, 0, 0), new Vector3(0.3, 0, 0.4), 'metric');
    expect(legs.map((l) => [l.axis, l.visible, l.label])).toEqual([
      ['X', true, 'X: +300 mm'],
      ['Y', false, 'Y: +0 mm'],
      ['Z', true, 'Z: +400 mm'],
    ]);
    expect(legs[0].to.toArray()).toEqual([0.3, 0, 0]);
    expect(legs[2].from.toArray()).toEqual([0.3, 0, 0]);
  });

  it.each([
    ['metric', 0.00005, true],
    ['metric', 0.000049, false],
    ['imperial', 0.0254 / 64, true],
    ['imperial', 0.0003, false],
  ] as const)('%s: a %s m leg shows: %s', (unit, dy, shown) => {
    expect(measureLegs(new Vector3(), new Vector3(0, dy, 0), unit)[1].visible).toBe(shown);
  });
});
