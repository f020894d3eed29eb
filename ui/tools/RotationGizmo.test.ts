import { describe, expect, it } from 'vitest';
import { ringAtRadius, rotationDragStep, type RotationStepInput } from './RotationGizmo';

const base: RotationStepInput = { startDeg: 0, currentDeg: 0, ring: null, remembered: 1, ctrlOrMeta: false, shift: false, reversed: false };

describe('rotation drag steps', () => {
  it.each([
    // the pointer turned clockwise on screen by `turn` degrees (start − current)
    { turn: 44, ring: 1 as const, total: 45, snapped: true, step: 1 },
    { turn: 39, ring: 1 as const, total: 39, snapped: false, step: 1 },
    { turn: 39.4, ring: 2 as const, total: 39.4, snapped: false, step: 0.1 },
    { turn: 37, ring: 0 as const, total: 35, snapped: false, step: 5 },
    { turn: 93, ring: 1 as const, total: 90, snapped: true, step: 1 },
    { turn: 3, ring: 1 as const, total: 0, snapped: true, step: 1 },
  ])('$turn° on ring $ring gives $total°', ({ turn, ring, total, snapped, step }) => {
    const r = rotationDragStep({ ...base, startDeg: 10, currentDeg: 10 - turn, ring });
    expect(r.totalDeg).toBeCloseTo(total, 9);
    expect(r.snapped).toBe(snapped);
    expect(r.step).toBe(step);
  });

  it('Shift keeps the exact step and the rings still apply', () => {
    const r = rotationDragStep({ ...base, currentDeg: -44, ring: 1, shift: true });
    expect(r).toMatchObject({ totalDeg: 44, snapped: false, step: 1 });
    expect(rotationDragStep({ ...base, currentDeg: -44.26, ring: 2, shift: true }).totalDeg).toBeCloseTo(44.3, 9);
  });

  it('Ctrl steps by 5° and leaves the remembered precision alone', () => {
    const r = rotationDragStep({ ...base, currentDeg: -37, ring: 2, ctrlOrMeta: true, remembered: 0.1 });
    expect(r).toMatchObject({ totalDeg: 35, step: 5, precision: 0.1 });
  });

  it('off the rings the remembered precision is used; on a ring it becomes the remembered one', () => {
    expect(rotationDragStep({ ...base, currentDeg: -12.34, remembered: 0.1 }).totalDeg).toBeCloseTo(12.3, 9);
    expect(rotationDragStep({ ...base, currentDeg: -12, ring: 0 }).precision).toBe(5);
  });

  it('a drag taken past 180° continues from −180°', () => {
    expect(rotationDragStep({ ...base, startDeg: 90, currentDeg: -110, ring: 1, shift: true }).totalDeg).toBe(-160);
  });

  it('a reversed axis negates the total', () => {
    expect(rotationDragStep({ ...base, currentDeg: -44, ring: 1, reversed: true }).totalDeg).toBe(-45);
  });

  it.each([
    [0.1, 0],
    [0.35, 1],
    [0.45, 2],
    [0.55, null],
  ])('radius %s lies on ring %s', (r, ring) => {
    expect(ringAtRadius(r)).toBe(ring);
  });
});
