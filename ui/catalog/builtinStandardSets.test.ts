import { describe, expect, it } from 'vitest';
import { BUILTIN_STANDARD_SETS } from './builtinStandardSets';
import { PRESET_STANDARD_SET_IDS, type Standard } from './standardTypes';
import { normalizeStandard } from './standardValidation';

const byId = (id: string) => BUILTIN_STANDARD_SETS.find((s) => s.id === id)!;

function countBy(standards: readonly Standard[]): Record<string, number> {
  const out: Record<string, number> = {};
  for (const s of standards) out[`${s.category}/${s.targetType}`] = (out[`${s.category}/${s.targetType}`] ?? 0) + 1;
  return out;
}

describe('built-in standard sets', () => {
  it('are the four read-only sets in store order', () => {
    expect(BUILTIN_STANDARD_SETS.map((s) => [s.id, s.name, s.version, s.editable, s.region, s.currency, s.standards.length])).toEqual([
      ['preset.basic', '標準の規格', '3.2', false, 'ja-JP', 'JPY', 109],
      ['preset.basic.us', 'North American Standard', '3.2', false, 'en-US', 'USD', 107],
      ['preset.printerParts', '3Dプリンタパーツ', '4.0', false, 'ja-JP', undefined, 12],
      ['preset.printerParts.us', '3D Printer Parts', '4.0', false, 'en-US', undefined, 12],
    ]);
    expect(BUILTIN_STANDARD_SETS.map((s) => s.id)).toEqual([...PRESET_STANDARD_SET_IDS]);
  });

  it.each([
    ['preset.basic', { 'lumber/lumber': 26, 'board/board': 35, 'cylinder/roundBoard': 4, 'cylinder/cylinder': 8, 'diyMaterial/tube': 9, 'diyMaterial/waveBoard': 7, 'diyMaterial/wireMesh': 4, 'diyMaterial/steelProfile': 16 }, 62],
    ['preset.basic.us', { 'lumber/lumber': 28, 'board/board': 34, 'cylinder/roundBoard': 4, 'cylinder/cylinder': 8, 'diyMaterial/tube': 12, 'diyMaterial/waveBoard': 4, 'diyMaterial/wireMesh': 4, 'diyMaterial/steelProfile': 13 }, 66],
    ['preset.printerParts', { 'printerParts/extrude': 12 }, 12],
    ['preset.printerParts.us', { 'printerParts/extrude': 12 }, 12],
  ])('%s holds its counts per category and group', (id, counts, groups) => {
    const set = byId(id);
    expect(countBy(set.standards)).toEqual(counts);
    expect(new Set(set.standards.map((s) => `${s.targetType}:${s.name}`)).size).toBe(groups);
    expect(new Set(set.standards.map((s) => s.id)).size).toBe(set.standards.length);
  });

  it('pass the import checks unchanged', () => {
    for (const set of BUILTIN_STANDARD_SETS) {
      for (const standard of set.standards) expect(normalizeStandard(standard), standard.id).toEqual(standard);
    }
  });

  it('keep the field rules of the basic sets', () => {
    for (const id of ['preset.basic', 'preset.basic.us']) {
      for (const s of byId(id).standards) {
        const t = s.targetType;
        expect(s.unitPrice, s.id).toBeTypeOf('number');
        expect(s.diffuseColor, s.id).toBeDefined();
        expect(s.remarks, s.id).toBeTruthy();
        expect(s.brandName ?? s.opacity ?? s.wireMeshCellSize ?? s.extrudeShape).toBeUndefined();
        expect(s.specificGravity === undefined, s.id).toBe(t === 'waveBoard' || t === 'wireMesh');
        expect(s.textureId === undefined, s.id).toBe(['roundBoard', 'tube', 'waveBoard', 'wireMesh', 'steelProfile'].includes(t));
        expect(s.specular !== undefined, s.id).toBe(['tube', 'waveBoard', 'wireMesh'].includes(t));
        expect(s.tubeThickness !== undefined && s.tubeSubType !== undefined, s.id).toBe(t === 'tube');
        expect(s.waveThickness !== undefined && s.waveSubType !== undefined, s.id).toBe(t === 'waveBoard');
        expect(s.wireMeshSubType !== undefined, s.id).toBe(t === 'wireMesh');
        expect(s.steelShape !== undefined && s.steelMaterial !== undefined && s.steelThickness !== undefined, s.id).toBe(t === 'steelProfile');
      }
    }
  });

  it('hold the sizes in metres, as the labels read', () => {
    expect(byId('preset.basic').standards.find((s) => s.id === 'lumber.spf.2x4.6f')).toMatchObject({
      name: 'SPF 2x4材', size: { x: 0.089, y: 0.038, z: 1.82 }, unitPrice: 600, specificGravity: 0.4, textureId: 1, diffuseColor: { r: 1, g: 1, b: 0.8 },
    });
    expect(byId('preset.basic.us').standards.find((s) => s.id === 'steel.hBeam.steel.102')).toMatchObject({ size: { x: 0.102, y: 0.102, z: 3.048 }, steelThickness: 0.0064, unitPrice: 180 });
    expect(byId('preset.basic').standards.find((s) => s.id === 'tube.pvc.40.4m')).toMatchObject({ tubeThickness: 0.004, tubeSubType: 'pvc', specular: 0 });
  });

  it('name the printable parts per language', () => {
    const circle = (id: string) => byId(id).standards.find((s) => s.id === 'printerParts.circle');
    expect(circle('preset.printerParts')?.name).toBe('円柱パーツ');
    expect(circle('preset.printerParts.us')?.name).toBe('Cylinder');
    expect(byId('preset.printerParts').standards.find((s) => s.id === 'printerParts.frustum')).toMatchObject({ extrudeShape: 'frustum', extrudeTopDiameter: 0.01, size: { x: 0.02, y: 0.02, z: 0.04 } });
  });
});
