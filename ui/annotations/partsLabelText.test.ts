import { describe, expect, it } from 'vitest';
import { partsLabelText } from './partsLabelText';

describe('partsLabelText', () => {
  it.each([
    ['none', 'Shelf', 12, null],
    ['name', 'Shelf', 12, 'Shelf'],
    ['name', '  ', 12, null],
    ['id', 'Shelf', 12, '12'],
    ['id', 'Shelf', undefined, null],
    ['nameAndId', '', 12, '12'],
    ['nameAndId', 'Shelf', 12, 'Shelf (12)'],
    ['nameAndId', ' Shelf ', undefined, 'Shelf'],
    ['nameAndId', '', undefined, null],
    ['nameAndId', 'Shelf', 0, 'Shelf (0)'],
  ] as const)('mode %s, name %j, id %s gives %j', (mode, name, id, expected) => {
    expect(partsLabelText(name, id, mode)).toBe(expected);
  });
});
