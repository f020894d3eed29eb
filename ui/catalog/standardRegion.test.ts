import { describe, expect, it } from 'vitest';
import { guessStandardRegion, isMetricLength } from './standardRegion';

const lengths = (...z: number[]) => z.map((v) => ({ name: 'Board', size: { z: v } }));

describe('guessStandardRegion', () => {
  it.each<[string, ReturnType<typeof lengths>, string, string]>([
    ['two metric lengths of three', lengths(1.82, 0.91, 2.4384), 'ja-JP', 'metricSize'],
    ['one metric length of three', lengths(2.4384, 3.048, 0.91), 'en-US', 'metricSize'],
    ['exactly half metric', lengths(1.82, 2.4384), 'en-US', 'metricSize'],
    ['no lengths', lengths(), 'en-US', 'fallbackUiLang'],
    ['only zero lengths', lengths(0, -1), 'en-US', 'fallbackUiLang'],
  ])('%s', (_, standards, region, reason) => {
    expect(guessStandardRegion(standards, 'en-US')).toEqual({ region, reason });
  });

  it.each([
    ['name', { name: 'SPF 材' }],
    ['remarks', { name: 'x', remarks: 'ホワイト' }],
    ['brand', { name: 'x', brandName: 'ひのき' }],
  ])('Japanese text in the %s wins over any lengths', (_, texts) => {
    expect(guessStandardRegion([...lengths(2.4384, 3.048), { ...texts, size: { z: 3.048 } }], 'en-US')).toEqual({ region: 'ja-JP', reason: 'japaneseText' });
  });
});

describe('isMetricLength near the 0.5 mm boundary', () => {
  it.each<[number, boolean]>([
    [1.82, true],
    [0.91, true],
    [1.8204, true],
    [1.8196, true],
    [1.82049, true],
    [1.8205, false],
    [1.8195, false],
    [1.8206, false],
    [2.4384, false],
    [3.048, false],
    [0.0254, true],
    [0.005, true],
  ])('%f m → %s', (length, metric) => {
    expect(isMetricLength(length)).toBe(metric);
  });
});
