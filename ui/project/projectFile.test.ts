// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { annotationTextSizeStore } from '../annotations/annotationTextSizeStore';
import { layerStore } from '../model/layerStore';
import { objectStore } from '../model/objectStore';
import { writePlain } from '../model/plainWriter';
import { createBoardPlain, createCommentPlain, createPicturePlain, createPolygonPlain } from '../model/records';
import type { LayerRecord, ObjectPlain, PolygonPlain } from '../model/types';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, freshEngine } from '../viewport/testEngine';
import { heldSectionsStore } from './heldSectionsStore';
import {
  buildProjectRecord,
  meshIdOf,
  normalizeMergedObject,
  parseProject,
  projectFingerprint,
  serializeProject,
  serializeProjectWithThumbnail,
  stringifyProject,
  validateProject,
} from './projectFile';
import { setThumbnailRendererFactory } from './projectThumbnail';
import type { LegacyBaseOverride, StoredCutList, StoredMovableGroup, StoredPaintShelf, StoredSnap } from './projectTypes';

const cube = (scale = 1) => ({
  vertices: [
    { x: 0, y: 0, z: 0 },
    { x: scale, y: 0, z: 0 },
    { x: 0, y: scale, z: 0 },
  ],
  faces: [{ indices: [0, 1, 2], materialIndex: 0 }],
});

function polygon(id: string, scale: number, materials?: PolygonPlain['materials']): PolygonPlain {
  const { vertices, faces } = cube(scale);
  return createPolygonPlain('parts/Bracket.dmesh', vertices, faces, {
    id,
    name: 'Bracket',
    size: { x: 0.045, y: 0.0125, z: 0.3 },
    ...(materials ? { materials } : {}),
  });
}

const LAYERS: LayerRecord[] = [
  { id: 0, name: 'Shelf', visible: true, locked: false, color: { r: 1, g: 1, b: 1 }, colorMode: false, parentId: null },
  { id: 1, name: 'Doors', visible: false, locked: true, color: { r: 0.2, g: 0.3, b: 0.4 }, colorMode: true, parentId: 0 },
];

const GROUP: StoredMovableGroup = {
  id: 'g1',
  name: 'Door',
  kind: 'rotate',
  axisPosition: { x: 0, y: 0, z: 0 },
  axisQuaternion: { x: 0, y: 0, z: 0, w: 1 },
  rotateMax: 90,
  rotateCurrent: 0,
  moveMax: 0,
  moveCurrent: 0,
  targetObjectIds: ['b1'],
  parentGroupId: 'root',
  order: 1,
  playTrigger: 'withPrevious',
  playDelaySec: 0.5,
  playDurationSec: 2,
  playMode: 'once',
  playRepeat: 3,
};

const SNAP: StoredSnap = {
  id: 1,
  name: 'Front',
  camera: {
    position: { x: 1, y: 2, z: 3 },
    target: { x: 0, y: 0, z: 0 },
    fov: 20,
    isOrthographic: true,
    zoom: 2,
    orthoFrustum: { left: -2, right: 2, top: 1, bottom: -1 },
    partsLabelDisplayMode: 'name',
    showShadow: true,
    showFloor: false,
    drawMode: 'faceAndEdge',
  },
  visibleLayerIds: [0],
  baseObjectPoses: { b1: { position: { x: 1, y: 0, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 } } },
  staySec: 2,
};

const LEGACY: LegacyBaseOverride = { partsName: 'SPF 1x4', standardSizeM: { x: 0.019, y: 0.089, z: 1.82 }, modelType: 'lumber', baseId: 2, customLengthMm: 2400 };

const CUT_LIST: StoredCutList = {
  cutWidthMm: 2,
  packingMode: 'shelf',
  layouts: [{ baseId: 1, partsId: 'b1', x: 0.1, z: 0.2, reverseTB: true }],
  baseOverrides: [{ standardKey: 'spf-1x4', baseId: 1, customLengthMm: 1820 }],
  cutCountOverride: 4,
  legacyBaseOverrides: [LEGACY],
};

const PAINT: StoredPaintShelf = {
  id: 'shelf',
  name: 'Used',
  isPreset: false,
  createdAt: '2026-01-01T00:00:00Z',
  updatedAt: '2026-01-02T00:00:00Z',
  paints: [{ id: 'p1', name: 'Oak', color: { r: 0.63, g: 0.32, b: 0.18 }, finish: 'wood', url: 'https://example.com', specs: [{ capacity: 0.7, area: 5, price: 1200 }] }],
};

function fixtureObjects(): ObjectPlain[] {
  return [
    createBoardPlain({ id: 'b1', name: 'Top' }),
    polygon('m1', 1, [{ name: 'steel', baseColor: { r: 0.5, g: 0.5, b: 0.5 } }]),
    polygon('m2', 1, [{ name: 'steel', baseColor: { r: 0.5, g: 0.5, b: 0.5 } }]),
    createPicturePlain('AAAA', 'image/png', 1, { id: 'p1' }),
    createPicturePlain('AAAA', 'image/png', 1, { id: 'p2' }),
    createPicturePlain('BBBB', 'image/jpeg', 2, { id: 'p3' }),
    createPicturePlain('', 'image/png', 1, { id: 'p4' }),
    createCommentPlain('Glue here', { x: 0, y: 0.1, z: 0 }, { id: 'c1' }),
  ];
}

function fixtureProject() {
  return serializeProject(
    fixtureObjects(),
    { x: 1, y: 2, z: 3 },
    { x: 0, y: 0.5, z: 0 },
    LAYERS,
    [SNAP],
    CUT_LIST,
    PAINT,
    'data:image/png;base64,iVBO',
    'large',
    [GROUP],
    { isOrthographic: true, orthoFace: 'front', zoom: 1.5, orthoFrustum: { left: -3, right: 3, top: 2, bottom: -2 } },
  );
}

describe('writing and reading a project', () => {
  it('writes every key in its order, objects referring to the mesh and image tables', () => {
    const project = fixtureProject();
    expect(Object.keys(project)).toEqual([
      'version', 'thumbnail', 'camera', 'objects', 'layers', 'movableGroups', 'snaps', 'cutList', 'paint', 'pictureImageTable', 'polygonMeshTable', 'annotationTextSize',
    ]);
    expect(project.camera).toEqual({
      position: { x: 1, y: 2, z: 3 },
      target: { x: 0, y: 0.5, z: 0 },
      isOrthographic: true,
      orthoFace: 'front',
      zoom: 1.5,
      orthoFrustum: { left: -3, right: 3, top: 2, bottom: -2 },
    });
    expect(Object.keys(project.cutList ?? {})).toEqual(['cutWidthMm', 'packingMode', 'layouts', 'baseOverrides', 'cutCountOverride', 'legacyBaseOverrides']);
    expect(project.pictureImageTable).toEqual([
      { id: 1, imageBase64: 'AAAA' },
      { id: 2, imageBase64: 'BBBB' },
    ]);
    expect(project.polygonMeshTable).toHaveLength(1);
    expect(project.polygonMeshTable?.[0].meshId).toBe('Bracket|45 x 12.5 x 300|parts/Bracket.dmesh');
    const byId = new Map(project.objects.map((o) => [o.id, o as unknown as Record<string, unknown>]));
    expect(byId.get('m1')).toMatchObject({ meshRef: 'Bracket|45 x 12.5 x 300|parts/Bracket.dmesh' });
    expect(byId.get('m2')?.meshRef).toBe(byId.get('m1')?.meshRef);
    for (const id of ['m1', 'm2']) expect(Object.keys(byId.get(id) ?? {})).not.toContain('vertices');
    expect(byId.get('p1')).toMatchObject({ imageBase64Id: 1 });
    expect(byId.get('p2')).toMatchObject({ imageBase64Id: 1 });
    expect(byId.get('p3')).toMatchObject({ imageBase64Id: 2 });
    expect(byId.get('p1')).not.toHaveProperty('imageBase64');
    expect(byId.get('p4')).toMatchObject({ imageBase64: '' });
    expect(byId.get('p4')).not.toHaveProperty('imageBase64Id');
  });

  it('reads back what it wrote: objects, folders, mechanisms, slides, cut list, paints, text size', () => {
    const text = stringifyProject(fixtureProject());
    expect(text).not.toContain('\n');
    const read = parseProject(text);
    expect(read.objects).toEqual(fixtureObjects());
    expect(read.layers).toEqual(LAYERS);
    expect(read.movableGroups).toEqual([GROUP]);
    expect(read.snaps).toEqual([SNAP]);
    expect(read.cutList).toEqual(CUT_LIST);
    expect(read.paint).toEqual({ snapshot: PAINT });
    expect(read.thumbnail).toBe('data:image/png;base64,iVBO');
    expect(read.annotationTextSize).toBe('large');
    expect(read.camera.orthoFace).toBe('front');
    // writing what was read gives the same text
    expect(
      stringifyProject(
        serializeProject(read.objects, read.camera.position, read.camera.target, read.layers, read.snaps, read.cutList, read.paint?.snapshot, read.thumbnail, read.annotationTextSize, read.movableGroups, {
          isOrthographic: true,
          orthoFace: read.camera.orthoFace,
          zoom: read.camera.zoom,
          orthoFrustum: read.camera.orthoFrustum,
        }),
      ),
    ).toBe(text);
  });

  it.each([
    ['records', (p: PolygonPlain) => p],
    ['frozen records, written twice', (p: PolygonPlain) => writePlain(p) as PolygonPlain],
  ])('gives two copies of a mesh part cut differently a table entry each (%s)', (_name, form) => {
    const objects = [polygon('a', 1), polygon('b', 2), polygon('c', 1), polygon('d', 2), polygon('e', 1, [{ name: 'red' }])].map(form);
    const base = 'Bracket|45 x 12.5 x 300|parts/Bracket.dmesh';
    for (let round = 0; round < 2; round++) {
      const project = serializeProject(objects, { x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 0 });
      expect(project.polygonMeshTable?.map((e) => e.meshId)).toEqual([base, `${base}#2`, `${base}#3`]);
      expect(project.objects.map((o) => (o as unknown as { meshRef: string }).meshRef)).toEqual([base, `${base}#2`, base, `${base}#2`, `${base}#3`]);
      expect(parseProject(stringifyProject(project)).objects).toEqual(objects);
    }
  });

  it.each([
    [0.1, 0.1, 0.1, 'Box', 'Box|100 x 100 x 100'],
    [0.045, 0.0125, 0.3, 'M4.dmesh', 'Bracket|45 x 12.5 x 300|M4.dmesh'],
    [0.00001, 1.23456, 2, '', 'Bracket|0 x 1234.6 x 2000'],
  ])('keys a mesh of %s × %s × %s m (%s) as %s', (x, y, z, modelName, id) => {
    const name = modelName === 'Box' ? 'Box' : 'Bracket';
    expect(meshIdOf({ name, size: { x, y, z }, modelName: modelName === 'Box' ? '' : modelName })).toBe(id);
  });

  it('leaves out what is empty or default: no thumbnail, perspective camera, medium text', () => {
    const project = serializeProject([createBoardPlain({ id: 'b' })], { x: 1, y: 1, z: 1 }, { x: 0, y: 0, z: 0 }, [], [], { cutWidthMm: 3, layouts: [] }, undefined, '', 'medium', [], {
      isOrthographic: false,
      orthoFace: 'top',
      zoom: 2,
    });
    expect(Object.keys(project)).toEqual(['version', 'camera', 'objects', 'layers', 'snaps', 'cutList']);
    expect(project.camera).toEqual({ position: { x: 1, y: 1, z: 1 }, target: { x: 0, y: 0, z: 0 } });
    expect(project.cutList).toEqual({ cutWidthMm: 3, layouts: [] });
  });
});

describe('reader messages', () => {
  const mesh = { type: 'polygon', id: 'm', meshRef: 'gone' };
  it.each<[string, unknown, string]>([
    ['not an object', 'text', '無効なプロジェクトファイルです'],
    ['null', null, '無効なプロジェクトファイルです'],
    ['a list', [], '無効なプロジェクトファイルです'],
    ['no version', { objects: [] }, 'バージョン情報がありません'],
    ['a text version', { version: '1', objects: [] }, 'バージョン情報がありません'],
    ['version 2', { version: 2, objects: [] }, '未対応のバージョンです (v2)。アプリを更新してください。'],
    ['version 2 without objects (version first)', { version: 2 }, '未対応のバージョンです (v2)。アプリを更新してください。'],
    ['no objects', { version: 1 }, 'オブジェクトデータがありません'],
    ['objects not a list', { version: 1, objects: {} }, 'オブジェクトデータがありません'],
    ['a mesh missing from the table', { version: 1, objects: [mesh], polygonMeshTable: [{ meshId: 'other', vertices: [], faces: [] }] }, 'polygon mesh "gone" が polygonMeshTable に存在しません。古い形式または壊れたファイルの可能性があります。'],
  ])('%s', (_name, value, message) => {
    expect(() => validateProject(value)).toThrow(message);
  });

  it.each(['{', '', '{"version":1,"objects":[]}x'])('text %j is not JSON', (text) => {
    expect(() => parseProject(text)).toThrow('JSONの解析に失敗しました。ファイルが破損している可能性があります。');
  });
});

describe('reader normalising rules', () => {
  const read = (extra: Record<string, unknown>) => validateProject({ version: 1, objects: [], ...extra });
  const group = (extra: Record<string, unknown>) => ({
    id: 'g', kind: 'move', axisPosition: { x: 0, y: 0, z: 0 }, axisQuaternion: { x: 0, y: 0, z: 0, w: 1 }, targetObjectIds: [], ...extra,
  });

  it('opens a file without camera at (3, 2.5, 3) looking at the origin; a damaged camera too', () => {
    expect(read({}).camera).toEqual({ position: { x: 3, y: 2.5, z: 3 }, target: { x: 0, y: 0, z: 0 } });
    expect(read({ camera: { position: { x: 'a', y: 0, z: 0 }, target: { x: 0, y: 0, z: 0 } } }).camera.position).toEqual({ x: 3, y: 2.5, z: 3 });
  });

  it.each<[string, Record<string, unknown>, (p: ReturnType<typeof read>) => unknown, unknown]>([
    ['cutCountOverride 2.6 reads as 3', { cutList: { cutWidthMm: 3, layouts: [], cutCountOverride: 2.6 } }, (p) => p.cutList?.cutCountOverride, 3],
    ['cutCountOverride -1 is dropped', { cutList: { cutWidthMm: 3, layouts: [], cutCountOverride: -1 } }, (p) => p.cutList && 'cutCountOverride' in p.cutList, false],
    [
      'base overrides of length 0 are dropped',
      { cutList: { cutWidthMm: 3, layouts: [], baseOverrides: [{ standardKey: 'a', baseId: 1, customLengthMm: 0 }, { standardKey: 'b', baseId: 2, customLengthMm: 900 }] } },
      (p) => p.cutList?.baseOverrides?.map((o) => o.standardKey),
      ['b'],
    ],
    ['an unknown packing mode is dropped', { cutList: { cutWidthMm: 3, layouts: [], packingMode: 'tight' } }, (p) => p.cutList && 'packingMode' in p.cutList, false],
    [
      'layouts keep their other keys; broken ones go',
      { cutList: { cutWidthMm: 3, layouts: [{ baseId: 1, partsId: 'a', x: 0, z: 0, rot: 1 }, { baseId: '1', partsId: 'b', x: 0, z: 0 }] } },
      (p) => p.cutList?.layouts,
      [{ baseId: 1, partsId: 'a', x: 0, z: 0, rot: 1 }],
    ],
    ['a cut list without layouts is dropped', { cutList: { cutWidthMm: 3 } }, (p) => p.cutList, undefined],
    [
      'legacy base overrides are checked',
      { cutList: { cutWidthMm: 3, layouts: [], legacyBaseOverrides: [LEGACY, { ...LEGACY, customLengthMm: 0 }, { ...LEGACY, standardSizeM: { x: 1 } }, { ...LEGACY, modelType: 3 }] } },
      (p) => p.cutList?.legacyBaseOverrides,
      [LEGACY],
    ],
    ['a group without playMode reads roundTrip and the other defaults', { movableGroups: [group({})] }, (p) => p.movableGroups?.[0], expect.objectContaining({ playTrigger: 'afterPrevious', playDelaySec: 0, playDurationSec: 1.2, playMode: 'roundTrip', playRepeat: 1 })],
    ['a group of another kind is dropped, and the list with it', { movableGroups: [group({ kind: 'spin' })] }, (p) => p.movableGroups, undefined],
    ['a group without a usable axis is dropped', { movableGroups: [group({ axisPosition: { x: 0 } }), group({ id: 'ok' })] }, (p) => p.movableGroups?.map((g) => g.id), ['ok']],
    ['annotationTextSize medium is kept', { annotationTextSize: 'medium' }, (p) => p.annotationTextSize, 'medium'],
    ['another annotationTextSize reads as medium (dropped)', { annotationTextSize: 'huge' }, (p) => p.annotationTextSize, undefined],
    ['a thumbnail that is not an image data URL is dropped', { thumbnail: 'https://x/y.png' }, (p) => p.thumbnail, undefined],
    ['a PNG thumbnail is kept', { thumbnail: 'data:image/png;base64,AA' }, (p) => p.thumbnail, 'data:image/png;base64,AA'],
    ['paint without a paint list is dropped', { paint: { snapshot: { id: 's' } } }, (p) => p.paint, undefined],
    [
      'folders without a numeric id, or repeating one, are dropped; missing fields take defaults',
      { layers: [LAYERS[0], null, { name: 'no id' }, { ...LAYERS[1], name: 'again', id: 0 }, { id: 4, parentId: 'x', color: { r: 'red' } }] },
      (p) => p.layers,
      [LAYERS[0], { id: 4, name: '', visible: true, locked: false, color: expect.objectContaining({ r: expect.any(Number) }), colorMode: false, parentId: null }],
    ],
    ['slides without a usable camera are dropped', { snaps: [SNAP, { id: 2, name: 'x' }] }, (p) => p.snaps, [SNAP]],
    ['unknown keys are dropped', { extra: 1 }, (p) => Object.keys(p), ['version', 'camera', 'objects']],
  ])('%s', (_name, extra, pick, expected) => {
    expect(pick(read(extra))).toEqual(expected);
  });

  it('gives pictures their image back, an unknown id or none falling back to their own or ""', () => {
    const project = read({
      objects: [
        { type: 'picture', id: 'a', imageBase64Id: 1 },
        { type: 'picture', id: 'b', imageBase64Id: 7, imageBase64: 'OWN' },
        { type: 'picture', id: 'c' },
      ],
      pictureImageTable: [{ id: 1, imageBase64: 'T1' }, { id: 'x', imageBase64: 'bad' }],
    });
    expect(project.objects).toEqual([
      { type: 'picture', id: 'a', imageBase64: 'T1' },
      { type: 'picture', id: 'b', imageBase64: 'OWN' },
      { type: 'picture', id: 'c', imageBase64: '' },
    ]);
    expect(project.pictureImageTable).toEqual([{ id: 1, imageBase64: 'T1' }]);
  });

  it('keeps a mesh part with its own mesh, and objects of unknown type, as they are', () => {
    const inline = { type: 'polygon', id: 'p', vertices: [], faces: [] };
    const odd = { type: 'teapot', id: 't' };
    expect(read({ objects: [inline, odd] }).objects).toEqual([inline, odd]);
  });

  it('re-centres a merged object centred on (0.1, 0, 0), moving it 0.1 m along its own x axis', () => {
    const half = Math.SQRT1_2;
    const merged = {
      type: 'merged',
      id: 'm',
      position: { x: 1, y: 0, z: 0 },
      quaternion: { x: 0, y: half, z: 0, w: half }, // a quarter turn about y: its x is the world's -z
      mergedGeometry: {
        meshGeometry: { uuid: 'u', data: { attributes: { position: { itemSize: 3, array: [0, -1, -1, 0.2, 1, 1] } }, boundingSphere: { center: [0.1, 0, 0], radius: 1 } } },
      },
    };
    const out = read({ objects: [merged] }).objects[0] as unknown as typeof merged;
    expect(out.mergedGeometry.meshGeometry.data.attributes.position.array.map((v) => Math.round(v * 1e9) / 1e9)).toEqual([-0.1, -1, -1, 0.1, 1, 1]);
    expect(out.mergedGeometry.meshGeometry.data.boundingSphere.center[0]).toBeCloseTo(0);
    expect(out.mergedGeometry.meshGeometry.uuid).toBe('u');
    expect(out.position.x).toBeCloseTo(1);
    expect(out.position.z).toBeCloseTo(-0.1);
  });

  it.each([
    ['no geometry', { type: 'merged', id: 'm' }],
    ['too few numbers', { type: 'merged', mergedGeometry: { meshGeometry: { data: { attributes: { position: { array: [1, 2] } } } } } }],
    ['a non-number', { type: 'merged', mergedGeometry: { meshGeometry: { data: { attributes: { position: { array: [1, 2, 'x'] } } } } } }],
    ['already centred', { type: 'merged', mergedGeometry: { meshGeometry: { data: { attributes: { position: { array: [-1, -1, -1, 1, 1, 1] } } } } } }],
  ])('leaves a merged object with %s unchanged', (_name, entry) => {
    expect(normalizeMergedObject(entry)).toBe(entry);
  });
});

describe('gathering the live document', () => {
  beforeEach(() => {
    freshEngine();
    heldSectionsStore.getState().clear();
    annotationTextSizeStore.setState({ textSize: 'medium' });
  });
  afterEach(() => {
    setThumbnailRendererFactory(null);
    EditorEngine.resetInstance();
    vi.restoreAllMocks();
  });

  const models = () => objectStore.getState().objects;
  const origin = { position: { x: 0, y: 0, z: 0 }, target: { x: 0, y: 0, z: 0 } };

  it('always writes folders, slides and a cut list (3 mm kerf by default); no mechanisms when there are none', () => {
    addPart('board', { x: 0, y: 0, z: 0 });
    const project = buildProjectRecord(models(), '', origin);
    expect(project.layers).toEqual(layerStore.getState().layers);
    expect(project.snaps).toEqual([]);
    expect(project.cutList).toEqual({ cutWidthMm: 3, layouts: [] });
    expect(project).not.toHaveProperty('movableGroups');
    expect(project).not.toHaveProperty('paint');
    expect(project).not.toHaveProperty('annotationTextSize');
  });

  it('writes the held sections, the legacy custom lengths and the text size', () => {
    heldSectionsStore.getState().replace({ movableGroups: [GROUP], snaps: [SNAP], cutList: { cutWidthMm: 2, layouts: [] }, paintSnapshot: PAINT, legacyBaseOverrides: [LEGACY] });
    annotationTextSizeStore.getState().setTextSize('small');
    const project = buildProjectRecord(models(), '', origin);
    expect(project.movableGroups).toEqual([GROUP]);
    expect(project.snaps).toEqual([SNAP]);
    expect(project.cutList).toEqual({ cutWidthMm: 2, layouts: [], legacyBaseOverrides: [LEGACY] });
    expect(project.paint).toEqual({ snapshot: PAINT });
    expect(project.annotationTextSize).toBe('small');
    expect(parseProject(stringifyProject(project)).cutList?.legacyBaseOverrides).toEqual([LEGACY]);
  });

  it('keeps legacy custom lengths that came with the cut list as read', () => {
    heldSectionsStore.getState().replace({ movableGroups: [], snaps: [], cutList: { cutWidthMm: 3, layouts: [], legacyBaseOverrides: [LEGACY] }, paintSnapshot: null, legacyBaseOverrides: null });
    expect(buildProjectRecord(models(), '', origin).cutList?.legacyBaseOverrides).toEqual([LEGACY]);
  });

  it('leaves out a paint snapshot without paints', () => {
    heldSectionsStore.getState().replace({ movableGroups: [], snaps: [], cutList: null, paintSnapshot: { ...PAINT, paints: [] }, legacyBaseOverrides: null });
    expect(buildProjectRecord(models(), '', origin)).not.toHaveProperty('paint');
  });

  it('fingerprints the document without view or thumbnail', () => {
    const id = addPart('board', { x: 0, y: 0, z: 0 });
    const before = projectFingerprint(models());
    EditorEngine.getInstance().restoreCamera({ x: 9, y: 9, z: 9 }, { x: 1, y: 1, z: 1 });
    expect(projectFingerprint(models())).toBe(before);
    objectStore.getState().commitObjectEdit(id, { position: { x: 0.5, y: 0, z: 0 } });
    expect(projectFingerprint(models())).not.toBe(before);
  });

  it('saves the orthographic view with face, zoom and frustum, and the thumbnail made of it', () => {
    const engine = EditorEngine.getInstance();
    engine.enterOrthographicWithFace('top');
    engine.applyOrthoFrustum({ left: -4, right: 4, top: 2, bottom: -2 }, 1.5);
    setThumbnailRendererFactory(() => ({ render: () => {}, domElement: { toDataURL: () => 'data:image/png;base64,AAAA' } }));
    const { json, thumbnail } = serializeProjectWithThumbnail(models());
    expect(thumbnail).toBe('data:image/png;base64,AAAA');
    const read = parseProject(json);
    expect(read.thumbnail).toBe(thumbnail);
    expect(read.camera).toMatchObject({ isOrthographic: true, orthoFace: 'top', zoom: 1.5, orthoFrustum: { left: -4, right: 4, top: 2, bottom: -2 } });
    const p = engine.getActiveCamera().position;
    expect(read.camera.position).toEqual({ x: p.x, y: p.y, z: p.z });
  });

  it('saves a perspective view as position and target only, without thumbnail when none could be made', () => {
    setThumbnailRendererFactory(() => {
      throw new Error('no WebGL');
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { json, thumbnail } = serializeProjectWithThumbnail(models());
    expect(thumbnail).toBe('');
    const project = JSON.parse(json) as Record<string, unknown>;
    expect(project).not.toHaveProperty('thumbnail');
    expect(Object.keys(project.camera as object)).toEqual(['position', 'target']);
  });
});
