import { describe, expect, it } from 'vitest';
import { COLOR_SWATCHES, hexToHsv, hsvToHex, normalizeHex, textColorOn } from './colorSwatches';

describe('colour helpers', () => {
  it('holds 40 swatches in rows of 8', () => {
    expect(COLOR_SWATCHES).toHaveLength(40);
    expect(COLOR_SWATCHES[0]).toEqual({ hex: '#ffffff', nameKey: 'white' });
    expect(COLOR_SWATCHES[39]).toEqual({ hex: '#581c87', nameKey: 'violet' });
  });

  it.each([
    ['ABC', '#aabbcc'],
    ['#abc', '#aabbcc'],
    ['#A1B2C3', '#a1b2c3'],
    ['a1b2c3', '#a1b2c3'],
    ['#abcd', null],
    ['#12345g', null],
    ['', null],
  ])('normalises %j to %s', (text, expected) => {
    expect(normalizeHex(text)).toBe(expected);
  });

  it.each([
    ['#ffffff', '#000'],
    ['#808080', '#000'],
    ['#7f7f7f', '#fff'],
    ['#1f1f1f', '#fff'],
    ['red', '#000'],
  ] as const)('text on %s is %s', (hex, expected) => {
    expect(textColorOn(hex)).toBe(expected);
  });

  it('converts through HSV without loss for swatch colours', () => {
    for (const { hex } of COLOR_SWATCHES) expect(hsvToHex(hexToHsv(hex))).toBe(hex);
  });
});
