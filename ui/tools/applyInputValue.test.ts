import { describe, expect, it, vi } from 'vitest';
import { applyInputValue, readBalloonInput } from './applyInputValue';
import { balloonFieldText, balloonValueText, canStepDown, canStepUp, type BalloonContext } from './balloonContext';

const INCH = 0.0254;

function context(unit: string, currentValue: number) {
  const onApplyDelta = vi.fn<(delta: number) => void>();
  const ctx: BalloonContext = { unit, currentValue, stepSize: 0.0005, onApplyDelta };
  return Object.assign(ctx, { onApplyDelta });
}

describe('typed balloon values', () => {
  // [text, unit, lengthUnit, current, applied delta | 'unreadable' | 'unchanged']
  it.each([
    // metric lengths (metres in, metres out)
    ['+5', 'length', 'metric', 0, 0.005],
    ['5', 'length', 'metric', 0, 0.005],
    ['5', 'length', 'metric', 0.002, 0.003],
    ['-5', 'length', 'metric', 0, -0.005],
    ['1200/2', 'length', 'metric', 0.6, 'unchanged'],
    ['1200/2', 'length', 'metric', 0.5, 0.1],
    ['*2', 'length', 'metric', 0.3, 0.3],
    ['１２００／２', 'length', 'metric', 0.5, 0.1],
    ['２０', 'length', 'metric', 0, 0.02],
    ['＋１０', 'length', 'metric', 0.6, 0.01],
    ['12 cm', 'length', 'metric', 0, 0.12],
    ['+1 cm', 'length', 'metric', 0.2, 0.01],
    ['  610  ', 'length', 'metric', 0.6, 0.01],
    ['abc', 'length', 'metric', 0.6, 'unreadable'],
    ['5++2', 'length', 'metric', 0.6, 'unreadable'],
    ['', 'length', 'metric', 0.6, 'unreadable'],
    ['1/0', 'length', 'metric', 0.6, 'unreadable'],
    ['600.0000001', 'length', 'metric', 0.6, 'unchanged'],
    // imperial lengths: bare numbers and fractions are inches
    ['1', 'length', 'imperial', 0, INCH],
    ['+2', 'length', 'imperial', 0.1, 2 * INCH],
    ['-2', 'length', 'imperial', 0.1, -2 * INCH],
    ['1 1/2', 'length', 'imperial', 0, 1.5 * INCH],
    ['+1/2', 'length', 'imperial', 0.1, 0.5 * INCH],
    ['-1 1/2', 'length', 'imperial', 0.1, -1.5 * INCH],
    ["2'", 'length', 'imperial', 0, 24 * INCH],
    ['10 mm', 'length', 'imperial', 0, 0.01],
    ['2*3', 'length', 'imperial', 0, 'unreadable'],
    ['inch', 'length', 'imperial', 0, 'unreadable'],
    // degrees: arithmetic or a leading number
    ['+5', '°', 'metric', 45, 5],
    ['-5', '°', 'metric', 45, -5],
    ['90', '°', 'metric', 45, 45],
    ['(10+20)*3', '°', 'metric', 0, 90],
    ['-3*2', '°', 'metric', 10, -16],
    ['12.5deg', '°', 'metric', 10, 2.5],
    ['+7deg', '°', 'metric', 10, 7],
    ['９０', '°', 'metric', 45, 45],
    ['deg', '°', 'metric', 45, 'unreadable'],
    ['5*', '°', 'metric', 45, 'unreadable'],
    ['45', '°', 'metric', 45, 'unchanged'],
  ] as const)('%j (%s, %s) from %s', (text, unit, lengthUnit, current, expected) => {
    const ctx = context(unit, current);
    const result = applyInputValue(text, ctx, lengthUnit);
    if (typeof expected === 'number') {
      expect(result.kind).toBe('applied');
      expect(ctx.onApplyDelta).toHaveBeenCalledTimes(1);
      expect(ctx.onApplyDelta.mock.calls[0][0]).toBeCloseTo(expected, 9);
      if (result.kind === 'applied') expect(result.value).toBeCloseTo(current + expected, 9);
    } else {
      expect(result.kind).toBe(expected);
      expect(ctx.onApplyDelta).not.toHaveBeenCalled();
    }
  });

  it('never reads past arithmetic: a script-looking text is unreadable', () => {
    for (const text of ['alert(1)', '1;2', 'Math.PI', '2**3', '0x10']) {
      expect(readBalloonInput(text, 'length', 0, 'metric')).toBeNull();
    }
    expect(readBalloonInput('2**3', '°', 0)).toBeNull();
  });
});

describe('balloon texts and step buttons', () => {
  it.each([
    [0, 'length', 'metric', '0 mm', '0'],
    [0.6, 'length', 'metric', '600 mm', '600'],
    [0.61234, 'length', 'metric', '612.3 mm', '612.3'],
    [0.0254, 'length', 'imperial', '1"', '1'],
    [45, '°', 'metric', '45.0°', '45.0'],
  ] as const)('%s %s (%s) shows %j and %j in the field', (value, unit, units, collapsed, field) => {
    expect(balloonValueText(value, unit, units)).toBe(collapsed);
    expect(balloonFieldText(value, unit, units)).toBe(field);
  });

  it.each([
    [1.82, 1.82, false],
    [1.8196, 1.82, true],
    [1.819996, 1.82, false],
  ])('value %s with max %s: + enabled %s', (currentValue, max, enabled) => {
    expect(canStepUp({ currentValue, stepSize: 0.0005, max })).toBe(enabled);
  });

  it('− follows the minimum the same way and both are free without limits', () => {
    expect(canStepDown({ currentValue: 0.001, stepSize: 0.0005, min: 0.001 })).toBe(false);
    expect(canStepDown({ currentValue: 0.0016, stepSize: 0.0005, min: 0.001 })).toBe(true);
    expect(canStepUp({ currentValue: 1e9, stepSize: 1 })).toBe(true);
  });
});
