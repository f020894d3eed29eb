// @vitest-environment happy-dom
// The sample legacy file (also opened by the end-to-end tests) imported as a whole.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { t } from '../foundation/i18n';
import { readPlainList } from '../model/plainValidation';
import { importLegacyProject, isLegacyProjectText, legacyToLoadedProject } from './legacyImport';

const text = readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'fixtures', 'sample.tarvo'), 'utf8');

describe('the sample legacy project', () => {
  const result = importLegacyProject(text);

  it('is recognised and imports every supported object', () => {
    expect(isLegacyProjectText('sample.tarvo', text)).toBe(true);
    expect(result.project.objects.map((o) => [o.type, o.name, o.layerId])).toEqual([
      ['lumber', 'Leg', 1],
      ['board', 'Top', 1],
      ['tube', 'diyMaterial', 1],
      ['screw', t('objects.defaultScrew'), 0],
      ['comment', 'Glue and screw', 2],
      ['dimension', t('objects.defaultDimension'), 2],
      ['picture', t('objects.defaultPicture'), 2],
      ['textBoard', 'Side table', 2],
      ['polygon', t('objects.defaultPolygon'), 0],
    ]);
    expect(readPlainList(JSON.parse(JSON.stringify(result.project.objects))).issues).toEqual([]);
  });

  it('links paints, slides, folders and the cut list', () => {
    const [leg] = result.project.objects;
    expect(leg.defaultPaintId).toBe(result.project.paint!.snapshot.paints[0].id);
    expect(result.layers.map((l) => l.name)).toEqual([t('common.untitled'), 'Frame', 'Notes']);
    expect(result.snaps).toHaveLength(1);
    expect(result.snaps[0]).toMatchObject({ name: 'Frame', visibleLayerIds: [0, 1], camera: { presetView: 'front', partsLabelDisplayMode: 'name' } });
    expect(result.legacyBaseOverrides).toEqual([
      { partsName: 'SPF 1x4', standardSizeM: { x: 0.038, y: 0.089, z: 1.82 }, modelType: 'eModelTypeLumber', baseId: 0, customLengthMm: 1850 },
    ]);
    expect(result.legacyPartsPlacements.map((p) => p.partsId)).toEqual([leg.id]);
  });

  it('warns about the paint gloss, the missing mesh and the unknown object', () => {
    expect(result.warnings).toEqual([
      t('notify.importWarnPaintDropped', { items: t('notify.importWarnPaintSpecular', { count: 1 }) }),
      t('notify.importWarnPolygonUnresolved', { names: 'Parts/Missing part.dmesh' }),
      t('notify.importWarnUnsupportedObjects', { details: t('notify.importWarnObjectCount', { name: 'Spline', count: 1 }) }),
    ]);
  });

  it('opens as a document named after the file', async () => {
    const loaded = await legacyToLoadedProject(result, '/tmp/sample.tarvo', 'Untitled', (image) => `data:image/png;base64,${image.width}`);
    expect(loaded.rootName).toBe('sample');
    expect(loaded.project.thumbnail).toBe('data:image/png;base64,16');
    expect(loaded.project.cutList).toEqual({ cutWidthMm: 3, layouts: [{ baseId: 0, partsId: 'legacy-P1', x: 0, z: 0 }] });
  });
});
