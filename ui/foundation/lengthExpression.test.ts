import { describe, expect, it } from 'vitest';
import { evaluateArithmetic, evaluateLengthExpression } from './lengthExpression';

describe('evaluateLengthExpression (metric, values in millimetres)', () => {
  it.each<[string, number, number | null]>([
    ['100+50', 0, 0.15],
    ['100+50', 7, 0.15],
    ['*2', 0.3, 0.6],
    ['+50', 0.3, 0.35],
    ['-50', 0.3, 0.25],
    ['/4', 1, 0.25],
    ['  +50  ', 0.3, 0.35],
    ['100+50*2', 0, 0.2],
    ['100-50-25', 0, 0.025],
    ['600/4/3', 0, 0.05],
    ['1.5*2', 0, 0.003],
    ['100*-2', 0, -0.2],
    ['100+-20', 0, 0.08],
    ['-50', -0.3, -0.35],
    ['100+', 0, null],
    ['100*', 0, null],
    ['5', 0, null],
    ['-5', Number.NaN, null],
    ['1.5', 0, null],
    ['', 0, null],
    ['   ', 0, null],
    ['100**2', 0, null],
    ['100//2', 0, null],
    ['100+*2', 0, null],
    ['100-/2', 0, null],
    ['100++2', 0, null],
    ['100--2', 0, null],
    ['--5', 0.3, null],
    ['100/0', 0, null],
    ['1.2.3+1', 0, null],
    ['100 + 50', 0, null],
    ['(100+50)', 0, null],
    ['100mm+5', 0, null],
    ['alert(1)', 0, null],
    [`1/${'9'.repeat(400)}`, 0, null],
    [`${'9'.repeat(400)}-${'9'.repeat(400)}`, 0, null],
    ['1e308*10', 0, null],
    ['+1', 1e306, null],
    [`${'9'.repeat(300)}*${'9'.repeat(300)}/${'9'.repeat(300)}`, 0, null],
  ])('%j with current %s m gives %s', (text, current, expected) => {
    const value = evaluateLengthExpression(text, current, 'metric');
    if (expected === null) expect(value).toBeNull();
    else expect(value).toBeCloseTo(expected, 12);
  });

  it('gives null for every text in imperial', () => {
    for (const text of ['100+50', '*2', '+50', '1/2']) {
      expect(evaluateLengthExpression(text, 0.3, 'imperial')).toBeNull();
    }
  });
});

describe('evaluateArithmetic', () => {
  it.each<[string, number | null]>([
    ['1+2*3', 7],
    ['(1+2)*3', 9],
    ['2*(3+(4-1))/3', 4],
    [' 10 - 4 ', 6],
    ['-3+5', 2],
    ['-(2+3)', -5],
    ['8/2/2', 2],
    ['.5+.25', 0.75],
    ['2*-3', -6],
    ['1++2', null],
    ['1--2', null],
    ['1+-+2', null],
    ['(1+2', null],
    ['1+2)', null],
    ['()', null],
    ['', null],
    ['1/0', null],
    ['2 3', null],
    ['1e3', null],
    ['Math.PI', null],
    ['('.repeat(200) + '1' + ')'.repeat(200), null],
  ])('%j gives %s', (text, expected) => {
    const value = evaluateArithmetic(text);
    if (expected === null) expect(value).toBeNull();
    else expect(value).toBeCloseTo(expected, 12);
  });
});
