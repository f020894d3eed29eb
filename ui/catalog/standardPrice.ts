// Prices of standards in the currency of their set's region: yen without decimals, dollars with two.
import type { StandardRegion } from './standardTypes';

const CURRENCIES: Record<StandardRegion, { symbol: string; decimals: number; locale: string }> = {
  'ja-JP': { symbol: '¥', decimals: 0, locale: 'ja-JP' },
  'en-US': { symbol: '$', decimals: 2, locale: 'en-US' },
};

/** The price with its currency sign, or '' when there is none (absent, not a number, or 0). */
export function standardPriceText(price: number | undefined, region: StandardRegion): string {
  if (typeof price !== 'number' || !Number.isFinite(price) || price <= 0) return '';
  const { symbol, decimals, locale } = CURRENCIES[region] ?? CURRENCIES['ja-JP'];
  return symbol + price.toLocaleString(locale, { minimumFractionDigits: decimals, maximumFractionDigits: decimals });
}
