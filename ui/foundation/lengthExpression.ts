// Small arithmetic for typed values: a tokenizer and a recursive-descent parser.
// Typed text is never handed to the script engine.
import type { UnitSystem } from './settingsKeys';
import { resolveLengthUnit } from './unitResolution';

type Token =
  | { kind: 'num'; value: number }
  | { kind: 'op'; op: '+' | '-' | '*' | '/' }
  | { kind: '(' }
  | { kind: ')' };

const MAX_DEPTH = 64;

function tokenize(text: string): Token[] | null {
  const tokens: Token[] = [];
  let i = 0;
  while (i < text.length) {
    const ch = text[i];
    if (ch === ' ' || ch === '\t') {
      i++;
    } else if (ch === '+' || ch === '-' || ch === '*' || ch === '/') {
      tokens.push({ kind: 'op', op: ch });
      i++;
    } else if (ch === '(' || ch === ')') {
      tokens.push({ kind: ch });
      i++;
    } else if ((ch >= '0' && ch <= '9') || ch === '.') {
      const match = /^(\d+(\.\d*)?|\.\d+)/.exec(text.slice(i));
      if (!match) return null;
      i += match[0].length;
      // "1.2.3" or "1..2" is no number
      if (i < text.length && (text[i] === '.' || (text[i] >= '0' && text[i] <= '9'))) return null;
      const value = Number(match[0]);
      // 400 digits overflow to Infinity; such a text is no number.
      if (!Number.isFinite(value)) return null;
      tokens.push({ kind: 'num', value });
    } else {
      return null;
    }
  }
  return tokens;
}

class Parser {
  private pos = 0;
  private depth = 0;
  constructor(private readonly tokens: Token[]) {}

  parse(): number | null {
    const value = this.expression();
    if (value === null || this.pos !== this.tokens.length) return null;
    return value;
  }

  private peek(): Token | undefined {
    return this.tokens[this.pos];
  }

  private expression(): number | null {
    let left = this.term();
    if (left === null) return null;
    for (;;) {
      const token = this.peek();
      if (!token || token.kind !== 'op' || (token.op !== '+' && token.op !== '-')) return left;
      this.pos++;
      const right = this.term();
      if (right === null) return null;
      left = token.op === '+' ? left + right : left - right;
    }
  }

  private term(): number | null {
    let left = this.factor();
    if (left === null) return null;
    for (;;) {
      const token = this.peek();
      if (!token || token.kind !== 'op' || (token.op !== '*' && token.op !== '/')) return left;
      this.pos++;
      const right = this.factor();
      if (right === null) return null;
      left = token.op === '*' ? left * right : left / right;
    }
  }

  // One optional sign per operand: "5*-2" and "5+-2" read, "5++2" and "5--2" do not.
  private factor(): number | null {
    let sign = 1;
    const token = this.peek();
    if (token?.kind === 'op' && (token.op === '+' || token.op === '-')) {
      sign = token.op === '-' ? -1 : 1;
      this.pos++;
    }
    const value = this.primary();
    return value === null ? null : sign * value;
  }

  private primary(): number | null {
    const token = this.peek();
    if (!token) return null;
    if (token.kind === 'num') {
      this.pos++;
      return token.value;
    }
    if (token.kind === '(') {
      if (++this.depth > MAX_DEPTH) return null;
      this.pos++;
      const value = this.expression();
      if (value === null || this.peek()?.kind !== ')') return null;
      this.pos++;
      this.depth--;
      return value;
    }
    return null;
  }
}

function evaluateTokens(tokens: Token[]): number | null {
  for (let k = 1; k < tokens.length; k++) {
    const a = tokens[k - 1];
    const b = tokens[k];
    if (a.kind === 'op' && b.kind === 'op' && a.op === b.op && (a.op === '+' || a.op === '-')) return null;
  }
  const value = new Parser(tokens).parse();
  return value !== null && Number.isFinite(value) ? value : null;
}

/**
 * Evaluates arithmetic of decimal numbers with + - * /, parentheses and unary signs
 * ("++" and "--" are invalid). Null for anything else or a non-finite result.
 */
export function evaluateArithmetic(text: string): number | null {
  const tokens = tokenize(text);
  if (!tokens || tokens.length === 0) return null;
  return evaluateTokens(tokens);
}

/**
 * Reads a typed length expression in millimetres ("100+50", "*2", "+50" relative to
 * the current value) and returns metres. Null when the text is a plain value, is
 * not a valid expression, or the unit is imperial.
 */
export function evaluateLengthExpression(text: string, currentMetres: number, unit?: UnitSystem): number | null {
  if ((unit ?? resolveLengthUnit()) !== 'metric') return null;
  const trimmed = String(text ?? '').trim();
  if (trimmed.length === 0 || !/^[0-9+\-*/.]+$/.test(trimmed)) return null;
  const startsWithOperator = /^[+\-*/]/.test(trimmed);
  const isExpression = /[*/]/.test(trimmed) || /\d[+-]/.test(trimmed) || startsWithOperator;
  if (!isExpression) return null;
  if (/[+\-*/]$/.test(trimmed) || /[*/]{2}/.test(trimmed) || /[+-][*/]/.test(trimmed)) return null;

  const tokens = tokenize(trimmed);
  if (!tokens) return null;
  if (startsWithOperator) {
    const currentMm = currentMetres * 1000;
    if (!Number.isFinite(currentMm)) return null;
    tokens.unshift({ kind: 'num', value: currentMm });
  }
  const mm = evaluateTokens(tokens);
  return mm === null ? null : mm / 1000;
}
