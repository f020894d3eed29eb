import { beforeEach, describe, expect, it } from 'vitest';
import { layoutPartsFigure } from './arrangeActions';
import { isArranging } from './arrangeGuard';
import { editorStore } from './editorStore';
import { historyStore } from './historyStore';
import { layerStore } from './layerStore';
import { applyUndo, objectStore } from './objectStore';
import {
  createBoardPlain,
  createCommentPlain,
  createLumberPlain,
  createPolygonPlain,
  createScrewPlain,
  createTubePlain,
} from './records';
import { freshDocument, type TestScene } from './testScene';
import type { ObjectPlain } from './types';

let scene: TestScene;
const store = () => objectStore.getState();
const editor = () => editorStore.getState();
const history = () => historyStore.getState();
const cube = (x: number, extra: Partial<ObjectPlain> = {}) =>
  createBoardPlain({ size: { x: 1, y: 1, z: 1 }, position: { x, y: 0.5, z: 0 }, ...(extra as object) });

function load(...plains: ObjectPlain[]): string[] {
  store().restoreSnapshot(plains, []);
  history().clearHistory();
  editor().setDirty(false);
  return plains.map((p) => p.id);
}

const xs = () => store().objects.map((m) => Math.round(m.position.x * 1000) / 1000);

beforeEach(() => {
  scene = freshDocument();
});

describe('align and distribute', () => {
  it.each([
    ['min', [0, 0, 0]],
    ['max', [10, 10, 10]],
    ['center', [5, 5, 5]],
  ] as const)('align %s along x', (mode, expected) => {
    const ids = load(cube(0.5), cube(4), cube(9.5));
    editor().selectObjects(ids);
    expect(store().alignSelected('x', mode)).toBe(true);
    const boxes = store().objects.map((m) => [m.position.x - 0.5, m.position.x + 0.5]);
    const ref = boxes.map(([lo, hi]) => (mode === 'min' ? lo : mode === 'max' ? hi : (lo + hi) / 2));
    expect(ref.map((v) => Math.round(v * 1000) / 1000)).toEqual(expected);
    expect(history().undoStack).toHaveLength(1);
    applyUndo();
    expect(xs()).toEqual([0.5, 4, 9.5]);
  });

  it('aligns two members of a group and a loose object as two units', () => {
    const ids = load(cube(0.5, { groupId: 1 }), cube(2, { groupId: 1 }), cube(6));
    editor().selectObjects(ids);
    store().alignSelected('x', 'min');
    expect(xs()).toEqual([0.5, 2, 0.5]);
  });

  it('does nothing for the two members of one group alone', () => {
    const ids = load(cube(0.5, { groupId: 1 }), cube(2, { groupId: 1 }));
    editor().selectObjects(ids);
    expect(store().alignSelected('x', 'min')).toBe(false);
    expect(history().undoStack).toHaveLength(0);
  });

  it('distributes with equal gaps', () => {
    const ids = load(cube(0.5), cube(2), cube(9.5));
    editor().selectObjects(ids);
    store().distributeSelected('x');
    expect(xs()).toEqual([0.5, 5, 9.5]);
  });

  it('spreads overlapping units with an even negative gap', () => {
    const ids = load(cube(0), cube(0.1), cube(0.9));
    editor().selectObjects(ids);
    store().distributeSelected('x');
    expect(xs()).toEqual([0, 0.45, 0.9]);
  });
});

describe('match lengths', () => {
  it('offers and resizes only loose parts whose shape can be resized', () => {
    const poly = createPolygonPlain('a', [], [], { size: { x: 1, y: 1, z: 1 } });
    const comment = createCommentPlain('c', { x: 0, y: 0, z: 0 });
    const ids = load(createLumberPlain(), createBoardPlain({ groupId: 2 }), poly, comment, createTubePlain());
    editor().selectObjects(ids);
    expect(store().getAlignLengthCandidates()).toEqual([1.82, 1]);
    store().alignLengthSelected(0);
    const sizes = store().objects.map((m) => m.size.z);
    expect(sizes).toEqual([0.001, 1.82, 1, 0, 0.001]);
  });

  it('keeps the -z end in place', () => {
    const ids = load(createLumberPlain({ position: { x: 0, y: 0, z: 0 }, size: { x: 0.1, y: 0.1, z: 2 } }));
    editor().selectObjects(ids);
    store().alignLengthSelected(1);
    const m = store().objects[0];
    expect(m.position.z - m.size.z / 2).toBeCloseTo(-1);
  });
});

describe('floor placement', () => {
  it('lands the selection on the floor as one step when the animation ends', () => {
    const ids = load(cube(0, { position: { x: 0, y: 2, z: 0 } }));
    editor().selectObjects(ids);
    expect(store().placeOnFloor()).toBe(true);
    expect(isArranging()).toBe(true);
    expect(history().undoStack).toHaveLength(0);
    scene.finishPendingAnimations();
    expect(store().objects[0].position.y).toBeCloseTo(0.5);
    expect(history().undoStack).toHaveLength(1);
    expect(scene.calls).toContain('cameraShake');
  });

  it('an undo during the animation first finishes the step, then undoes it whole', () => {
    const ids = load(cube(0, { position: { x: 0, y: 2, z: 0 } }));
    editor().selectObjects(ids);
    store().placeOnFloor();
    expect(applyUndo()).toBe(true);
    expect(store().objects[0].position.y).toBe(2);
    expect(history().undoStack).toHaveLength(0);
    scene.finishPendingAnimations();
    expect(store().objects[0].position.y).toBe(2);
    expect(history().undoStack).toHaveLength(0);
  });

  it('takes no step for an object already on the floor; lifting plays no landing', () => {
    const ids = load(cube(0), cube(3, { position: { x: 3, y: -1, z: 0 } }));
    editor().selectObjects([ids[0]]);
    expect(store().placeOnFloor()).toBe(false);
    editor().selectObjects([ids[1]]);
    store().placeOnFloor();
    scene.finishPendingAnimations();
    expect(store().objects[1].position.y).toBeCloseTo(0.5);
    expect(scene.calls).not.toContain('cameraShake');
  });

  it('drops the selection by the engine\'s distance', async () => {
    const ids = load(cube(0, { position: { x: 0, y: 3, z: 0 } }));
    editor().selectObjects(ids);
    scene.dropDistance = 1.25;
    expect(await store().dropOnFloor()).toBe(true);
    scene.finishPendingAnimations();
    expect(store().objects[0].position.y).toBeCloseTo(1.75);
    expect(history().undoStack).toHaveLength(1);
  });
});

describe('groups', () => {
  it('groups with the next free id and ungroups only the selected members', async () => {
    const ids = load(cube(0, { groupId: 4 }), cube(1), cube(2), cube(3, { groupId: 4 }));
    editor().selectObjects([ids[1], ids[2]]);
    expect(await store().groupSelected()).toBe(true);
    expect(store().objects.map((m) => m.groupId)).toEqual([4, 5, 5, 4]);
    editor().selectObjects([ids[0], ids[1]]);
    expect(store().ungroupSelected()).toBe(true);
    expect(store().objects.map((m) => m.groupId)).toEqual([0, 0, 5, 4]);
  });

  it('asks before moving objects of other folders; declined without a host, it changes nothing', async () => {
    const folder = layerStore.getState().addLayer('F', 0);
    const ids = load(cube(0), cube(1, { layerId: folder.id }));
    editor().selectObjects(ids);
    layerStore.getState().setActiveLayer(folder.id);
    expect(await store().groupSelected()).toBe(false);
    expect(history().undoStack).toHaveLength(0);
  });

  it.each([
    ['one object', 1],
    ['nothing', 0],
  ])('refuses to group %s', async (_l, n) => {
    const ids = load(cube(0), cube(1));
    editor().selectObjects(ids.slice(0, n));
    expect(await store().groupSelected()).toBe(false);
  });
});

describe('merge and parts figure', () => {
  it('refuses to merge a lumber and a screw', async () => {
    const ids = load(createLumberPlain(), createScrewPlain());
    editor().selectObjects(ids);
    expect(await store().mergeSelected('union')).toBe(false);
  });

  it('restores every flat original of a merged object with fresh ids in its folder', () => {
    const folder = layerStore.getState().addLayer('F', 0);
    const a = createBoardPlain({ displayId: 1 });
    const b = createLumberPlain({ displayId: 2 });
    const merged = { ...createBoardPlain({ layerId: folder.id, displayId: 3 }), type: 'merged', operation: 'union', originalModels: [a, b], baseMaterialIndex: 0, mergedGeometry: {} } as unknown as ObjectPlain;
    const ids = load(createBoardPlain({ displayId: 4 }), merged);
    editor().selectObjects([ids[1]]);
    expect(store().unmergeSelected()).toBe(true);
    const objects = store().objects;
    expect(objects.map((m) => m.type)).toEqual(['board', 'board', 'lumber']);
    expect(objects.slice(1).every((m) => m.layerId === folder.id && m.id !== a.id && m.id !== b.id)).toBe(true);
    expect(objects.slice(1).map((m) => m.displayId)).toEqual([5, 6]);
    applyUndo();
    expect(store().objects.map((m) => m.id)).toEqual(ids);
  });

  it('lays parts side by side on the floor with their fronts on one line', () => {
    const offsets = layoutPartsFigure(
      [
        { key: 'a', min: { x: 0, y: 1, z: 2 }, max: { x: 1, y: 2, z: 3 }, isGroup: false },
        { key: 'b', min: { x: 5, y: 0, z: 0 }, max: { x: 7, y: 1, z: 1 }, isGroup: false },
        { key: 'g', min: { x: 0, y: 0, z: 0 }, max: { x: 1, y: 1, z: 1 }, isGroup: true },
      ],
      0.005,
      { centerX: 0, edgeZ: 0 },
    );
    const b = offsets.get('b')!;
    const a = offsets.get('a')!;
    expect(b.x + 6).toBeCloseTo(-(4.01 / 2) + 1);
    expect(a.x + 0.5).toBeCloseTo(-(4.01 / 2) + 2.005 + 0.5);
    expect([a.y, a.z]).toEqual([-1, -2]);
  });

  it('copies stock parts into a new folder as one step; two copies make folders 1 and 2', () => {
    const ids = load(createBoardPlain({ position: { x: 0, y: 1, z: 0 } }), createScrewPlain(), createLumberPlain({ dummy: true }), createTubePlain({ position: { x: 2, y: 3, z: 1 } }));
    editor().selectObjects(ids);
    expect(store().copyForPartsFigure()).toBe(true);
    expect(isArranging()).toBe(true);
    for (let i = 0; i < 3; i++) scene.finishPendingAnimations();
    // the pauses between moves run on timers: settle the step like any other action would
    store().commitPendingSnapshot();
    expect(isArranging()).toBe(false);
    const copies = store().objects.slice(4);
    expect(copies.map((m) => m.type)).toEqual(['board', 'tube']);
    expect(copies.every((m) => m.noAggregated)).toBe(true);
    expect(history().undoStack).toHaveLength(1);
    const folder = layerStore.getState().layers.at(-1)!;
    expect(copies.every((m) => m.layerId === folder.id)).toBe(true);
    for (const m of copies) {
      const low = Math.min(...m.getFloorPlacementVertices().map((p) => p.y));
      expect(low).toBeCloseTo(0);
    }
    editor().selectObjects([ids[0]]);
    store().copyForPartsFigure();
    store().commitPendingSnapshot();
    const names = layerStore.getState().layers.slice(1).map((l) => l.name);
    expect(new Set(names).size).toBe(2);
    applyUndo();
    applyUndo();
    expect(store().objects).toHaveLength(4);
    expect(layerStore.getState().layers).toHaveLength(1);
  });
});
