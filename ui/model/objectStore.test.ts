import { beforeEach, describe, expect, it } from 'vitest';
import { editorStore } from './editorStore';
import { HISTORY_LIMIT, historyStore } from './historyStore';
import { layerStore } from './layerStore';
import { applyRedo, applyUndo, objectStore } from './objectStore';
import { dimensionQuaternionFromPoints } from './dimensionOrientation';
import { createBoardPlain, createLumberPlain } from './records';
import { freshDocument, type TestScene } from './testScene';
import type { ObjectPlain } from './types';

let scene: TestScene;
const store = () => objectStore.getState();
const editor = () => editorStore.getState();
const history = () => historyStore.getState();
const plainsNow = () => store().objects.map((m) => m.toPlain());

function load(...plains: ObjectPlain[]): string[] {
  store().restoreSnapshot(plains, []);
  history().clearHistory();
  editor().setDirty(false);
  return plains.map((p) => p.id);
}

beforeEach(() => {
  scene = freshDocument();
});

describe('snapshot and commit', () => {
  it('records two entries for two snapshots without a commit between', () => {
    const [a] = load(createBoardPlain());
    store().saveSnapshot();
    store().updateObject(a, { name: 'one' });
    store().saveSnapshot();
    store().updateObject(a, { name: 'two' });
    store().commitPendingSnapshot();
    expect(history().undoStack).toHaveLength(2);
  });

  it('records nothing for an unchanged snapshot and keeps the redo stack', () => {
    const [a] = load(createBoardPlain());
    store().commitObjectEdit(a, { name: 'x' });
    applyUndo();
    expect(history().redoStack).toHaveLength(1);
    store().saveSnapshot();
    expect(store().commitPendingSnapshot()).toBe(false);
    expect(history().undoStack).toHaveLength(0);
    expect(history().redoStack).toHaveLength(1);
  });

  it('records a selection-only change without marking the document changed', () => {
    const [a] = load(createBoardPlain());
    store().saveSnapshot();
    editor().selectObject(a);
    store().commitPendingSnapshot();
    expect(history().undoStack).toHaveLength(1);
    expect(history().redoStack).toHaveLength(0);
    expect(editor().isDirty).toBe(false);
  });

  it(`keeps at most ${HISTORY_LIMIT} entries`, () => {
    const [a] = load(createBoardPlain());
    for (let i = 0; i <= HISTORY_LIMIT; i++) store().commitObjectEdit(a, { name: `n${i}` });
    expect(history().undoStack).toHaveLength(HISTORY_LIMIT);
    expect(history().canUndo()).toBe(true);
    for (let i = 0; i < HISTORY_LIMIT; i++) expect(applyUndo()).toBe(true);
    expect(history().undoStack).toHaveLength(0);
    expect(store().objects[0].name).toBe('n0');
    expect(applyUndo()).toBe(false);
  });

  it('patches whole records by index: removing the middle one replaces later ones and removes the last', () => {
    const ids = load(createBoardPlain(), createBoardPlain(), createBoardPlain());
    store().removeObject(ids[1]);
    const entry = history().undoStack[0];
    expect(entry.patches.map((p) => [p.op, p.path[1]])).toEqual([['replace', 1], ['remove', 2]]);
    expect(entry.inversePatches.map((p) => [p.op, p.path[1]])).toEqual([['replace', 1], ['add', 2]]);
  });
});

describe('undo and redo', () => {
  it('restores a removed middle object with its id, number, folder and the selection before', () => {
    const folder = layerStore.getState().addLayer('F');
    const ids = load(createBoardPlain(), createBoardPlain({ layerId: folder.id, displayId: 42 }), createBoardPlain());
    editor().selectObjects([ids[1], ids[2]]);
    store().removeSelectedObjects();
    expect(store().objects.map((m) => m.id)).toEqual([ids[0]]);
    applyUndo();
    const restored = store().objects[1];
    expect([restored.id, restored.displayId, restored.layerId]).toEqual([ids[1], 42, folder.id]);
    expect(editor().selectedObjectIds).toEqual([ids[1], ids[2]]);
    applyRedo();
    expect(store().objects.map((m) => m.id)).toEqual([ids[0]]);
  });

  it('rebuilds only the touched objects and keeps the other instances', () => {
    const ids = load(createBoardPlain(), createBoardPlain(), createBoardPlain());
    const before = [...store().objects];
    store().commitObjectEdit(ids[1], { position: { x: 5, y: 0, z: 0 } });
    scene.calls = [];
    applyUndo();
    expect(store().objects[0]).toBe(before[0]);
    expect(store().objects[2]).toBe(before[2]);
    expect(store().objects[1]).not.toBe(before[1]);
    expect(scene.calls).toEqual([`rebuildMesh:${ids[1]}`]);
    expect(store().objects[1].position.x).toBe(0);
  });

  type Case = [string, (ids: string[]) => unknown];
  const cases: Case[] = [
    ['addObject', () => store().addObject('board')],
    ['addComment', () => store().addComment('c', { position: { x: 0, y: 1, z: 0 }, arrowPoint: { x: 0, y: 0, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 } })],
    ['addTextBoardAt', () => store().addTextBoardAt({ position: { x: 0, y: 0, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 } })],
    ['addDimensionByPoints', () => store().addDimensionByPoints({ x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 })],
    ['addProtractorAt', () => store().addProtractorAt({ x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 0, w: 1 })],
    ['addScrewAt', () => store().addScrewAt({ x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 0, w: 1 }, { x: 0.1, y: 0.0005, z: 0.1 }, 0.03)],
    ['addPicture', () => store().addPicture({ imageBase64: 'AAAA', imageMimeType: 'image/png', aspectRatio: 2, originalFileName: 'a.b.png' })],
    ['addFromStandard', () => store().addFromStandard({ id: 's', name: 'S', targetType: 'lumber', size: { x: 0.04, y: 0.04, z: 2 } }, 'set', { x: 1, y: 0, z: 0 })],
    ['replaceWithStandard', (ids) => store().replaceWithStandard(ids[0], { id: 's', name: 'S', targetType: 'tube', size: { x: 0.03, y: 0.03, z: 1 } }, 'set')],
    ['removeObject', (ids) => store().removeObject(ids[1])],
    ['removeObjectsByIds', (ids) => store().removeObjectsByIds([ids[0], ids[1]])],
    ['moveObjectToLayer', (ids) => store().moveObjectToLayer(ids[0], 0, null)],
    ['applyPaintToObjects', (ids) => store().applyPaintToObjects(ids, 'paint-1')],
    ['applyPaintToFace', (ids) => store().applyPaintToFace(ids[0], '+Y', 'paint-2')],
    ['commitObjectEdit', (ids) => store().commitObjectEdit(ids[1], { size: { x: 1, y: 1, z: 1 } })],
  ];

  it.each(cases)('%s is one step that undo and redo take back and forth', (_name, act) => {
    const ids = load(createBoardPlain(), createLumberPlain({ faceOverrides: { '+X': 'p' } }));
    const before = JSON.stringify(plainsNow());
    expect(act(ids)).toBeTruthy();
    const after = JSON.stringify(plainsNow());
    expect(after).not.toBe(before);
    expect(history().undoStack).toHaveLength(1);
    expect(editor().isDirty).toBe(true);
    applyUndo();
    expect(JSON.stringify(plainsNow())).toBe(before);
    applyRedo();
    expect(JSON.stringify(plainsNow())).toBe(after);
  });
});

describe('editing actions', () => {
  it('places boards added to an empty document side by side on the floor', () => {
    store().addObject('board');
    store().addObject('board');
    expect(store().objects.map((m) => [m.position.x, m.position.y])).toEqual([[0, 0.006], [0.15, 0.006]]);
    expect(editor().selectedObjectIds).toEqual([]);
  });

  it('adds a default comment beside the others with its arrow tip kept', () => {
    store().addObject('board');
    store().addObject('comment');
    const c = store().objects[1].toPlain() as { position: unknown; arrowPoint: unknown };
    expect([c.position, c.arrowPoint]).toEqual([{ x: 0.15, y: 0, z: 0 }, { x: 0, y: 0.5, z: 0 }]);
  });

  it.each(['picture', 'polygon', 'boolean', 'merged', 'tube', 'extrude'] as const)('refuses addObject(%s)', (type) => {
    expect(store().addObject(type)).toBeNull();
    expect(history().undoStack).toHaveLength(0);
  });

  it.each([
    ['board by a board standard keeps width and length', createBoardPlain({ size: { x: 0.4, y: 0.012, z: 1.5 } }), 'board', { x: 0.4, y: 0.018, z: 1.5 }],
    ['lumber by a board standard keeps the length only', createLumberPlain({ size: { x: 0.089, y: 0.089, z: 1.2 } }), 'board', { x: 0.2, y: 0.018, z: 1.2 }],
  ])('replaceWithStandard: %s', (_l, plain, target, size) => {
    load(plain);
    store().replaceWithStandard(plain.id, { id: 's', name: 'S', targetType: target, size: { x: 0.2, y: 0.018, z: 0.9 } }, 'set');
    expect(store().objects[0].size).toEqual(size);
    expect(store().objects[0].id).toBe(plain.id);
  });

  it.each([
    ['into an empty folder', null, 2],
    ['before an unknown id', 'nope', 2],
  ])('moveObjectToLayer %s puts the object at the end', (_l, beforeId, index) => {
    const folder = layerStore.getState().addLayer('F');
    const ids = load(createBoardPlain(), createBoardPlain(), createBoardPlain());
    store().moveObjectToLayer(ids[0], folder.id, beforeId);
    expect(store().objects[index].id).toBe(ids[0]);
    expect(store().objects[index].layerId).toBe(folder.id);
  });

  it('keeps the selection when removing only unknown ids without history', () => {
    const [a] = load(createBoardPlain());
    editor().selectObject(a);
    expect(store().removeObjectsByIdsNoHistory(['x', 'y'])).toBe(false);
    expect(editor().selectedObjectIds).toEqual([a]);
  });

  it('takes paints off the faces when a whole box part is painted', () => {
    const plain = createLumberPlain({ faceOverrides: { '+X': 'p' } });
    load(plain);
    store().applyPaintToObject(plain.id, 'whole');
    const p = store().objects[0].toPlain();
    expect([p.defaultPaintId, 'faceOverrides' in p]).toEqual(['whole', false]);
  });

  it('leaves live updates out of the history and the dirty flag', () => {
    const [a] = load(createBoardPlain());
    store().updateObject(a, { name: 'live' });
    expect([history().undoStack.length, editor().isDirty]).toEqual([0, false]);
  });

  it('commits a finished edit as one step that marks the document changed and rebuilds the mesh', () => {
    const ids = load(createBoardPlain(), createBoardPlain());
    scene.calls = [];
    expect(store().commitObjectEdits([{ id: ids[0], patch: { name: 'a' } }, { id: ids[1], patch: { name: 'b' } }])).toBe(true);
    expect(history().undoStack).toHaveLength(1);
    expect(editor().isDirty).toBe(true);
    expect(scene.calls).toEqual([`rebuildMesh:${ids[0]}`, `rebuildMesh:${ids[1]}`]);
    expect(store().commitObjectEdit('missing', { name: 'c' })).toBe(false);
    expect(store().commitObjectEdit(ids[0], { name: 'a' })).toBe(false);
    expect(history().undoStack).toHaveLength(1);
  });

  it('selects every visible unlocked object', () => {
    const hidden = layerStore.getState().addLayer('H');
    layerStore.getState().toggleLayerVisible(hidden.id);
    const ids = load(createBoardPlain(), createBoardPlain({ locked: true }), createBoardPlain({ layerId: hidden.id }), createBoardPlain({ layerId: 99 }));
    expect(store().selectAll()).toBe(true);
    expect(editor().selectedObjectIds).toEqual([ids[0], ids[3]]);
  });
});

describe('opening a document', () => {
  it('numbers records without display numbers after the largest one present', () => {
    load(createBoardPlain(), createBoardPlain({ displayId: 5 }), createBoardPlain({ displayId: 3 }), createBoardPlain());
    expect(store().objects.map((m) => m.displayId)).toEqual([6, 5, 3, 7]);
    store().addObject('board');
    expect(store().objects[4].displayId).toBe(8);
  });

  it('checks every record: broken ones are dropped, repeated ids renewed', () => {
    const a = createBoardPlain();
    const raw = [a, { ...a }, { type: 'spaceship', id: 'x' }, { ...createBoardPlain(), size: { x: 'big' } }] as unknown[];
    store().restoreSnapshot(raw, [a.id]);
    const objects = store().objects;
    expect(objects).toHaveLength(3);
    expect(new Set(objects.map((m) => m.id)).size).toBe(3);
    expect(objects[0].id).toBe(a.id);
    expect(objects[2].size).toEqual({ x: 0.3, y: 0.012, z: 1.82 });
    expect(editor().selectedObjectIds).toEqual([a.id]);
  });

  it('clearAll empties document, history, folders and selection', () => {
    const [a] = load(createBoardPlain());
    layerStore.getState().addLayer('F');
    editor().selectObject(a);
    store().clearAll();
    expect([store().objects.length, history().undoStack.length, layerStore.getState().layers.length, editor().selectedObjectIds.length]).toEqual([0, 0, 1, 0]);
  });
});

describe('mesh parts and merged objects', () => {
  it('adds a mesh part with its sub-parts at their offsets, lettered by part', async () => {
    const { setPolygonSource } = await import('./objectStore');
    const tri = { vertices: [{ x: 0, y: 0, z: 0 }, { x: 10, y: 0, z: 0 }, { x: 0, y: 20, z: 0 }], faces: [{ indices: [0, 1, 2] }] };
    setPolygonSource({
      resolve: (name) =>
        name === 'Hinge/Hinge 25mm.dmesh'
          ? { ...tri, subPartsNames: ['Leaf', 'Missing'], offset: { x: 1, y: 0, z: 0 } }
          : name === 'Hinge/SubParts/Leaf.dmesh'
            ? { ...tri, offset: { x: 1.5, y: 0, z: 0 } }
            : null,
      labelOf: (name) => (name === 'Hinge/Hinge 25mm.dmesh' ? 'Hinge 25' : null),
    });
    try {
      const ids = store().addPolygon('Hinge/Hinge 25mm.dmesh', { x: 0, y: 0, z: 0 });
      expect(ids).toHaveLength(2);
      const [main, leaf] = store().objects;
      expect([main.partName, leaf.partName, leaf.name]).toEqual(['Hinge 25 A', 'Hinge 25 B', 'Hinge 25']);
      expect(leaf.position.x).toBeCloseTo(0.5);
      expect(main.size).toEqual({ x: 0.1, y: 0.2, z: 0 });
      expect(history().undoStack).toHaveLength(1);
      expect(store().addPolygon('Nope.dmesh', { x: 0, y: 0, z: 0 })).toBeNull();
    } finally {
      setPolygonSource(null);
    }
  });

  it('moves and turns a merged object\'s sources with it', () => {
    const a = createBoardPlain({ position: { x: 1, y: 0, z: 0 } });
    const merged = { ...createBoardPlain(), type: 'merged', operation: 'union', originalModels: [a], baseMaterialIndex: 0, mergedGeometry: {} } as unknown as ObjectPlain;
    load(merged);
    store().updateObject(merged.id, { position: { x: 0, y: 2, z: 0 } });
    const moved = store().objects[0].toPlain() as unknown as { originalModels: ObjectPlain[] };
    expect(moved.originalModels[0].position).toEqual({ x: 1, y: 2, z: 0 });
    const s = Math.SQRT1_2;
    store().updateObject(merged.id, { quaternion: { x: 0, y: s, z: 0, w: s } });
    const turned = store().objects[0].toPlain() as unknown as { originalModels: ObjectPlain[] };
    expect(turned.originalModels[0].position.x).toBeCloseTo(0);
    expect(turned.originalModels[0].position.z).toBeCloseTo(-1);
  });
});

describe('addDimensionByPoints', () => {
  it('turns the dimension by the dimension rule unless given, in one undo step', () => {
    load();
    const from = { x: 0, y: 0, z: 0 };
    const to = { x: 0.6, y: 0, z: 0 };
    const id = store().addDimensionByPoints(from, to, { ordinateGroupId: 'g', ordinateIsOrigin: true, auxWidth: 0.15 });
    const plain = store().objects.find((m) => m.id === id)!.toPlain() as ObjectPlain & { ordinateGroupId?: string; ordinateIsOrigin?: boolean };
    expect(plain.quaternion).toEqual(dimensionQuaternionFromPoints(from, to));
    expect(plain.size).toEqual({ x: 0.15, y: 0, z: 0.6 });
    expect(plain.position).toEqual({ x: 0.3, y: 0, z: 0 });
    expect([plain.ordinateGroupId, plain.ordinateIsOrigin]).toEqual(['g', true]);
    expect(history().undoStack).toHaveLength(1);
    const given = { x: 0, y: 0, z: 1, w: 0 };
    const turnedId = store().addDimensionByPoints(from, to, { quaternion: given });
    expect(store().objects.find((m) => m.id === turnedId)!.quaternion).toEqual(given);
  });
});
