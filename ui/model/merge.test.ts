import { BufferGeometry, Vector3, type Mesh } from 'three';
import { beforeEach, describe, expect, it } from 'vitest';
import { editorStore } from './editorStore';
import { historyStore } from './historyStore';
import { layerStore } from './layerStore';
import { MergedModel } from './models';
import { applyUndo, objectStore } from './objectStore';
import { createBoardPlain, createLumberPlain } from './records';
import { registerSceneSink } from './sceneSink';
import { freshDocument, TestScene } from './testScene';
import type { MergedPlain, ObjectPlain } from './types';

const store = () => objectStore.getState();

/** Volume enclosed by a triangle mesh (non-indexed or indexed). */
function volumeOf(geometry: BufferGeometry): number {
  const pos = geometry.getAttribute('position');
  const index = geometry.getIndex();
  const n = index ? index.count : pos.count;
  const a = new Vector3();
  const b = new Vector3();
  const c = new Vector3();
  let v = 0;
  for (let i = 0; i < n; i += 3) {
    a.fromBufferAttribute(pos, index ? index.getX(i) : i);
    b.fromBufferAttribute(pos, index ? index.getX(i + 1) : i + 1);
    c.fromBufferAttribute(pos, index ? index.getX(i + 2) : i + 2);
    v += a.dot(b.clone().cross(c)) / 6;
  }
  return Math.abs(v);
}

/** A scene that builds the real meshes of the mesh factory. */
class RealScene extends TestScene {
  buildMesh(model: Parameters<TestScene['buildMesh']>[0]) {
    return model.createMesh();
  }
}

const box = (x: number, extra: Partial<ObjectPlain> = {}) =>
  createBoardPlain({ size: { x: 0.1, y: 0.1, z: 0.1 }, position: { x, y: 0.05, z: 0 }, ...(extra as object) });

function load(...plains: ObjectPlain[]): string[] {
  store().restoreSnapshot(plains, []);
  historyStore.getState().clearHistory();
  return plains.map((p) => p.id);
}

beforeEach(() => {
  freshDocument();
  registerSceneSink(new RealScene());
});

describe('merge through the solid library', () => {
  it.each([
    ['union of two touching cubes', 'union', 0.1, 0.002],
    ['union of overlapping cubes', 'union', 0.05, 0.0015],
    ['difference of overlapping cubes', 'difference', 0.05, 0.0005],
    ['intersection of overlapping cubes', 'intersection', 0.05, 0.0005],
  ] as const)('%s', async (_l, operation, offset, volume) => {
    const ids = load(box(0), box(offset));
    editorStore.getState().selectObjects(ids);
    expect(await store().mergeSelected(operation)).toBe(true);
    const objects = store().objects;
    expect(objects).toHaveLength(1);
    const merged = objects[0] as MergedModel;
    expect(merged.type).toBe('merged');
    expect(merged.displayId).toBeDefined();
    const mesh = merged.createMesh() as Mesh;
    expect(volumeOf(mesh.geometry)).toBeCloseTo(volume, 5);
    expect(editorStore.getState().selectedObjectIds).toEqual([merged.id]);
    applyUndo();
    expect(store().objects.map((m) => m.id)).toEqual(ids);
  });

  it('lists a merged source\'s originals flat, followed by the next source', async () => {
    const ids = load(box(0), box(0.1));
    editorStore.getState().selectObjects(ids);
    await store().mergeSelected('union');
    const first = store().objects[0];
    const board = box(0.2);
    store().restoreSnapshot([first.toPlain(), board], [first.id, board.id]);
    editorStore.getState().setPrimarySelection(first.id);
    await store().mergeSelected('union');
    const merged = store().objects[0].toPlain() as MergedPlain;
    expect(merged.originalModels.map((p) => p.id)).toEqual([...ids, board.id]);
  });

  it('takes folder, paint and visibility from the current base, not a stale original', async () => {
    const folder = layerStore.getState().addLayer('F', 0);
    const ids = load(box(0), box(0.1));
    editorStore.getState().selectObjects(ids);
    await store().mergeSelected('union');
    const first = store().objects[0];
    store().commitObjectEdit(first.id, { layerId: folder.id, defaultPaintId: 'fresh-paint' });
    const other = createLumberPlain({ size: { x: 0.1, y: 0.1, z: 0.1 }, position: { x: 0.2, y: 0.05, z: 0 } });
    store().restoreSnapshot([store().objects[0].toPlain(), other], []);
    editorStore.getState().selectObjects([first.id, other.id]);
    editorStore.getState().setPrimarySelection(first.id);
    await store().mergeSelected('union');
    const merged = store().objects.at(-1)!.toPlain() as MergedPlain;
    expect([merged.layerId, merged.defaultPaintId]).toEqual([folder.id, 'fresh-paint']);
  });

  it('reports a failed operation and records nothing', async () => {
    const ids = load(box(0), box(5));
    editorStore.getState().selectObjects(ids);
    expect(await store().mergeSelected('intersection')).toBe(false);
    expect(store().objects.map((m) => m.id)).toEqual(ids);
    expect(historyStore.getState().undoStack).toHaveLength(0);
  });

  it('needs at least two records', async () => {
    await expect(MergedModel.mergeFromPlains([box(0)], 0, 'union')).rejects.toThrow('MergedModel.mergeFromPlains: at least 2 models required');
  });
});
