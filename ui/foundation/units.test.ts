import { afterEach, describe, expect, it } from 'vitest';
import { i18n } from './i18n';
import { settingsStore } from './settingsStore';
import {
  areaFieldSpec,
  areaFromDisplay,
  areaUnitLabel,
  formatArea,
  formatLength,
  formatLengthMm,
  formatVolume,
  formatWeight,
  gramsFromDisplayWeight,
  kgFromDisplayWeight,
  kgToDisplayWeight,
  lengthInputStep,
  mlFromDisplayVolume,
  parseLength,
  resolveLengthUnit,
  resolveVolumeUnit,
  resolveWeightUnit,
  volumeFieldSpec,
  weightFieldSpec,
  weightUnitLabel,
  type FormatLengthOptions,
} from './units';

const IN = '"';

describe('unit resolution', () => {
  const language = i18n.language;
  afterEach(async () => {
    settingsStore.getState().setLengthUnit('auto');
    settingsStore.getState().setWeightUnit('auto');
    await i18n.changeLanguage(language);
  });

  it.each([
    ['metric', 'en', 'metric'],
    ['imperial', 'ja', 'imperial'],
    ['auto', 'en', 'imperial'],
    ['auto', 'en-GB', 'imperial'],
    ['auto', 'ja', 'metric'],
    ['auto', 'de', 'metric'],
  ] as const)('%s with language %s is %s', (preference, lang, expected) => {
    expect(resolveLengthUnit(preference, lang)).toBe(expected);
    expect(resolveWeightUnit(preference, lang)).toBe(expected);
    expect(resolveVolumeUnit(preference, lang)).toBe(expected);
  });

  it('reads the preference and the interface language when no argument is given', async () => {
    await i18n.changeLanguage('ja');
    expect(resolveLengthUnit()).toBe('metric');
    await i18n.changeLanguage('en');
    expect(resolveLengthUnit()).toBe('imperial');
    settingsStore.getState().setLengthUnit('metric');
    expect(resolveLengthUnit()).toBe('metric');
    expect(resolveWeightUnit()).toBe('imperial');
    settingsStore.getState().setWeightUnit('metric');
    expect(formatWeight(1)).toBe('1.00 kg');
  });

  it('uses 0.5 mm and 1/32 inch as input steps', () => {
    expect(lengthInputStep('metric')).toBe(0.0005);
    expect(lengthInputStep('imperial')).toBeCloseTo(0.0254 / 32, 12);
  });
});

describe('formatLength', () => {
  const imperial: FormatLengthOptions = { unitOverride: 'imperial' };
  const metric: FormatLengthOptions = { unitOverride: 'metric' };
  it.each<[number, FormatLengthOptions, string]>([
    [Number.NaN, metric, '—'],
    [Number.POSITIVE_INFINITY, imperial, '—'],
    [0.0254, imperial, `1${IN}`],
    [0.3175, imperial, `12 1/2${IN}`],
    [0.3175, { ...imperial, feetInches: true }, `1' 1/2${IN}`],
    [0.3048, { ...imperial, feetInches: true }, `1'`],
    [0.3048, { ...imperial, feetInches: true, withUnit: false }, `1'`],
    [1.0, { ...imperial, feetInches: true }, `3' 3 3/8${IN}`],
    [-1.0, { ...imperial, feetInches: true }, `-3' 3 3/8${IN}`],
    [0.2, { ...imperial, feetInches: true }, `7 7/8${IN}`],
    [-0.0127, imperial, `-1/2${IN}`],
    [0.0127, { ...imperial, withUnit: false }, '1/2'],
    [0.001, imperial, `1/32${IN}`],
    [0.001, { ...imperial, inchDenominator: 16 }, `1/16${IN}`],
    [0.001, { ...imperial, inchDenominator: 0 }, `1/32${IN}`],
    [-0.0000001, imperial, `0${IN}`],
    [0.0015, { ...metric, decimals: 1, trimTrailingZeros: true }, '1.5 mm'],
    [1.2, { ...metric, decimals: 2, trimTrailingZeros: true }, '1200 mm'],
    [1.2, { ...metric, decimals: 2 }, '1200.00 mm'],
    [1.2, metric, '1200 mm'],
    [1.2, { ...metric, withUnit: false }, '1200'],
    [0.00125, { ...metric, decimals: 1 }, '1.3 mm'],
    [-0.0001, metric, '0 mm'],
    [-0.01, { ...metric, decimals: 1, trimTrailingZeros: true }, '-10 mm'],
    [0.5, { ...metric, decimals: 500 }, `500.${'0'.repeat(100)} mm`],
  ])('%s m with %j gives %s', (metres, options, expected) => {
    expect(formatLength(metres, options)).toBe(expected);
  });

  it('formats millimetres like metres', () => {
    expect(formatLengthMm(304.8, { unitOverride: 'imperial', feetInches: true })).toBe(`1'`);
    expect(formatLengthMm(12.5, { unitOverride: 'metric', decimals: 1 })).toBe('12.5 mm');
  });
});

describe('parseLength', () => {
  it.each<[string, 'metric' | 'imperial', number | null]>([
    ['1 1/2', 'metric', 0.0381],
    ['1 1/2', 'imperial', 0.0381],
    ['1-1/2', 'metric', 0.0381],
    ['-1 1/2', 'metric', -0.0381],
    ['3/4"', 'metric', 0.01905],
    ['1/2 mm', 'imperial', 0.0005],
    ['1/2cm', 'metric', 0.005],
    ['1/2 m', 'metric', 0.5],
    ['1,200', 'metric', 1.2],
    ['1200', 'metric', 1.2],
    ['12', 'imperial', 0.3048],
    ["2'", 'metric', 0.6096],
    ["1.5'", 'metric', 0.4572],
    ["1 1/2'", 'metric', null],
    ['3/0', 'metric', null],
    ['3/0 in', 'metric', null],
    ['12 cm', 'imperial', 0.12],
    ['12 CM', 'imperial', 0.12],
    ['5 MM', 'imperial', 0.005],
    ['2 inch', 'metric', 0.0508],
    ['2in', 'metric', 0.0508],
    ['2"', 'metric', 0.0508],
    ['1.5 m', 'imperial', 1.5],
    ['-20', 'metric', -0.02],
    ['  42  ', 'metric', 0.042],
    ['', 'metric', null],
    ['   ', 'metric', null],
    ['mm', 'metric', null],
    ['abc', 'metric', null],
    ['12abc', 'metric', null],
    ['1e400', 'metric', null],
    ['1e308cm', 'metric', null],
    ['1e308 mm', 'metric', 1e305],
    ["1e308'", 'metric', null],
    ['1e308"', 'metric', null],
    [`1/${'9'.repeat(400)}`, 'metric', null],
    [`${'9'.repeat(400)}/3`, 'metric', null],
    [`${'9'.repeat(400)}/${'9'.repeat(400)} in`, 'metric', null],
    [`1 ${'9'.repeat(400)}/4`, 'metric', null],
    ['9'.repeat(400), 'metric', null],
    ['2 min', 'metric', null],
  ])('%j assuming %s gives %s', (text, assumeUnit, expected) => {
    const value = parseLength(text, { assumeUnit });
    if (expected === null) expect(value).toBeNull();
    else expect(value).toBeCloseTo(expected, 10);
  });

  it('reads the text formatLength writes back to the same length', () => {
    for (const metres of [0.0254, 0.3175, 1.2, 0.0015]) {
      const text = formatLength(metres, { unitOverride: 'imperial' });
      // within half a 1/32 inch
      expect(Math.abs(parseLength(text, { assumeUnit: 'metric' })! - metres)).toBeLessThanOrEqual(0.0254 / 64);
    }
    expect(parseLength(formatLength(0.0015, { unitOverride: 'metric', decimals: 1 }))).toBeCloseTo(0.0015, 10);
  });
});

describe('weights', () => {
  it.each<[number, UnitArgs, string]>([
    [Number.NaN, { unitOverride: 'metric' }, '—'],
    [1, { unitOverride: 'imperial' }, '2.20 lb'],
    [1, { unitOverride: 'metric' }, '1.00 kg'],
    [12.345, { unitOverride: 'metric', decimals: 1, withUnit: false }, '12.3'],
    [0.5, { unitOverride: 'imperial', decimals: 3 }, '1.102 lb'],
  ])('formatWeight(%s, %j) is %s', (kg, options, expected) => {
    expect(formatWeight(kg, options)).toBe(expected);
  });

  it('converts field values', () => {
    expect(weightUnitLabel('imperial')).toBe('lb');
    expect(weightUnitLabel('metric')).toBe('kg');
    expect(gramsFromDisplayWeight(2.20462262, 'imperial')).toBeCloseTo(1000, 9);
    expect(gramsFromDisplayWeight(250, 'metric')).toBe(250);
    expect(kgToDisplayWeight(2, 'imperial')).toBeCloseTo(4.40924524, 9);
    expect(kgFromDisplayWeight(4.40924524, 'imperial')).toBeCloseTo(2, 9);
    expect(kgToDisplayWeight(2, 'metric')).toBe(2);
  });

  it.each([
    [0, 'metric', { display: undefined, suffix: 'g', step: 10 }],
    [-5, 'imperial', { display: undefined, suffix: 'lb', step: 0.01 }],
    [1234, 'metric', { display: 1240, suffix: 'g', step: 10 }],
    [1230, 'metric', { display: 1230, suffix: 'g', step: 10 }],
    [1000, 'imperial', { display: 2.21, suffix: 'lb', step: 0.01 }],
  ] as const)('weightFieldSpec(%s g, %s)', (grams, unit, expected) => {
    expect(weightFieldSpec(grams, unit)).toEqual(expected);
  });
});

type UnitArgs = { unitOverride?: 'metric' | 'imperial'; withUnit?: boolean; decimals?: number };

describe('volumes', () => {
  it.each<[number, Parameters<typeof formatVolume>[1], string]>([
    [4000, { unitOverride: 'imperial' }, '1.06 gal'],
    [100, { unitOverride: 'imperial' }, '3.38 fl oz'],
    [1000, { unitOverride: 'imperial' }, '1.06 qt'],
    [-4000, { unitOverride: 'imperial' }, '-1.06 gal'],
    [100, { unitOverride: 'imperial', imperialUnitOverride: 'qt' }, '0.11 qt'],
    [1000, { unitOverride: 'metric' }, '1000 ml'],
    [1000.4, { unitOverride: 'metric', decimals: 1, withUnit: false }, '1000.4'],
    [Number.NaN, { unitOverride: 'imperial' }, '—'],
  ])('formatVolume(%s, %j) is %s', (ml, options, expected) => {
    expect(formatVolume(ml, options)).toBe(expected);
  });

  it('converts field values with the unit of the reference volume', () => {
    expect(mlFromDisplayVolume(2, 'imperial', 4000)).toBeCloseTo(7570.823568, 6);
    expect(mlFromDisplayVolume(2, 'imperial', 1000)).toBeCloseTo(1892.705892, 6);
    expect(mlFromDisplayVolume(2, 'imperial')).toBeCloseTo(59.147059125, 9);
    expect(mlFromDisplayVolume(2, 'metric', 4000)).toBe(2);
  });

  it.each([
    [0, 'imperial', { display: undefined, suffix: 'fl oz', step: 0.01 }],
    [0, 'metric', { display: undefined, suffix: 'ml', step: 1 }],
    [4000, 'imperial', { display: 1.06, suffix: 'gal', step: 0.01 }],
    [100, 'imperial', { display: 3.38, suffix: 'fl oz', step: 0.01 }],
    [750, 'metric', { display: 750, suffix: 'ml', step: 1 }],
  ] as const)('volumeFieldSpec(%s ml, %s)', (ml, unit, expected) => {
    expect(volumeFieldSpec(ml, unit)).toEqual(expected);
  });
});

describe('areas', () => {
  it('format, label and convert in the length unit', () => {
    expect(formatArea(1, { unitOverride: 'imperial' })).toBe('10.76 ft²');
    expect(formatArea(1.5, { unitOverride: 'metric' })).toBe('1.50 m²');
    expect(formatArea(1.5, { unitOverride: 'metric', decimals: 0, withUnit: false })).toBe('2');
    expect(formatArea(Number.NaN, { unitOverride: 'metric' })).toBe('—');
    expect(areaUnitLabel('imperial')).toBe('ft²');
    expect(areaUnitLabel('metric')).toBe('m²');
    expect(areaFromDisplay(10.7639104, 'imperial')).toBeCloseTo(1, 12);
    expect(areaFromDisplay(3, 'metric')).toBe(3);
    expect(areaFieldSpec(1, 'imperial')).toEqual({ display: 10.76, suffix: 'ft²', step: 1 });
    expect(areaFieldSpec(2.5, 'metric')).toEqual({ display: 2.5, suffix: 'm²', step: 0.1 });
  });
});
