import { describe, expect, it } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import type { Standard } from './standardTypes';
import { normalizeStandard, validateStandard } from './standardValidation';

const base = { id: 'a', name: 'SPF 2x4', category: 'lumber', targetType: 'lumber', size: { x: 0.089, y: 0.038, z: 1.82 } };

describe('normalizeStandard', () => {
  it.each<[string, unknown]>([
    ['not a record', 'lumber'],
    ['an array', [base]],
    ['an empty id', { ...base, id: '' }],
    ['a name that is no text', { ...base, name: 3 }],
    ['an unknown category', { ...base, category: 'metal' }],
    ['an unknown target type', { ...base, targetType: 'beam' }],
    ['a category that does not go with the target type', { ...base, category: 'board' }],
    ['a size of 0', { ...base, size: { x: 0, y: 0.038, z: 1.82 } }],
    ['a size above 100 m', { ...base, size: { x: 100.0001, y: 0.038, z: 1.82 } }],
    ['a size that is no number', { ...base, size: { x: '0.089', y: 0.038, z: 1.82 } }],
    ['an infinite size', { ...base, size: { x: Infinity, y: 0.038, z: 1.82 } }],
    ['no size', { ...base, size: undefined }],
  ])('drops the standard for %s', (_, value) => {
    expect(normalizeStandard(value)).toBeUndefined();
  });

  it('keeps a size of exactly 100 m and copies it', () => {
    const size = { x: 100, y: 0.038, z: 1.82 };
    const out = normalizeStandard({ ...base, size });
    expect(out?.size).toEqual(size);
    expect(out?.size).not.toBe(size);
  });

  it.each<[string, Record<string, unknown>, Partial<Standard>]>([
    ['texture 3.7 rounded down', { textureId: 3.7 }, { textureId: 3 }],
    ['texture 8 dropped', { textureId: 8 }, {}],
    ['a colour with one component 1.2 dropped whole', { diffuseColor: { r: 1.2, g: 0.5, b: 0.5 } }, {}],
    ['a valid colour kept', { diffuseColor: { r: 1, g: 0, b: 0.5, a: 1 } }, { diffuseColor: { r: 1, g: 0, b: 0.5 } }],
    ['gravity 0 dropped, price 0 kept', { specificGravity: 0, unitPrice: 0 }, { unitPrice: 0 }],
    ['gravity above 100 and a negative price dropped', { specificGravity: 101, unitPrice: -1 }, {}],
    ['a price above 2^53-1 dropped', { unitPrice: 2 ** 53 }, {}],
    ['empty texts dropped', { brandName: '', remarks: '', extrudeText: '' }, {}],
    ['texts kept', { brandName: 'B', remarks: 'R' }, { brandName: 'B', remarks: 'R' }],
    ['opacity and gloss outside 0..1 dropped', { opacity: 1.5, specular: -0.1 }, {}],
    ['opacity and gloss kept', { opacity: 0.5, specular: 1 }, { opacity: 0.5, specular: 1 }],
    ['a wall of 0 dropped', { tubeThickness: 0, steelThickness: 0.003 }, { steelThickness: 0.003 }],
    ['unknown subtypes dropped', { tubeSubType: 'gold', steelShape: 'lAngle', steelMaterial: 'wood' }, { steelShape: 'lAngle' }],
    ['unknown fields dropped', { price: 3, editable: true }, {}],
  ])('optional fields: %s', (_, extra, kept) => {
    expect(normalizeStandard({ ...base, ...extra })).toEqual({ ...base, ...kept });
  });
});

describe('validateStandard', () => {
  setUiLanguage('en');
  const ok: Standard = { id: 'a', name: 'x', category: 'lumber', targetType: 'lumber', size: { x: 1, y: 1, z: 1 } };

  it('accepts a plain standard and its own id', () => {
    expect(validateStandard(ok, ['a', 'b'], 'a')).toEqual([]);
  });

  it('lists every fault in form order', () => {
    const bad: Standard = { ...ok, name: ' ', size: { x: 0, y: Number.NaN, z: -1 }, specificGravity: 0, unitPrice: -1, targetType: 'tube', category: 'diyMaterial' };
    expect(validateStandard(bad, ['a'], 'other')).toEqual([
      'Enter a name',
      'Size (x) must be greater than 0',
      'Size (y) must be greater than 0',
      'Size (z) must be greater than 0',
      'Specific gravity must be greater than 0',
      'Unit price must be 0 or greater',
      'A standard with the same ID already exists',
      'Select a round pipe subtype',
      'Wall thickness must be greater than 0',
    ]);
  });

  it.each<[string, Partial<Standard>, string[]]>([
    ['corrugated sheet', { targetType: 'waveBoard' }, ['Select a corrugated sheet subtype']],
    ['wire mesh', { targetType: 'wireMesh' }, ['Select a wire mesh pattern']],
    ['steel section', { targetType: 'steelProfile' }, ['Select a steel profile cross-section shape', 'Select a steel profile material']],
    ['complete tube', { targetType: 'tube', tubeSubType: 'pvc', tubeThickness: 0.002 }, []],
  ])('asks the %s fields', (_, change, messages) => {
    expect(validateStandard({ ...ok, category: 'diyMaterial', ...change }, [])).toEqual(messages);
  });
});
