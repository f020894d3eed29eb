// Properties of the length readers: any typed text gives a finite length or
// null, never Infinity or NaN, and the length read reads back as itself.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { evaluateLengthExpression } from './lengthExpression';
import { parseLength } from './units';

const SEED = 20261217;

const digits = (max: number) => fc.stringMatching(new RegExp(`^[0-9]{1,${max}}$`));
const number = fc.oneof(
  digits(6),
  digits(400),
  fc.double({ noNaN: true }).map(String),
  fc.tuple(digits(4), digits(4)).map(([a, b]) => `${a}.${b}`),
  fc.constantFrom('1e308', '1.7976931348623157e308', '1e-400', '1,200', '-0', '.5'),
);
const fraction = fc.oneof(
  fc.tuple(digits(400), digits(400)).map(([n, d]) => `${n}/${d}`),
  fc.tuple(digits(3), digits(3), digits(3)).map(([w, n, d]) => `${w} ${n}/${d}`),
  fc.tuple(digits(400), digits(3), digits(3)).map(([w, n, d]) => `${w}-${n}/${d}`),
);
const suffix = fc.constantFrom('', 'mm', ' mm', 'cm', 'm', ' M', 'in', 'inch', '"', "'", ' ft');
const lengthText = fc.oneof(
  fc.tuple(fc.constantFrom('', '-', ' '), fc.oneof(number, fraction), suffix).map((parts) => parts.join('')),
  fc.string({ maxLength: 12 }),
);
const expressionText = fc.oneof(
  fc.array(fc.oneof(digits(5), digits(400), fc.constantFrom('.5', '1.25')), { minLength: 1, maxLength: 4 }).chain((nums) =>
    fc.array(fc.constantFrom('+', '-', '*', '/'), { minLength: nums.length, maxLength: nums.length }).map((ops) =>
      nums.map((n, i) => (i === 0 ? `${ops[i] === '*' || ops[i] === '/' ? ops[i] : ''}${n}` : `${ops[i]}${n}`)).join(''),
    ),
  ),
  fc.stringMatching(/^[0-9+\-*/.]{1,12}$/),
);
const current = fc.oneof(fc.double({ noNaN: true }), fc.constantFrom(0, 0.3, 1e306, -1e306, Number.NaN, Number.POSITIVE_INFINITY));

/** A length read as metres reads back as itself when written out in metres (-0 is written as 0). */
const expectRereads = (metres: number) => expect(parseLength(`${metres} m`)).toBe(metres === 0 ? 0 : metres);

describe('length readers (properties)', () => {
  it('parseLength gives a finite length or null, and its length reads back unchanged', () => {
    fc.assert(
      fc.property(lengthText, fc.constantFrom('metric' as const, 'imperial' as const), (text, assumeUnit) => {
        const metres = parseLength(text, { assumeUnit });
        if (metres === null) return;
        expect(Number.isFinite(metres)).toBe(true);
        expectRereads(metres);
      }),
      { seed: SEED, numRuns: 500 },
    );
  });

  it('evaluateLengthExpression gives a finite length or null, and its length reads back unchanged', () => {
    fc.assert(
      fc.property(expressionText, current, (text, metresNow) => {
        const metres = evaluateLengthExpression(text, metresNow, 'metric');
        if (metres === null) return;
        expect(Number.isFinite(metres)).toBe(true);
        expect(evaluateLengthExpression(text, metresNow, 'metric')).toBe(metres);
        expectRereads(metres);
      }),
      { seed: SEED, numRuns: 500 },
    );
  });
});
