import { describe, expect, it } from 'vitest';
import { nearestScrewDiameterIndex } from './screwStandards';

describe('nearest screw diameter', () => {
  it.each([
    [0.0035, 6],
    [0.0033, 6],
    [0.001, 0],
    [0.01, 9],
    // Halfway between two rows the first wins.
    [0.0016, 0],
    [0.004, 7],
    [0.0041, 8],
  ])('%f m is row %i', (diameter, index) => {
    expect(nearestScrewDiameterIndex(diameter)).toBe(index);
  });
});
