// Guessing whether a set without a region is meant for Japan or the US: Japanese text decides,
// else whether most lengths are whole multiples of 5 mm (metric stock) or not (imperial).
import type { Standard, StandardRegion } from './standardTypes';

export type StandardRegionReason = 'japaneseText' | 'metricSize' | 'fallbackUiLang';

export interface StandardRegionGuess {
  region: StandardRegion;
  reason: StandardRegionReason;
}

const JAPANESE = /[\u3040-\u309f\u30a0-\u30ff\u4e00-\u9fff]/;

// Float noise of metres times 1000 must not push a length across the 0.5 mm boundary.
const MM_EPSILON = 1e-6;

/** Whether a length (metres) lies less than 0.5 mm from a multiple of 5 mm. */
export function isMetricLength(lengthM: number): boolean {
  const mm = lengthM * 1000;
  const rest = ((mm % 5) + 5) % 5;
  const distance = Math.min(rest, 5 - rest);
  return distance < 0.5 - MM_EPSILON;
}

type Texts = Pick<Standard, 'name' | 'remarks' | 'brandName'> & { size?: { z?: number } };

export function guessStandardRegion(standards: readonly Texts[], fallbackRegion: StandardRegion): StandardRegionGuess {
  const hasJapanese = standards.some((s) => [s.name, s.remarks, s.brandName].some((text) => typeof text === 'string' && JAPANESE.test(text)));
  if (hasJapanese) return { region: 'ja-JP', reason: 'japaneseText' };
  const lengths = standards.map((s) => s.size?.z).filter((z): z is number => typeof z === 'number' && Number.isFinite(z) && z > 0);
  if (lengths.length === 0) return { region: fallbackRegion, reason: 'fallbackUiLang' };
  const metric = lengths.filter(isMetricLength).length;
  return { region: metric * 2 > lengths.length ? 'ja-JP' : 'en-US', reason: 'metricSize' };
}
