import { describe, expect, it } from 'vitest';
import { isSnapActive, snapGridOf } from './snapRules';

describe('isSnapActive', () => {
  it.each([
    [true, false, false, false, true],
    [true, true, false, false, false],
    [false, true, false, false, true],
    [false, false, false, false, false],
    // Shift with Ctrl or Cmd is not the snap key.
    [true, true, true, false, true],
    [false, true, true, false, false],
    [true, false, false, true, false],
    [false, true, false, true, false],
  ])('preference %s, Shift %s, Ctrl/Cmd %s, wheel %s: %s', (snapEnabled, shift, ctrlOrMeta, wheel, expected) => {
    expect(isSnapActive({ snapEnabled }, { shift, ctrlOrMeta }, wheel)).toBe(expected);
  });
});

describe('snapGridOf', () => {
  it.each([
    [{ gridSnapEnabled: false, gridPitchMm: 100, gridSubDiv: 5 }, null],
    [{ gridSnapEnabled: true, gridPitchMm: 100, gridSubDiv: 5 }, { pitchM: 0.1, subDiv: 5 }],
    [{ gridSnapEnabled: true, gridPitchMm: 910, gridSubDiv: 2 }, { pitchM: 0.91, subDiv: 2 }],
  ])('%j', (prefs, grid) => {
    expect(snapGridOf({ snapEnabled: true, ...prefs })).toEqual(grid);
  });
});
