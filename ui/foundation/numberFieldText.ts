// Reading and normalising what is typed into a number field.
import { evaluateArithmetic } from './lengthExpression';

const FULL_WIDTH_SIGNS: Record<string, string> = {
  '＋': '+',
  '－': '-',
  '＊': '*',
  '／': '/',
  '．': '.',
  '（': '(',
  '）': ')',
};

/** Full-width digits and signs become their ASCII forms. */
export function toAsciiNumberText(text: string): string {
  return text.replace(/[０-９＋－＊／．（）]/g, (ch) => {
    const code = ch.charCodeAt(0);
    if (code >= 0xff10 && code <= 0xff19) return String.fromCharCode(code - 0xff10 + 48);
    return FULL_WIDTH_SIGNS[ch] ?? ch;
  });
}

const LEADING_NUMBER = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)/;

/**
 * The number a typed text stands for, or null when nothing can be read.
 * A lone signed number ("-3") is relative to `current`; arithmetic is evaluated;
 * any other text gives its leading number ("12 cm" gives 12).
 */
export function readNumberText(raw: string, current: number | undefined): number | null {
  const text = toAsciiNumberText(raw).trim();
  if (text === '') return null;
  const relative = /^[+-]\s*\d/.test(text) && !/[*/]/.test(text) && !/\d\s*[+-]/.test(text);
  if (relative) {
    const sign = text[0] === '-' ? -1 : 1;
    const match = /^(?:\d+(?:\.\d*)?|\.\d+)/.exec(text.slice(1).trim());
    if (!match) return null;
    const result = (current ?? Number.NaN) + sign * Number(match[0]);
    return Number.isFinite(result) ? result : null;
  }
  if (/^[0-9+\-*/.() ]+$/.test(text)) {
    return evaluateArithmetic(text);
  }
  const match = LEADING_NUMBER.exec(text);
  if (!match) return null;
  const value = Number(match[0]);
  return Number.isFinite(value) ? value : null;
}

/** Decimals in the text form of a step: 0.1 gives 1, 0.25 gives 2, a whole step 0. */
export function stepDecimals(step: number): number {
  const text = String(step);
  const exp = /e-(\d+)$/i.exec(text);
  if (exp) return Number(exp[1]) + ((text.split('e')[0].split('.')[1] ?? '').length);
  const dot = text.indexOf('.');
  return dot < 0 ? 0 : text.length - dot - 1;
}

export interface NormaliseOptions {
  integer: boolean;
  step: number;
  min: number;
  max: number;
  lengthMode?: boolean;
}

export function normaliseNumber(value: number, options: NormaliseOptions): number {
  let result = value;
  if (!options.lengthMode) {
    if (options.integer) {
      result = Math.round(result);
    } else {
      const decimals = stepDecimals(options.step);
      if (decimals > 0) {
        const factor = 10 ** decimals;
        result = Math.round(result * factor) / factor;
      }
    }
  }
  if (result < options.min) result = options.min;
  if (result > options.max) result = options.max;
  return Object.is(result, -0) ? 0 : result;
}
