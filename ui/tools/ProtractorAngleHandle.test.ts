import { describe, expect, it } from 'vitest';
import { clampProtractorAngle, pointerAngleOnScreen, protractorDragAngle, protractorWheelAngle } from './ProtractorAngleHandle';

describe('one angle range for drag, wheel and balloon', () => {
  it.each([
    [0, 1],
    [-3, 1],
    [0.5, 1],
    [180, 180],
    [200, 200],
    [360, 359],
    [400, 359],
    [Number.NaN, 1],
  ])('%s° is kept as %s°', (angle, kept) => {
    expect(clampProtractorAngle(angle)).toBe(kept);
  });

  it.each([
    // [pointer angle, offset, shift, alt, angle]
    [90.4, 0, false, false, 90],
    [90.44, 0, true, false, 90.4],
    [92.6, 0, false, true, 95],
    [100, 10, false, false, 90],
    [5, 10, false, false, 355],
    [0.2, 0, false, false, 1],
    [359.7, 0, false, false, 359],
    [359.96, 0, true, false, 359],
  ])('drag: pointer %s° less %s° (shift %s, alt %s) gives %s°', (pointer, offset, shift, alt, expected) => {
    expect(protractorDragAngle(pointer, offset, { shift, alt })).toBeCloseTo(expected, 9);
  });

  it.each([
    [45, 1, 45.1],
    [45, -10, 44],
    [180, 5, 180.5],
    [358.95, 1, 359],
    [1.05, -1, 1],
    [359, 1, null],
    [1, -3, null],
  ])('wheel: %s° by %s steps gives %s', (angle, steps, expected) => {
    const next = protractorWheelAngle(angle, steps);
    if (expected === null) expect(next).toBeNull();
    else expect(next).toBeCloseTo(expected, 9);
  });
});

describe('pointer angle on screen', () => {
  const centre = { x: 100, y: 100 };
  const right = { x: 150, y: 100 };
  it.each([
    [{ x: 200, y: 100 }, false, 0],
    [{ x: 100, y: 50 }, false, 90],
    [{ x: 0, y: 100 }, false, 180],
    [{ x: 100, y: 150 }, false, 270],
    [{ x: 100, y: 50 }, true, 270],
  ])('%j (flipped %s) is %s°', (pointer, flipped, expected) => {
    expect(pointerAngleOnScreen(centre, right, pointer, flipped)).toBeCloseTo(expected, 9);
  });

  it('reads from the projected +x axis, and not at all within 1 px of the centre', () => {
    expect(pointerAngleOnScreen(centre, { x: 100, y: 50 }, { x: 200, y: 100 }, false)).toBeCloseTo(270, 9);
    expect(pointerAngleOnScreen(centre, right, { x: 100.5, y: 100.5 }, false)).toBeNull();
  });
});
