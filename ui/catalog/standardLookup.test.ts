import { afterEach, describe, expect, it } from 'vitest';
import { findStandardBySize, resolveStandardSize } from './standardLookup';
import { standardSetStore } from './standardSetStore';

afterEach(() => standardSetStore.getState().setActiveSet('preset.basic'));

describe('standard lookups', () => {
  it('resolves a standard size in any loaded set', () => {
    expect(resolveStandardSize('preset.basic.us', 'lumber.spf.2x4.10ft')).toEqual({ x: 0.089, y: 0.038, z: 3.048 });
    expect(resolveStandardSize('preset.basic', 'lumber.spf.2x4.10ft')).toBeNull();
    expect(resolveStandardSize('gone', 'lumber.spf.2x4.6f')).toBeNull();
  });

  it.each<[string, 'lumber' | 'board' | 'cylinder', { x: number; y: number; z: number }, number | undefined, string | null]>([
    ['an exact lumber', 'lumber', { x: 0.089, y: 0.038, z: 1.82 }, undefined, 'lumber.spf.2x4.6f'],
    ['a lumber 0.4 mm off', 'lumber', { x: 0.0894, y: 0.038, z: 1.8196 }, undefined, 'lumber.spf.2x4.6f'],
    ['a lumber 0.6 mm off', 'lumber', { x: 0.0896, y: 0.038, z: 1.82 }, undefined, null],
    ['a lumber 0.6 mm off with a wider tolerance', 'lumber', { x: 0.0896, y: 0.038, z: 1.82 }, 0.001, 'lumber.spf.2x4.6f'],
    ['a board in the lumber tab', 'lumber', { x: 0.91, y: 0.009, z: 1.82 }, undefined, null],
    ['a board', 'board', { x: 0.91, y: 0.009, z: 1.82 }, undefined, 'board.softplywood.9.910x1820'],
    ['a round bar', 'cylinder', { x: 0.015, y: 0.015, z: 0.91 }, undefined, 'cylinder.ramin.15.910'],
    ['a lumber exactly 0.5 mm off', 'lumber', { x: 0.0895, y: 0.038, z: 1.8205 }, undefined, 'lumber.spf.2x4.6f'],
    ['a round board, which a cylinder never takes', 'cylinder', { x: 0.3, y: 0.3, z: 0.018 }, undefined, null],
  ])('finds %s in the active set', (_, category, size, tolerance, id) => {
    const found = findStandardBySize(category, size, tolerance);
    expect(found?.standard.id ?? null).toBe(id);
    if (found) expect(found.setId).toBe('preset.basic');
  });

  it('looks only in the active set', () => {
    standardSetStore.getState().setActiveSet('preset.basic.us');
    expect(findStandardBySize('lumber', { x: 0.089, y: 0.038, z: 1.82 })).toBeNull();
    expect(findStandardBySize('lumber', { x: 0.089, y: 0.038, z: 2.4384 })).toMatchObject({ setId: 'preset.basic.us', standard: { id: 'lumber.spf.2x4.8ft' } });
  });
});
