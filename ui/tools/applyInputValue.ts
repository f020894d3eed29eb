// What a value typed into the balloon means: an absolute value or a change,
// read as a length (with units and millimetre arithmetic) or as plain arithmetic.
import { toAsciiNumberText } from '../foundation/numberFieldText';
import { evaluateArithmetic, evaluateLengthExpression, parseLength, resolveLengthUnit, type UnitSystem } from '../foundation/units';
import type { BalloonContext } from './balloonContext';

/** A value read from the field: `relative` values are the change itself. */
export interface BalloonReading {
  value: number;
  relative: boolean;
}

export type BalloonInputResult =
  /** The change went to `onApplyDelta`; `value` is the new current value. */
  | { kind: 'applied'; delta: number; value: number }
  /** Readable, but too small a change to apply. */
  | { kind: 'unchanged' }
  /** Unreadable: the field shows the current value again. */
  | { kind: 'unreadable' };

const MIN_DELTA = 1e-6;
const ARITHMETIC_ONLY = /^[0-9+\-*/.() \t]+$/;
const LEADING_NUMBER = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)/;

/** Full-width digits and signs become ASCII; blanks around are dropped. */
export function normaliseBalloonText(text: string): string {
  return toAsciiNumberText(text).trim();
}

/** A leading + or − before a digit, with no * or /, is a change rather than a value. */
export function isRelativeText(text: string): boolean {
  return /^[+-]\d/.test(text) && !/[*/]/.test(text);
}

/** Reads the field's text; null when nothing finite can be read. */
export function readBalloonInput(raw: string, unit: string, current: number, lengthUnit?: UnitSystem): BalloonReading | null {
  const text = normaliseBalloonText(raw);
  if (text === '') return null;
  return unit === 'length' ? readLength(text, current, lengthUnit ?? resolveLengthUnit()) : readNumber(text);
}

function readLength(text: string, current: number, units: UnitSystem): BalloonReading | null {
  const expression = evaluateLengthExpression(text, current, units);
  if (expression !== null) return { value: expression, relative: false };
  // A signed inch fraction ("+1/2", "-1 1/2") is a change too: its "/" is no division.
  const signed = /^[+-]\d/.test(text);
  const length = parseLength(signed ? text.slice(1) : text, { assumeUnit: units });
  if (length === null) return null;
  return { value: signed && text.startsWith('-') ? -length : length, relative: signed };
}

function readNumber(text: string): BalloonReading | null {
  let value: number | null;
  if (ARITHMETIC_ONLY.test(text)) {
    value = evaluateArithmetic(text);
  } else {
    const match = LEADING_NUMBER.exec(text);
    value = match ? Number(match[0]) : null;
  }
  return value !== null && Number.isFinite(value) ? { value, relative: isRelativeText(text) } : null;
}

/** Applies a typed text to the context (Enter in the field). */
export function applyInputValue(raw: string, context: BalloonContext, lengthUnit?: UnitSystem): BalloonInputResult {
  const reading = readBalloonInput(raw, context.unit, context.currentValue, lengthUnit);
  if (!reading) return { kind: 'unreadable' };
  const delta = reading.relative ? reading.value : reading.value - context.currentValue;
  if (!(Math.abs(delta) >= MIN_DELTA)) return { kind: 'unchanged' };
  context.onApplyDelta(delta);
  return { kind: 'applied', delta, value: context.currentValue + delta };
}
