// Lengths (metres inside the program), weights (kilograms, some fields grams),
// volumes (millilitres) and areas (square metres), shown and read in metric or imperial units.
import type { UnitSystem } from './settingsKeys';
import { resolveLengthUnit, resolveVolumeUnit, resolveWeightUnit } from './unitResolution';

export type { UnitPreference, UnitSystem } from './settingsKeys';
export { resolveLengthUnit, resolveVolumeUnit, resolveWeightUnit } from './unitResolution';
export { evaluateArithmetic, evaluateLengthExpression } from './lengthExpression';

export const MM_PER_M = 1000;
export const MM_PER_INCH = 25.4;
export const INCHES_PER_FOOT = 12;
export const LB_PER_KG = 2.20462262;
export const SQFT_PER_SQM = 10.7639104;
export const ML_PER_US_GALLON = 3785.411784;
export const ML_PER_US_QUART = 946.352946;
export const ML_PER_US_FL_OZ = 29.5735295625;
export const DEFAULT_INCH_DENOMINATOR = 32;

const NOT_A_VALUE = '—';
const INCH_MARK = '"';
const FOOT_MARK = "'";

/** Fixed-point text with exactly `decimals` digits; never "-0". */
function fixed(value: number, decimals: number): string {
  const digits = Number.isFinite(decimals) ? Math.min(100, Math.max(0, Math.floor(decimals))) : 0;
  return dropNegativeZero(value.toFixed(digits));
}

function dropNegativeZero(text: string): string {
  return /^-0(\.0*)?$/.test(text) ? text.slice(1) : text;
}

// ---------------------------------------------------------------- lengths

/** Step of length inputs in metres: 1/32 inch in imperial, 0.5 mm in metric. */
export function lengthInputStep(unit?: UnitSystem): number {
  return (unit ?? resolveLengthUnit()) === 'imperial' ? MM_PER_INCH / MM_PER_M / 32 : 0.0005;
}

export interface FormatLengthOptions {
  unitOverride?: UnitSystem;
  /** Appends " mm" or the inch mark; default true. */
  withUnit?: boolean;
  /** Metric only; default 0. */
  decimals?: number;
  trimTrailingZeros?: boolean;
  /** Imperial fractions; default 32. */
  inchDenominator?: number;
  /** Imperial only: 3' 4 1/2" instead of 40 1/2". */
  feetInches?: boolean;
}

function gcd(a: number, b: number): number {
  while (b !== 0) [a, b] = [b, a % b];
  return a;
}

function fractionText(sign: string, whole: number, rest: number, den: number, withUnit: boolean): string {
  let body: string;
  if (rest === 0) {
    body = String(whole);
  } else {
    const g = gcd(rest, den);
    const fraction = `${rest / g}/${den / g}`;
    body = whole === 0 ? fraction : `${whole} ${fraction}`;
  }
  return sign + body + (withUnit ? INCH_MARK : '');
}

function formatImperial(metres: number, withUnit: boolean, denominator: number, feetInches: boolean): string {
  const inches = (metres * MM_PER_M) / MM_PER_INCH;
  const r = Math.round(Math.abs(inches) * denominator);
  // A value that rounds to nothing is written without a sign.
  const sign = metres < 0 && r > 0 ? '-' : '';
  const whole = Math.floor(r / denominator);
  const rest = r - whole * denominator;
  if (!feetInches) return fractionText(sign, whole, rest, denominator, withUnit);
  const feet = Math.floor(whole / INCHES_PER_FOOT);
  if (feet === 0) return fractionText(sign, whole, rest, denominator, withUnit);
  const leftInches = whole - INCHES_PER_FOOT * feet;
  const head = `${sign}${feet}${FOOT_MARK}`;
  if (leftInches === 0 && rest === 0) return head;
  return `${head} ${fractionText('', leftInches, rest, denominator, withUnit)}`;
}

function formatMetric(metres: number, withUnit: boolean, decimals: number, trim: boolean): string {
  let text = fixed(metres * MM_PER_M, decimals);
  if (trim && decimals > 0 && text.includes('.')) {
    text = dropNegativeZero(text.replace(/0+$/, '').replace(/\.$/, ''));
  }
  return withUnit ? `${text} mm` : text;
}

/** Text of a length in metres. */
export function formatLength(metres: number, options: FormatLengthOptions = {}): string {
  if (typeof metres !== 'number' || !Number.isFinite(metres)) return NOT_A_VALUE;
  const unit = options.unitOverride ?? resolveLengthUnit();
  const withUnit = options.withUnit ?? true;
  if (unit === 'imperial') {
    const d = options.inchDenominator;
    const denominator = typeof d === 'number' && Number.isInteger(d) && d > 0 ? d : DEFAULT_INCH_DENOMINATOR;
    return formatImperial(metres, withUnit, denominator, options.feetInches === true);
  }
  return formatMetric(metres, withUnit, options.decimals ?? 0, options.trimTrailingZeros === true);
}

/** The same text as `formatLength` of the length in metres. */
export function formatLengthMm(millimetres: number, options: FormatLengthOptions = {}): string {
  return formatLength(millimetres / MM_PER_M, options);
}

type LengthSuffix = 'mm' | 'cm' | 'in' | 'ft' | 'm';

// Checked in this order: "mm" before "m", "inch" before "in".
const SUFFIXES: ReadonlyArray<[string, LengthSuffix]> = [
  ['mm', 'mm'],
  ['cm', 'cm'],
  ['inch', 'in'],
  ['in', 'in'],
  [INCH_MARK, 'in'],
  [FOOT_MARK, 'ft'],
  ['m', 'm'],
];

const PLAIN_NUMBER = /^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$/;
const FRACTION = /^(-)?(?:(\d+)[ -](\d+)\/(\d+)|(\d+)\/(\d+))$/;

function toMetres(value: number, suffix: LengthSuffix | 'assume-in' | 'assume-mm'): number {
  switch (suffix) {
    case 'mm':
    case 'assume-mm':
      return value / MM_PER_M;
    case 'cm':
      return (value * 10) / MM_PER_M;
    case 'm':
      return value;
    case 'ft':
      return (value * INCHES_PER_FOOT * MM_PER_INCH) / MM_PER_M;
    case 'in':
    case 'assume-in':
      return (value * MM_PER_INCH) / MM_PER_M;
  }
}

function readFraction(text: string): number | null {
  const m = FRACTION.exec(text);
  if (!m) return null;
  const whole = m[2] !== undefined ? Number(m[2]) : 0;
  const num = Number(m[3] ?? m[5]);
  const den = Number(m[4] ?? m[6]);
  // Digits past the float range are no number (1/10^400 is not read as 0).
  if (den === 0 || !Number.isFinite(whole) || !Number.isFinite(num) || !Number.isFinite(den)) return null;
  const value = whole + num / den;
  return m[1] ? -value : value;
}

/**
 * Reads a typed length ("1200", "1,200 mm", "12 cm", "1 1/2", "2'", "3.5 in") into metres.
 * A number without suffix is inches in imperial and millimetres in metric; a fraction
 * without suffix is always inches. Null when nothing readable.
 */
export function parseLength(text: string, options: { assumeUnit?: UnitSystem } = {}): number | null {
  const metres = readLength(text, options);
  // A value that only overflows in the unit conversion (1e308 cm) is no length either.
  return metres !== null && Number.isFinite(metres) ? metres : null;
}

function readLength(text: string, options: { assumeUnit?: UnitSystem }): number | null {
  if (typeof text !== 'string') return null;
  let rest = text.trim();
  if (rest.length === 0) return null;

  let suffix: LengthSuffix | null = null;
  const lower = rest.toLowerCase();
  for (const [mark, kind] of SUFFIXES) {
    if (lower.endsWith(mark)) {
      suffix = kind;
      rest = rest.slice(0, rest.length - mark.length).trim();
      break;
    }
  }

  if (suffix === 'ft') {
    if (!PLAIN_NUMBER.test(rest)) return null;
    const feet = Number(rest);
    return Number.isFinite(feet) ? toMetres(feet, 'ft') : null;
  }

  const fraction = readFraction(rest);
  if (fraction !== null) return toMetres(fraction, suffix ?? 'in');

  const plain = rest.replace(/,/g, '');
  if (!PLAIN_NUMBER.test(plain)) return null;
  const value = Number(plain);
  if (!Number.isFinite(value)) return null;
  if (suffix) return toMetres(value, suffix);
  const unit = options.assumeUnit ?? resolveLengthUnit();
  return toMetres(value, unit === 'imperial' ? 'assume-in' : 'assume-mm');
}

// ---------------------------------------------------------------- weights

/** The shown value of a field, its unit suffix and its step; `display` is absent for an empty field. */
export interface FieldSpec {
  display: number | undefined;
  suffix: string;
  step: number;
}

export function formatWeight(
  kg: number,
  options: { unitOverride?: UnitSystem; withUnit?: boolean; decimals?: number } = {},
): string {
  if (typeof kg !== 'number' || !Number.isFinite(kg)) return NOT_A_VALUE;
  const unit = options.unitOverride ?? resolveWeightUnit();
  const withUnit = options.withUnit ?? true;
  const decimals = options.decimals ?? 2;
  if (unit === 'imperial') return fixed(kg * LB_PER_KG, decimals) + (withUnit ? ' lb' : '');
  return fixed(kg, decimals) + (withUnit ? ' kg' : '');
}

export function weightUnitLabel(unit?: UnitSystem): 'lb' | 'kg' {
  return (unit ?? resolveWeightUnit()) === 'imperial' ? 'lb' : 'kg';
}

/** Field value (pounds in imperial, grams in metric) to grams. */
export function gramsFromDisplayWeight(value: number, unit?: UnitSystem): number {
  return (unit ?? resolveWeightUnit()) === 'imperial' ? (value / LB_PER_KG) * 1000 : value;
}

export function kgToDisplayWeight(value: number, unit?: UnitSystem): number {
  return (unit ?? resolveWeightUnit()) === 'imperial' ? value * LB_PER_KG : value;
}

export function kgFromDisplayWeight(value: number, unit?: UnitSystem): number {
  return (unit ?? resolveWeightUnit()) === 'imperial' ? value / LB_PER_KG : value;
}

/** Weight field in pounds (rounded up to 0.01) or grams (rounded up to 10 g). */
export function weightFieldSpec(grams: number, unit?: UnitSystem): FieldSpec {
  const imperial = (unit ?? resolveWeightUnit()) === 'imperial';
  const suffix = imperial ? 'lb' : 'g';
  const step = imperial ? 0.01 : 10;
  if (!(grams > 0) || !Number.isFinite(grams)) return { display: undefined, suffix, step };
  const display = imperial
    ? Math.ceil((grams / 1000) * LB_PER_KG * 100) / 100
    : Math.ceil(grams / 10) * 10;
  return { display, suffix, step };
}

// ---------------------------------------------------------------- volumes

export type ImperialVolumeLabel = 'gal' | 'qt' | 'fl oz';

const IMPERIAL_VOLUME_ML: Record<ImperialVolumeLabel, number> = {
  gal: ML_PER_US_GALLON,
  qt: ML_PER_US_QUART,
  'fl oz': ML_PER_US_FL_OZ,
};

/** Gallons from one gallon up, quarts from one quart up, else fluid ounces. */
export function imperialVolumeUnitFor(ml: number): { label: ImperialVolumeLabel; ml: number } {
  const size = Math.abs(ml);
  const label: ImperialVolumeLabel =
    size >= ML_PER_US_GALLON ? 'gal' : size >= ML_PER_US_QUART ? 'qt' : 'fl oz';
  return { label, ml: IMPERIAL_VOLUME_ML[label] };
}

export function formatVolume(
  ml: number,
  options: {
    unitOverride?: UnitSystem;
    withUnit?: boolean;
    imperialUnitOverride?: ImperialVolumeLabel;
    decimals?: number;
  } = {},
): string {
  if (typeof ml !== 'number' || !Number.isFinite(ml)) return NOT_A_VALUE;
  const unit = options.unitOverride ?? resolveVolumeUnit();
  const withUnit = options.withUnit ?? true;
  if (unit === 'imperial') {
    const forced = options.imperialUnitOverride;
    const chosen =
      forced && forced in IMPERIAL_VOLUME_ML ? { label: forced, ml: IMPERIAL_VOLUME_ML[forced] } : imperialVolumeUnitFor(ml);
    return fixed(ml / chosen.ml, options.decimals ?? 2) + (withUnit ? ` ${chosen.label}` : '');
  }
  return fixed(ml, options.decimals ?? 0) + (withUnit ? ' ml' : '');
}

/** Field value to millilitres; imperial values are in the unit chosen for the reference volume. */
export function mlFromDisplayVolume(value: number, unit?: UnitSystem, referenceMl = 0): number {
  if ((unit ?? resolveVolumeUnit()) !== 'imperial') return value;
  return value * imperialVolumeUnitFor(referenceMl).ml;
}

export function volumeFieldSpec(ml: number, unit?: UnitSystem): FieldSpec {
  const imperial = (unit ?? resolveVolumeUnit()) === 'imperial';
  if (!(ml > 0) || !Number.isFinite(ml)) {
    return { display: undefined, suffix: imperial ? 'fl oz' : 'ml', step: imperial ? 0.01 : 1 };
  }
  if (!imperial) return { display: ml, suffix: 'ml', step: 1 };
  const chosen = imperialVolumeUnitFor(ml);
  return { display: Math.round((ml / chosen.ml) * 100) / 100, suffix: chosen.label, step: 0.01 };
}

// ---------------------------------------------------------------- areas (follow the length unit)

export function formatArea(
  m2: number,
  options: { unitOverride?: UnitSystem; decimals?: number; withUnit?: boolean } = {},
): string {
  if (typeof m2 !== 'number' || !Number.isFinite(m2)) return NOT_A_VALUE;
  const unit = options.unitOverride ?? resolveLengthUnit();
  const withUnit = options.withUnit ?? true;
  const decimals = options.decimals ?? 2;
  if (unit === 'imperial') return fixed(m2 * SQFT_PER_SQM, decimals) + (withUnit ? ' ft²' : '');
  return fixed(m2, decimals) + (withUnit ? ' m²' : '');
}

export function areaUnitLabel(unit?: UnitSystem): 'ft²' | 'm²' {
  return (unit ?? resolveLengthUnit()) === 'imperial' ? 'ft²' : 'm²';
}

/** Field value (ft² in imperial) to m². */
export function areaFromDisplay(value: number, unit?: UnitSystem): number {
  return (unit ?? resolveLengthUnit()) === 'imperial' ? value / SQFT_PER_SQM : value;
}

export function areaFieldSpec(m2: number, unit?: UnitSystem): FieldSpec {
  const imperial = (unit ?? resolveLengthUnit()) === 'imperial';
  if (!Number.isFinite(m2)) return { display: undefined, suffix: imperial ? 'ft²' : 'm²', step: imperial ? 1 : 0.1 };
  if (imperial) {
    return { display: Math.round(m2 * SQFT_PER_SQM * 100) / 100, suffix: 'ft²', step: 1 };
  }
  return { display: m2, suffix: 'm²', step: 0.1 };
}
