// @vitest-environment happy-dom
import { zlibSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { t } from '../foundation/i18n';
import type { DmeshData } from '../geometry/dmesh';
import { LAYER_PALETTE } from '../model/layerTree';
import { readPlainList } from '../model/plainValidation';
import type { ObjectPlain, PlainOf, StandardLike } from '../model/types';
import { bytesToBase64 } from '../platform/bytes';
import { bmpFile, element, fields, legacyFile, legacyObjects, placed, rawDeflateBase64 } from './fixtures/legacyFixtures';
import {
  importLegacyProject,
  isLegacyProjectText,
  legacyToLoadedProject,
  parseLegacyProjectXml,
  PAINT_SNAPSHOT_ID,
  standardFinderFromSet,
  type LegacyImportOptions,
} from './legacyImport';
import { LEGACY_XML_ERROR_PREFIX } from './legacyXml';

const CUBE: DmeshData = {
  vertices: [
    { x: 0, y: 0, z: 0 },
    { x: 10, y: 0, z: 0 },
    { x: 0, y: 10, z: 0 },
  ],
  faces: [{ indices: [0, 1, 2] }],
  weight: 120,
  price: 0,
  snapVertices: [{ x: 5, y: 5, z: 0 }],
};

const NOW = new Date('2026-12-18T01:00:00.000Z');
let uuid = 0;
const options = (extra: Partial<LegacyImportOptions> = {}): LegacyImportOptions => ({
  dmeshResolver: (name) => (name === 'Parts/Block.dmesh' ? CUBE : null),
  now: NOW,
  randomUUID: () => `u${++uuid}`,
  ...extra,
});
const read = (text: string, extra: Partial<LegacyImportOptions> = {}) => {
  const result = parseLegacyProjectXml(text, options(extra));
  return { ...result, objects: result.project.objects };
};
const only = <T extends ObjectPlain['type']>(text: string, type: T, extra: Partial<LegacyImportOptions> = {}): PlainOf<T> => {
  const { objects } = read(text, extra);
  expect(objects).toHaveLength(1);
  expect(objects[0].type).toBe(type);
  return objects[0] as PlainOf<T>;
};

describe('legacy import: document parts', () => {
  it('fails on malformed XML with the parser message', () => {
    expect(() => read('<_2xModel><_2xObject></_2xModel>')).toThrow(LEGACY_XML_ERROR_PREFIX);
    expect(() => read('<_2xModel><_2xObject></_2xModel>')).toThrow(/mismatch/);
  });

  it('takes the camera, with its defaults', () => {
    expect(read(legacyFile(element('Camera', { Position: '5,6,7', Center: '1,0,-1' }))).project.camera).toEqual({
      position: { x: 5, y: 6, z: 7 },
      target: { x: 1, y: 0, z: -1 },
    });
    expect(read(legacyFile('')).project.camera).toEqual({ position: { x: 3, y: 2.5, z: 3 }, target: { x: 0, y: 0, z: 0 } });
  });

  const LAYERS = element('_2xLayer', {
    _2xLayerInfoItem: [
      { LayerID: 7, LayerName: 'Legs', LayerColor: '#FF102030', LayerColorMode: 'true', LayerLocked: 'true' },
      { LayerID: 9, LayerName: '', LayerVisible: 'false' },
      { LayerID: 12, LayerName: 'Top', LayerColor: '#F00' },
    ],
  });

  it('makes one folder per layer item after the root, recolouring grey ones from the palette', () => {
    const { layers } = read(legacyFile(LAYERS));
    expect(layers.map((l) => [l.id, l.name, l.visible, l.locked, l.colorMode, l.parentId])).toEqual([
      [0, t('common.untitled'), true, false, false, null],
      [1, 'Legs', true, true, true, 0],
      [2, 'レイヤー9', false, false, false, 0],
      [3, 'Top', true, false, false, 0],
    ]);
    expect(layers[1].color).toEqual({ r: 0x10 / 255, g: 0x20 / 255, b: 0x30 / 255 });
    expect(layers[2].color).toEqual(LAYER_PALETTE[2]);
    expect(layers[3].color).toEqual({ r: 1, g: 0, b: 0 });
  });

  it('wraps the palette for grey folders past the 27th', () => {
    const items = element('_2xLayer', { _2xLayerInfoItem: Array.from({ length: 28 }, (_, i) => ({ LayerID: i + 1, LayerName: `F${i}` })) });
    const { layers } = read(legacyFile(items));
    expect(layers[27].color).toEqual(LAYER_PALETTE[0]);
    expect(layers[28].color).toEqual(LAYER_PALETTE[1]);
  });

  it('puts objects into the folder their old layer id maps to, unknown ones into the root', () => {
    const text = legacyFile(LAYERS + `<_2xObject>${placed('_2xLumber', { Layer: 12 })}${placed('_2xLumber', { Layer: 3 })}</_2xObject>`);
    expect(read(text).objects.map((o) => o.layerId)).toEqual([3, 0]);
  });

  it('makes a slide of every layer item with a full camera', () => {
    const items = element('_2xLayer', {
      _2xLayerInfoItem: [
        {
          LayerID: 1,
          LayerName: 'Front',
          LayerColorMode: 'true',
          Camera: { Position: '0,1,5', Center: '0,1,0', fov: 35, viewMode: 'eViewFront', SceneDrawMode: 'eDrawEdgeOnly', ScenePartsNameMode: 'PartsNameAndID', ViewingMode: 'eWalk' },
          _2xLayerVisibleList: { LayerVisibleInfo: [{ LayerID: 2, Visibled: 'true' }, { LayerID: 1, Visibled: 'false' }, { LayerID: 99, Visibled: 'true' }] },
        },
        { LayerID: 2, LayerName: '', Camera: { Position: '1,1,1', Center: '0,0,0', viewMode: 'eViewPerspective', fov: 0, SceneDrawMode: 'eFaceOnly' } },
        { LayerID: 3, Camera: { Position: '1,1,1' } },
        { LayerID: 4, Camera: { Position: '1,1,1', Center: '0,0,0' } },
      ],
    });
    const { snaps, project } = read(legacyFile(items));
    expect(project.snaps).toBe(snaps);
    expect(snaps).toEqual([
      {
        id: 1,
        name: 'Front',
        camera: {
          position: { x: 0, y: 1, z: 5 },
          target: { x: 0, y: 1, z: 0 },
          fov: 35,
          presetView: 'front',
          isOrthographic: true,
          partsLabelDisplayMode: 'nameAndId',
          showShadow: true,
          showFloor: true,
          drawMode: 'edgeOnly',
          legacyDrawMode: 'eDrawEdgeOnly',
          legacyPartsNameMode: 'PartsNameAndID',
          legacyLayerColorMode: true,
          legacyViewingMode: 'eWalk',
        },
        visibleLayerIds: [0, 2],
      },
      {
        id: 2,
        name: 'スライド2',
        camera: {
          position: { x: 1, y: 1, z: 1 },
          target: { x: 0, y: 0, z: 0 },
          fov: 50,
          presetView: 'perspective',
          isOrthographic: false,
          partsLabelDisplayMode: 'none',
          showShadow: true,
          showFloor: true,
          drawMode: 'faceOnly',
          legacyDrawMode: 'eFaceOnly',
          legacyLayerColorMode: false,
        },
      },
      {
        id: 3,
        name: 'スライド3',
        camera: {
          position: { x: 1, y: 1, z: 1 },
          target: { x: 0, y: 0, z: 0 },
          fov: 50,
          isOrthographic: true,
          partsLabelDisplayMode: 'none',
          showShadow: true,
          showFloor: true,
          drawMode: 'faceAndEdge',
          legacyLayerColorMode: false,
        },
      },
    ]);
  });

  it('gathers the paints into the snapshot shelf and maps their ids', () => {
    const paints = element('_2xPaintManager', {
      Paint: [
        {
          PaintID: 3,
          PaintName: 'Oak stain',
          PaintColor: '#FF806040',
          PaintTextureID: -1,
          PaintMaker: 'Maker',
          PaintURL: 'https://example.com/oak',
          PaintBrand: 'Brand',
          PaintInfo: 'oil based',
          PaintSpecular: 0.4,
          PaintDetails: { PaintDetails: [{ Capacity: 700, Area: 5, Price: 1200 }, { Capacity: 'x', Area: 2 }] },
        },
        { PaintID: 4, PaintColor: '#80FFFFFF', PaintTextureID: 0, PaintURL: 'javascript:alert(1)', PaintImage: 'abc', PaintInfo: '' },
        { PaintID: 5, PaintColor: '#336699', PaintTextureID: 2, PaintURL: 'file:///etc/passwd' },
        { PaintID: 'x', PaintName: 'no id' },
      ],
    });
    const nested = element('PaintSetManager', { PaintSet: { Paint: { PaintID: 8, PaintName: 'Set paint', PaintColor: '#000000', PaintTextureID: 0 } } });
    const text = legacyFile(paints + nested + `<_2xObject>${placed('_2xBoard', { PaintID: 5 })}${placed('_2xBoard', { PaintID: 6 })}</_2xObject>`);
    const result = read(text);
    const shelf = result.project.paint!.snapshot;
    expect(shelf).toMatchObject({ id: PAINT_SNAPSHOT_ID, name: 'snapshot', isPreset: false, createdAt: NOW.toISOString(), updatedAt: NOW.toISOString() });
    expect(shelf.paints.map((p) => p.name)).toEqual(['Oak stain', '名称未設定', '名称未設定', 'Set paint']);
    const [oak, white, blue] = shelf.paints;
    expect(oak.id).toMatch(new RegExp(`^legacy-${NOW.toISOString()}-u\\d+$`));
    expect(oak).toMatchObject({
      color: { r: 0x80 / 255, g: 0x60 / 255, b: 0x40 / 255 },
      finish: 'wood',
      maker: 'Maker',
      url: 'https://example.com/oak',
      notes: '[ブランド: Brand] oil based',
      specs: [
        { capacity: 700, area: 5, price: 1200 },
        { capacity: 0, area: 2, price: 0 },
      ],
    });
    expect(white.finish).toBe('transparent');
    expect(white).not.toHaveProperty('url');
    expect(white).not.toHaveProperty('notes');
    expect(blue.finish).toBe('rough');
    expect(blue).not.toHaveProperty('url');
    expect(result.objects.map((o) => o.defaultPaintId)).toEqual([blue.id, undefined]);
    expect(result.warnings[0]).toBe(
      t('notify.importWarnPaintDropped', {
        items: [t('notify.importWarnPaintSpecular', { count: 1 }), t('notify.importWarnPaintImage', { count: 1 })].join(t('common.listSeparator')),
      }),
    );
  });

  it('has no paint section without paints', () => {
    expect(read(legacyFile('')).project).not.toHaveProperty('paint');
  });

  it('reads the thumbnail text', () => {
    expect(read(legacyFile('<Thumbnail>  QUJD \n</Thumbnail>')).legacyThumbnailBase64).toBe('QUJD');
    expect(read(legacyFile('<Thumbnail> </Thumbnail>'))).not.toHaveProperty('legacyThumbnailBase64');
  });
});

describe('legacy import: cut list', () => {
  const separator = (title: string, size: string | null) => element('CutListPartsSeparator', { Title: title, Size: size, ModleType: ' eModelTypeLumber ' });
  const base = (z: number, parts: Record<string, string>[] = []) =>
    element('CutListPartsBase', { Size: `0.089,0.038,${z}`, Parts: { CutParts: parts } });

  it('yields custom lengths and placements per run, counting bases within a run', () => {
    const cut = element('CutList', {}).replace(
      '</CutList>',
      separator(' 2x4 ', '0.089,0.038,1.82') +
        base(1.823, [{ CutID: 'a', Location: '0.1,0.25', ArrangeTB: 'partsArrangeBottom', ArrangeLR: 'partsArrangeRight' }, { CutID: '', Location: '0,0' }]) +
        base(1.82, [{ CutID: 'b', Location: '0,0.5', ArrangeTB: 'partsArrangeTop' }]) +
        separator('', '0.3,0.012,1.82') +
        base(1.5, [{ CutID: 'c', Location: '0,0' }]) +
        separator('Board', '0.3,0.012,1.82') +
        base(0.9) +
        '</CutList>',
    );
    const result = read(legacyFile(cut));
    const run = { partsName: '2x4', standardSizeM: { x: 0.089, y: 0.038, z: 1.82 } };
    expect(result.legacyBaseOverrides).toEqual([
      { ...run, modelType: 'eModelTypeLumber', baseId: 0, customLengthMm: 1823 },
      { partsName: 'Board', standardSizeM: { x: 0.3, y: 0.012, z: 1.82 }, modelType: 'eModelTypeLumber', baseId: 0, customLengthMm: 900 },
    ]);
    expect(result.legacyPartsPlacements).toEqual([
      { ...run, baseId: 0, partsId: 'legacy-a', x: 0.1, z: 0.25, reverseTB: true, reverseLR: true },
      { ...run, baseId: 1, partsId: 'legacy-b', x: 0, z: 0.5 },
    ]);
  });
});

describe('legacy import: stock parts', () => {
  it('reads the common fields of a lumber', () => {
    const lumber = only(
      legacyObjects(
        placed('_2xLumber', {
          CommentText: 'Leg',
          LinkedCutPartsText: '  A-1 ',
          Quaternion: '0,0.7071,0,0.7071',
          Hide: 'true',
          GroupID: 4,
          Diffuse: '0.1,0.2,0.3,0.5',
          Texture: 3,
          UniqueID: ' 42 ',
          NoAggregated: 'true',
          Dummy: 'true',
          StandardSize: '0.089,0.038,1.82',
          UnitPrice: 398,
          SpecificGravity: 0,
          BrandName: 'SPF',
          Remarks: '',
        }),
      ),
      'lumber',
    );
    expect(lumber).toMatchObject({
      id: 'legacy-42',
      name: 'Leg',
      partName: 'A-1',
      position: { x: 1, y: 2, z: 3 },
      quaternion: { x: 0, y: 0.7071, z: 0, w: 0.7071 },
      size: { x: 0.089, y: 0.038, z: 1.82 },
      visible: false,
      groupId: 4,
      color: { r: 0.1, g: 0.2, b: 0.3 },
      textureId: 3,
      noAggregated: true,
      dummy: true,
      opacity: 0.5,
      unitPrice: 398,
      brandName: 'SPF',
      legacyStandardSize: { x: 0.089, y: 0.038, z: 1.82 },
    });
    expect(lumber).not.toHaveProperty('specificGravity');
    expect(lumber).not.toHaveProperty('remarks');
  });

  it.each([
    ['_2xLumber', 'lumber', 'lumber'],
    ['_2xBoard', 'board', 'board'],
    ['_2xCylinder', 'cylinder', 'cylinder'],
    ['_2xRoundBoard', 'roundBoard', 'roundBoard'],
    ['_2xDiyMaterial', 'board', 'diyMaterial'],
    ['_2xWireMesh', 'wireMesh', 'wireMesh'],
  ] as const)('names a %s without a comment text by its word, with the defaults', (tag, type, word) => {
    const plain = only(legacyObjects(placed(tag)), type);
    expect(plain.name).toBe(word);
    expect(plain.color).toEqual({ r: 0.85, g: 0.4, b: 0.1 });
    expect(plain.textureId).toBe(0);
    expect(plain.quaternion).toEqual({ x: 0, y: 0, z: 0, w: 1 });
    expect(plain.visible).toBe(true);
    expect(plain.id).not.toMatch(/^legacy-/);
  });

  it('keeps an empty comment text as an empty name', () => {
    expect(only(legacyObjects(placed('_2xBoard', { CommentText: '' })), 'board').name).toBe('');
  });

  it('turns a 30° cut value into one cut edge, -30° onto edge 6, "Non" into none', () => {
    const cutOf = (value: string) => only(legacyObjects(placed('_2xLumber', { CutValue: value })), 'lumber').edgeCuts;
    expect(cutOf('30,0,0,0,0,0,0,0')).toEqual([{ edgeIndex: 4, mode: 'cut', faceADist: 0.089, faceBDist: 0.089 * Math.tan(Math.PI / 6) }]);
    expect(cutOf('-30,0,0,0,0,0,0,0')![0].edgeIndex).toBe(6);
    expect(cutOf('Non')).toBeUndefined();
  });

  it('gives cylinders and round bars rim cuts', () => {
    const cyl = only(legacyObjects(placed('_2xCylinder', { RoundValue: '0.003,0,0,0', RoundModes: '1,0,0,0' })), 'cylinder');
    expect(cyl.roundEdgeCuts).toEqual([{ edgeIndex: 0, mode: 'chamfer45', faceADist: 0.003, faceBDist: 0.003 }]);
    const bar = only(legacyObjects(placed('_2xRoundBoard', { RoundValue: '0,0,0.002,0', Diffuse: '1,1,1,0.3' })), 'roundBoard');
    expect(bar.roundEdgeCuts).toEqual([{ edgeIndex: 1, mode: 'round', faceADist: 0.002, faceBDist: 0.002 }]);
    expect(bar.opacity).toBe(0.3);
  });

  describe('standards of the active set', () => {
    const standard = (id: string, targetType: string, z: number, extra: Partial<StandardLike> = {}): StandardLike => ({
      id,
      name: `Std ${id}`,
      targetType,
      size: { x: 0.089, y: 0.038, z },
      ...extra,
    });
    const findStandard = standardFinderFromSet('set-1', [
      standard('b', 'board', 1.82),
      standard('l', 'lumber', 1.82, { unitPrice: 500, specificGravity: 0.45, brandName: 'Std brand', remarks: 'std', opacity: 0.8 }),
      standard('l2', 'lumber', 1.82, { unitPrice: 1 }),
    ]);
    const lumberAt = (z: number, extra = {}) =>
      only(legacyObjects(placed('_2xLumber', { StandardSize: `0.089,0.038,${z}`, Diffuse: '1,1,1,0.5', ...extra })), 'lumber', { findStandard });

    it.each([
      ['0.4 mm off matches', 1.8204, true],
      ['0.6 mm off does not', 1.8206, false],
    ])('%s', (_name, z, matches) => {
      const lumber = lumberAt(z);
      if (matches) {
        expect(lumber.standardRef).toMatchObject({ setId: 'set-1', standardId: 'l', name: 'Std l' });
        expect(lumber).not.toHaveProperty('legacyStandardSize');
      } else {
        expect(lumber).not.toHaveProperty('standardRef');
        expect(lumber.legacyStandardSize).toEqual({ x: 0.089, y: 0.038, z });
      }
    });

    it('fills only what the file lacks, and takes the standard opacity first', () => {
      const lumber = lumberAt(1.82, { UnitPrice: 398, BrandName: 'File brand' });
      expect(lumber).toMatchObject({ unitPrice: 398, specificGravity: 0.45, brandName: 'File brand', remarks: 'std', opacity: 0.8 });
    });
  });

  it.each([
    ['14', 'wireMesh', { subType: 'square', cellSize: 10 }],
    ['diyMatTypeWireMesh1', 'wireMesh', { subType: 'hex', cellSize: 5 }],
    ['1', 'waveBoard', { subType: 'trapezoidal', thickness: 0.0005 }],
    ['6', 'steelProfile', { shape: 'lAngle', material: 'alumi', thickness: 0.0005 }],
    ['17', 'tube', { subType: 'steel', thickness: 0.0005 }],
    ['99', 'board', {}],
  ] as const)('makes a stock material of code %s a %s', (code, type, expected) => {
    const plain = only(legacyObjects(placed('_2xDiyMaterial', { DiyMaterialType: code, Pitch: 0.5, Thickness: 0.0005 })), type);
    expect(plain).toMatchObject(expected);
  });

  it('cuts stock materials: sheets at every end, sections and tubes at the length ends, other codes at the edges', () => {
    const cut = { CutValue: '10,0,0,0,20,0,0,0', Thickness: 0 };
    const wave = only(legacyObjects(placed('_2xDiyMaterial', { DiyMaterialType: 0, ...cut })), 'waveBoard');
    expect(wave.thickness).toBe(0.001);
    expect(wave.slantCuts).toEqual([
      { end: 0, axis: 'y', angleDeg: 10 },
      { end: 2, axis: 'y', angleDeg: 20 },
    ]);
    const steel = only(legacyObjects(placed('_2xDiyMaterial', { DiyMaterialType: 2, ...cut })), 'steelProfile');
    expect(steel.slantCuts).toEqual([{ end: 0, axis: 'y', angleDeg: 10 }]);
    expect(steel.thickness).toBe(0.003);
    const tube = only(legacyObjects(placed('_2xDiyMaterial', { DiyMaterialType: 16, ...cut })), 'tube');
    expect(tube.slantCuts).toEqual([{ end: 0, axis: 'y', angleDeg: 10 }]);
    const board = only(legacyObjects(placed('_2xDiyMaterial', { DiyMaterialType: 50, ...cut })), 'board');
    expect(board.edgeCuts!.map((c) => c.edgeIndex)).toEqual([4, 4]);
  });

  it('reads a wire mesh by its own code, pitch and cuts', () => {
    const mesh = only(legacyObjects(placed('_2xWireMesh', { DiyMaterialType: 'diyMatTypeWireMesh3', MeshPitch: 0.3, Pitch: 9, CutValue: '0,0,0,0,0,0,15,0' })), 'wireMesh');
    expect(mesh).toMatchObject({ subType: 'diamond', cellSize: 3, slantCuts: [{ end: 3, axis: 'y', angleDeg: 15 }] });
    const plain = only(legacyObjects(placed('_2xWireMesh', { Pitch: 0.25 })), 'wireMesh');
    expect(plain).toMatchObject({ subType: 'square', cellSize: 5 });
  });
});

describe('legacy import: annotations', () => {
  it('reads a comment', () => {
    const comment = only(
      legacyObjects(
        element('_2xComment', {
          CommentText: 'Glue here',
          Location: '1,1,1',
          ArrowPoint: { X: 2, Y: 0, Z: 1 },
          LineColor: { R: 1, G: 0, B: 0 },
          Diffuse: '1,1,0.5,0.25',
          GroupID: 2,
        }),
      ),
      'comment',
    );
    expect(comment).toMatchObject({
      name: 'Glue here',
      text: 'Glue here',
      position: { x: 1, y: 1, z: 1 },
      arrowPoint: { x: 2, y: 0, z: 1 },
      color: { r: 1, g: 0, b: 0 },
      backgroundColor: { r: 1, g: 1, b: 0.5, a: 0.25 },
      groupId: 2,
    });
    const bare = only(legacyObjects(element('_2xComment', { Location: '1,1,1' })), 'comment');
    expect(bare).toMatchObject({ name: t('objects.defaultComment'), text: '', arrowPoint: { x: 1, y: 1, z: 1 } });
  });

  it('reads a dimension and its defaults', () => {
    const dim = only(
      legacyObjects(
        placed('_2xDimension', {
          CommentText: 'W',
          Quaternion: '0,0,0,1',
          Diffuse: '0,0,1',
          LinePattern1: 2,
          LinePattern2: 3,
          LineWidth: 2.5,
          LineEndType: 'eEndArrowOutside',
          TextVisibled: 'false',
          PosDimensionValue: 'BottomCenter',
          DimensionSymbol: 'φ',
        }),
      ),
      'dimension',
    );
    expect(dim).toMatchObject({
      name: 'W',
      position: { x: 1, y: 2, z: 3 },
      size: { x: 0.089, y: 0.038, z: 1.82 },
      color: { r: 0, g: 0, b: 1 },
      linePattern: 2,
      auxLinePattern: 3,
      lineWidth: 2.5,
      arrowType: 'outside',
      textVisible: false,
      valuePosition: 'bottomCenter',
      symbol: 'φ',
    });
    const bare = only(legacyObjects(placed('_2xDimension', { LineEndType: 'eEndNon' })), 'dimension');
    expect(bare).toMatchObject({
      name: t('objects.defaultDimension'),
      color: { r: 0.2, g: 0.2, b: 0.2 },
      linePattern: 0,
      lineWidth: 1,
      arrowType: 'none',
      textVisible: true,
      valuePosition: 'top',
      symbol: '',
    });
  });

  it('reads a protractor', () => {
    const p = only(legacyObjects(placed('_2xProtractor', { Angle: 30, LineColor: { R: 0, G: 1, B: 0 } })), 'protractor');
    expect(p).toMatchObject({ name: t('objects.defaultProtractor'), angle: 30, color: { r: 0, g: 1, b: 0 }, arrowType: 'inside', lineWidth: 1 });
    expect(only(legacyObjects(placed('_2xProtractor')), 'protractor').angle).toBe(45);
  });

  it('reads a screw', () => {
    const screw = only(
      legacyObjects(
        placed('_2xScrew', {
          ScrewColor: { R: 1, G: 0.5, B: 1.4 },
          LineColor: { R: 0, G: 0, B: 0.2 },
          ScrewLayout: 'eScrewLayout3B',
          ScrewType: 'Nail',
          ScrewLength: 0.045,
          ScrewDiameter: 0.0035,
          ScrewPosition: 0.01,
          DispDimension: 'false',
          LinePattern1: 1,
          LineWidth: 2,
          NoAggregated: 'true',
        }),
      ),
      'screw',
    );
    expect(screw).toMatchObject({
      name: t('objects.defaultScrew'),
      color: { r: 0.75, g: 0.75, b: 0.75 },
      screwColor: '#ff80ff',
      lineColor: '#000033',
      layout: 'layout3B',
      screwType: 'nail',
      screwLength: 0.045,
      diameterIndex: 6,
      screwPosition: 0.01,
      showDimension: false,
      linePattern1: 1,
      lineWidth: 2,
      noAggregated: true,
    });
    expect(screw).not.toHaveProperty('linePattern2');
  });

  it('gives a screw of length 0 the standard length, and the default layout and diameter', () => {
    const screw = only(legacyObjects(placed('_2xScrew', { ScrewLength: 0, ScrewLayout: 'eOther', ScrewDiameter: 0 })), 'screw');
    expect(screw).toMatchObject({ screwLength: 0.025, layout: 'layout1', diameterIndex: 6, screwType: 'screw', showDimension: true });
  });

  it('makes a picture element without ImageMode a text board', () => {
    const board = only(
      legacyObjects(
        placed('_2xPicture', {
          CommentText: 'Note',
          FontFamily: 'Arial',
          FontStyle: 'Bold, Italic',
          ForeColor: '255,0,0',
          BackColor: '0,0,255',
          BackColorMode: 'true',
          FrameVisibled: 'true',
        }),
      ),
      'textBoard',
    );
    expect(board).toMatchObject({
      name: 'Note',
      text: 'Note',
      fontFamily: 'Arial',
      bold: true,
      italic: true,
      color: { r: 1, g: 0, b: 0 },
      backgroundColor: { r: 0, g: 0, b: 1, a: 1 },
      frameVisible: true,
      fontSize: 12,
      contentRotation: 90,
    });
    const bare = only(legacyObjects(placed('_2xPicture')), 'textBoard');
    expect(bare).toMatchObject({
      name: t('objects.defaultTextBoard'),
      fontFamily: 'Meiryo UI',
      bold: false,
      italic: false,
      color: { r: 0, g: 0, b: 0 },
      backgroundColor: { r: 1, g: 1, b: 1, a: 0 },
      frameVisible: false,
      fontSize: 12,
      contentRotation: 90,
    });
  });

  const PNG_BYTES = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 1, 2, 3, 4, 5, 6, 7, 8]);

  it('re-encodes a picture as zlib data, from the element or the image table', () => {
    const zlib = bytesToBase64(zlibSync(PNG_BYTES));
    const table = element('_2xPictureImageInfos', { _2xPictureImageInfo: [{ ImageBase64ID: 7, ImageBase64: rawDeflateBase64(PNG_BYTES) }] });
    const text = legacyFile(
      table +
        '<_2xObject>' +
        placed('_2xPicture', { ImageMode: 'true', ImageBase64: rawDeflateBase64(PNG_BYTES), ImagePath: 'C:\\pics\\a.JPG', AspectRatio: 1.5, AspectRatioFixed: 'false' }) +
        placed('_2xPicture', { ImageMode: 'true', ImageBase64ID: 7, ImagePath: 'b.tiff', CommentText: 'Plan' }) +
        placed('_2xPicture', { ImageMode: 'true', ImageBase64: zlib }) +
        '</_2xObject>',
    );
    const [a, b, c] = read(text).objects as PlainOf<'picture'>[];
    expect(a).toMatchObject({ type: 'picture', imageBase64: zlib, imageMimeType: 'image/jpeg', aspectRatio: 1.5, aspectRatioFixed: false, contentRotation: 270, name: t('objects.defaultPicture') });
    expect(b).toMatchObject({ imageBase64: zlib, imageMimeType: 'image/png', aspectRatio: 1, aspectRatioFixed: true, name: 'Plan' });
    expect(c.imageBase64).toBe(zlib);
  });

  it('counts pictures without a usable image in the warnings', () => {
    const text = legacyObjects(
      placed('_2xPicture', { ImageMode: 'true', ImageBase64ID: 3 }),
      placed('_2xPicture', { ImageMode: 'true', ImageBase64: 'bm90IGRlZmxhdGU=' }),
      placed('_2xPicture', { ImageMode: 'true' }),
    );
    const result = read(text);
    expect(result.objects).toEqual([]);
    expect(result.warnings).toEqual([t('notify.importWarnPictureSkipped', { count: 3 })]);
  });
});

describe('legacy import: mesh parts and solids', () => {
  it('resolves a polygon model and keeps an unresolved one as an empty placeholder', () => {
    const text = legacyObjects(
      placed('_2xPolygon', { ModelName: 'Parts\\Block.dmesh', Diffuse: '0.3,0.3,0.3' }),
      placed('_2xPolygon', { ModelName: 'Parts\\Gone.dmesh', CommentText: 'Knob' }),
      placed('_2xPolygon', { ModelName: 'Other/Lost.dmesh' }),
      placed('_2xPolygon'),
    );
    const result = read(text);
    const [found, gone, lost, empty] = result.objects as PlainOf<'polygon'>[];
    expect(found).toMatchObject({ modelName: 'Parts/Block.dmesh', name: t('objects.defaultPolygon'), color: { r: 0.3, g: 0.3, b: 0.3 }, weightG: 120, snapVertices: CUBE.snapVertices });
    expect(found.vertices).toEqual(CUBE.vertices);
    expect(found).not.toHaveProperty('unitPrice');
    expect(gone).toMatchObject({ modelName: 'Parts/Gone.dmesh', name: 'Knob', vertices: [], faces: [], color: { r: 0.5, g: 0.5, b: 0.5 } });
    expect(lost.vertices).toEqual([]);
    expect(empty).toMatchObject({ modelName: '', vertices: [] });
    expect(result.warnings).toEqual([t('notify.importWarnPolygonUnresolved', { names: 'Parts/Gone.dmesh, Other/Lost.dmesh' })]);
  });

  const VERTS = '0,0,0/0.1,0,0/0,0.1,0/0,0,0.1';
  const FACES = { FInfo: ['0#1#2#0,1,2#x#0,0,-1/0,0,-1/0,0,-1', '0#1#2#0,1,3#x#null', '0#1#2#0,9,3', '0#1#2#0,1'] };

  it('reads a processed solid with its own mesh and one source material', () => {
    const solid = only(
      legacyObjects(
        placed('_2xBoolean', {
          OriginalModelType: 'eModelTypePlyWood',
          MeshVertex: VERTS,
          MeshFaceInfo: FACES,
          StandardSize: '0.9,0.012,1.8',
          CommentText: 'Cut panel',
          SpecificGravity: 0.55,
          Texture: 6,
          Diffuse: '0.9,0.8,0.7,0.6',
        }),
      ),
      'boolean',
    );
    expect(solid.vertices).toHaveLength(4);
    expect(solid.faces).toEqual([
      { indices: [0, 1, 2], vertexNormals: [{ x: 0, y: 0, z: -1 }, { x: 0, y: 0, z: -1 }, { x: 0, y: 0, z: -1 }] },
      { indices: [0, 1, 3] },
    ]);
    expect(solid.sourceMaterials).toEqual([
      { type: 'plywood', standardSize: { x: 0.9, y: 0.012, z: 1.8 }, color: { r: 0.9, g: 0.8, b: 0.7 }, commentText: 'Cut panel', specificGravity: 0.55, textureId: 6 },
    ]);
    expect(solid).toMatchObject({ name: 'Cut panel', textureId: 6, opacity: 0.6 });
  });

  it.each([
    ['eModelTypeLumber', 'lumber'],
    ['eModelTypePineBoard', 'board'],
    ['eModelTypeRoundBoard', 'board'],
    ['eModelTypeCylinder', 'lumber'],
    ['eModelTypeBoolean', 'lumber'],
    ['eModelTypeDiyMaterial', 'board'],
  ])('takes source type %s as %s, the mesh from the table and the size as standard size', (modelType, type) => {
    const table = element('_2xBooleanMeshInfo', {
      _2xBooleanMeshInfo: [
        { BooleanMeshInfoID: 5, MeshVertex: '', FaceInfoList: FACES },
        { BooleanMeshInfoID: 5, MeshVertex: VERTS, FaceInfoList: FACES },
      ],
    });
    const result = read(legacyFile(table + `<_2xObject>${placed('_2xBoolean', { OriginalModelType: modelType, MeshInfoID: 5 })}</_2xObject>`));
    const solid = result.objects[0] as PlainOf<'boolean'>;
    expect(solid.sourceMaterials[0]).toEqual({ type, standardSize: { x: 0.089, y: 0.038, z: 1.82 }, color: { r: 0.5, g: 0.5, b: 0.5 } });
    expect(solid.name).toBe(t('objects.defaultProcessed'));
    expect(solid.faces).toHaveLength(2);
  });

  it('turns a solid made from a mesh part into a mesh part in centimetres', () => {
    const part = only(legacyObjects(placed('_2xBoolean', { OriginalModelType: 'eModelTypePolygon', ModelName: 'A\\B.dmesh', MeshVertex: VERTS, MeshFaceInfo: FACES })), 'polygon');
    expect(part.modelName).toBe('A/B.dmesh');
    expect(part.vertices[1]).toEqual({ x: 10, y: 0, z: 0 });
    expect(part.faces).toEqual([{ indices: [0, 1, 2] }, { indices: [0, 1, 3] }]);
  });

  it('counts every solid it cannot import under "Boolean"', () => {
    const result = read(
      legacyObjects(
        placed('_2xBoolean', { OriginalModelType: 'eModelTypeSphere', MeshVertex: VERTS, MeshFaceInfo: FACES }),
        placed('_2xBoolean', { OriginalModelType: 'eModelTypeLumber' }),
        placed('_2xBoolean', { OriginalModelType: 'eModelTypeLumber', MeshInfoID: 1 }),
        element('_2xBoolean', { OriginalModelType: 'eModelTypeLumber', MeshVertex: VERTS, MeshFaceInfo: FACES }),
      ),
    );
    expect(result.objects).toEqual([]);
    expect(result.warnings).toEqual([t('notify.importWarnUnsupportedObjects', { details: t('notify.importWarnObjectCount', { name: 'Boolean', count: 4 }) })]);
  });
});

describe('legacy import: skipped objects and warnings', () => {
  it('names unknown tags without their prefix, with counts, and counts objects without position or size', () => {
    const result = read(legacyObjects(element('_2xSpline', { A: 1 }), element('_2xSpline', {}), element('_2xLumber', { Size: '1,1,1' }), placed('_2xBoard'), element('Light', {})));
    expect(result.objects.map((o) => o.type)).toEqual(['board']);
    const count = (name: string, n: number) => t('notify.importWarnObjectCount', { name, count: n });
    expect(result.warnings).toEqual([
      t('notify.importWarnUnsupportedObjects', { details: [count('Spline', 2), count('Lumber', 1), count('Light', 1)].join(t('common.listSeparator')) }),
    ]);
  });

  it('orders the warnings: paints, meshes, skipped objects, pictures', () => {
    const text = legacyFile(
      element('_2xPaintManager', { Paint: { PaintID: 1, PaintImage: 'x' } }) +
        `<_2xObject>${element('_2xUnknown', {})}${placed('_2xPicture', { ImageMode: 'true' })}${placed('_2xPolygon', { ModelName: 'gone.dmesh' })}</_2xObject>`,
    );
    const warnings = read(text).warnings;
    expect(warnings).toEqual([
      t('notify.importWarnPaintDropped', { items: t('notify.importWarnPaintImage', { count: 1 }) }),
      t('notify.importWarnPolygonUnresolved', { names: 'gone.dmesh' }),
      t('notify.importWarnUnsupportedObjects', { details: t('notify.importWarnObjectCount', { name: 'Unknown', count: 1 }) }),
      t('notify.importWarnPictureSkipped', { count: 1 }),
    ]);
  });

  it('builds records that pass the document check unchanged', () => {
    const text = legacyObjects(
      placed('_2xLumber', { CutValue: '30,0,0,0,0,0,0,5', RoundValue: '0.002,0,0,0', UniqueID: 'L1' }),
      placed('_2xBoard', { Diffuse: '1,1,1,0.4' }),
      placed('_2xCylinder'),
      placed('_2xRoundBoard'),
      placed('_2xDiyMaterial', { DiyMaterialType: 4 }),
      placed('_2xDiyMaterial', { DiyMaterialType: 0 }),
      placed('_2xDiyMaterial', { DiyMaterialType: 18 }),
      placed('_2xWireMesh', { Pitch: 0.5 }),
      element('_2xComment', { Location: '0,0,0' }),
      placed('_2xDimension'),
      placed('_2xProtractor'),
      placed('_2xScrew'),
      placed('_2xPicture'),
      placed('_2xPicture', { ImageMode: 'true', ImageBase64: rawDeflateBase64(new Uint8Array([1, 2, 3])) }),
      placed('_2xPolygon', { ModelName: 'Parts/Block.dmesh' }),
      placed('_2xBoolean', { OriginalModelType: 'eModelTypeLumber', MeshVertex: '0,0,0/1,0,0/0,1,0', MeshFaceInfo: { FInfo: '0#0#0#0,1,2' } }),
    );
    const { objects } = read(text);
    expect(objects).toHaveLength(16);
    const { plains, issues } = readPlainList(JSON.parse(JSON.stringify(objects)));
    expect(issues).toEqual([]);
    expect(plains).toEqual(objects);
  });

  it('reads a file with every table empty as an empty document', () => {
    const result = read(legacyFile(fields({ Camera: {}, _2xLayer: {}, _2xObject: {}, CutList: {}, _2xBooleanMeshInfo: {}, _2xPictureImageInfos: {} })));
    expect(result).toMatchObject({ snaps: [], legacyBaseOverrides: [], legacyPartsPlacements: [], warnings: [] });
    expect(result.project.objects).toEqual([]);
    expect(result.layers).toHaveLength(1);
  });
});

describe('legacy import: opening', () => {
  it.each([
    ['old.TARVO', '', true],
    ['old.tarvo', 'garbage', true],
    ['data.json', '  \n<?xml version="1.0"?><_2xModel/>', true],
    ['data.json', '<_2xModel></_2xModel>', true],
    ['new.tarvo4', '{"version":1}', false],
    ['tarvo.json', '{}', false],
  ])('recognises %s with text %j as legacy: %s', (name, text, expected) => {
    expect(isLegacyProjectText(name, text)).toBe(expected);
  });

  it('imports with the built-in mesh library', () => {
    const result = importLegacyProject(legacyObjects(placed('_2xPolygon', { ModelName: 'No such part.dmesh' }), placed('_2xLumber')));
    expect(result.project.objects.map((o) => o.type)).toEqual(['polygon', 'lumber']);
    expect(result.warnings).toEqual([t('notify.importWarnPolygonUnresolved', { names: 'No such part.dmesh' })]);
  });

  it('turns the result into a document named after the file, with a 3 mm cut list of the placements', async () => {
    const cut = element('CutList', {}).replace(
      '</CutList>',
      element('CutListPartsSeparator', { Title: 'SPF', Size: '0.089,0.038,1.82', ModleType: 'eModelTypeLumber' }) +
        element('CutListPartsBase', { Size: '0.089,0.038,1.5', Parts: { CutParts: [{ CutID: 'L1', Location: '0.1,0.2', ArrangeTB: 'partsArrangeBottom' }] } }) +
        '</CutList>',
    );
    const text = legacyFile(cut + element('Thumbnail', '!!not a thumbnail!!') + `<_2xObject>${placed('_2xLumber', { UniqueID: 'L1' })}${element('_2xOdd', {})}</_2xObject>`);
    const result = read(text);
    const loaded = await legacyToLoadedProject(result, '/home/me/Designs/Shelf v2.Tarvo', 'Untitled');
    expect(loaded.rootName).toBe('Shelf v2');
    expect(loaded.warnings).toEqual(result.warnings);
    expect(loaded.legacyBaseOverrides).toEqual(result.legacyBaseOverrides);
    expect(loaded.project).toEqual({
      version: 1,
      camera: result.project.camera,
      objects: result.project.objects,
      layers: result.layers,
      snaps: result.snaps,
      cutList: { cutWidthMm: 3, layouts: [{ baseId: 0, partsId: 'legacy-L1', x: 0.1, z: 0.2, reverseTB: true }] },
    });
    expect(result.project.objects[0].id).toBe('legacy-L1');
  });

  it('carries the converted thumbnail', async () => {
    const result = read(legacyFile(element('Thumbnail', rawDeflateBase64(bmpFile([[[1, 2, 3, 255]]], 24)))));
    const loaded = await legacyToLoadedProject(result, 'a.tarvo', 'Untitled', (image) => `data:image/webp;base64,${image.width}x${image.height}`);
    expect(loaded.project.thumbnail).toBe('data:image/webp;base64,1x1');
  });

  it('has no cut list without placements and falls back to the given name', async () => {
    const result = read(legacyFile(element('_2xPaintManager', { Paint: { PaintID: 1 } })));
    const loaded = await legacyToLoadedProject(result, 'C:\\x\\', 'Untitled');
    expect(loaded.rootName).toBe('Untitled');
    expect((await legacyToLoadedProject(result, 'C:\\x\\.tarvo', 'Untitled')).rootName).toBe('.tarvo');
    expect(loaded.project).not.toHaveProperty('cutList');
    expect(loaded.project.paint).toBe(result.project.paint);
  });
});
