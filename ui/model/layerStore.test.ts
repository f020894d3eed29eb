import { beforeEach, describe, expect, it } from 'vitest';
import { editorStore } from './editorStore';
import { historyStore } from './historyStore';
import { layerStore } from './layerStore';
import {
  collectDescendantLayerIds,
  effectiveLayerFlag,
  isEffectivelyLocked,
  isEffectivelyVisible,
  isSameOrDescendantLayer,
  LAYER_PALETTE,
  repairLayers,
} from './layerTree';
import { applyUndo, objectStore } from './objectStore';
import { createBoardPlain } from './records';
import { freshDocument } from './testScene';
import type { LayerRecord } from './types';

const layers = () => layerStore.getState();
const L = (id: number, parentId: number | null, extra: Partial<LayerRecord> = {}): LayerRecord => ({
  id,
  name: `f${id}`,
  visible: true,
  locked: false,
  color: { r: 0, g: 0, b: 0 },
  colorMode: false,
  parentId,
  ...extra,
});

beforeEach(() => {
  freshDocument();
});

describe('folder tree', () => {
  const cyclic = [L(0, null), L(3, 4), L(4, 3)];
  it.each([
    ['a cycle ends the walk', () => effectiveLayerFlag(cyclic, 3, 'visible'), true],
    ['a hidden parent hides the child', () => effectiveLayerFlag([L(0, null), L(1, 0, { visible: false }), L(2, 1)], 2, 'visible'), false],
    ['a locked grandparent locks', () => effectiveLayerFlag([L(0, null, { locked: true }), L(1, 0), L(2, 1)], 2, 'locked'), true],
    ['an unknown folder is visible', () => isEffectivelyVisible([L(0, null)], 9, true), true],
    ['an unknown folder is unlocked', () => isEffectivelyLocked([L(0, null)], 9, false), false],
    ['an object hidden by itself', () => isEffectivelyVisible([L(0, null)], 0, false), false],
    ['descendant check in a cycle', () => isSameOrDescendantLayer(cyclic, 0, 3), false],
    ['descendants', () => [...collectDescendantLayerIds([L(0, null), L(1, 0), L(2, 1), L(3, 0)], 1)], [2]],
  ])('%s', (_l, run, expected) => {
    expect(run()).toEqual(expected);
  });

  it('repairs opened folder lists', () => {
    expect(repairLayers([L(3, 3)]).map((l) => [l.id, l.parentId])).toEqual([[0, null], [3, 0]]);
    expect(repairLayers([L(0, 5), L(3, 4), L(4, 3)]).map((l) => [l.id, l.parentId])).toEqual([[0, null], [3, 0], [4, 3]]);
    expect(repairLayers([L(0, null), L(1, 0, { color: { r: 0.5, g: 0.5, b: 0.5 } })])[1].color).toEqual({ r: 0.5, g: 0.5, b: 0.5 });
  });
});

describe('folder actions', () => {
  it('takes palette entry 0 again for the 28th folder', () => {
    for (let i = 1; i < 27; i++) layers().addLayer();
    const l28 = layers().addLayer(undefined, 0);
    expect(layers().layers).toHaveLength(28);
    expect(l28.color).toEqual(LAYER_PALETTE[0]);
    expect(layers().activeLayerId).toBe(l28.id);
  });

  it('moves a removed folder\'s objects to the root and its sub-folders to its parent', () => {
    const a = layers().addLayer('A', 0);
    const b = layers().addLayer('B', a.id);
    const c = layers().addLayer('C', b.id);
    const obj = createBoardPlain({ layerId: b.id });
    objectStore.getState().restoreSnapshot([obj], []);
    expect(layers().removeLayer(b.id)).toBe(true);
    expect(objectStore.getState().objects[0].layerId).toBe(0);
    expect(layers().layers.find((l) => l.id === c.id)?.parentId).toBe(a.id);
    applyUndo();
    expect(objectStore.getState().objects[0].layerId).toBe(b.id);
    expect(layers().layers.map((l) => l.id)).toEqual([0, a.id, b.id, c.id]);
  });

  it('removes a folder with its sub-folders and objects, clearing a selection that held them', () => {
    const a = layers().addLayer('A', 0);
    const b = layers().addLayer('B', a.id);
    const inner = createBoardPlain({ layerId: b.id });
    const outer = createBoardPlain();
    objectStore.getState().restoreSnapshot([inner, outer], [inner.id]);
    layers().removeLayerWithDescendants(a.id);
    expect(objectStore.getState().objects.map((m) => m.id)).toEqual([outer.id]);
    expect(layers().layers.map((l) => l.id)).toEqual([0]);
    expect(layers().activeLayerId).toBe(0);
    expect(editorStore.getState().selectedObjectIds).toEqual([]);
  });

  it.each<[string, () => () => boolean]>([
    ['parent below the folder', () => { const a = layers().addLayer('A', 0); const b = layers().addLayer('B', a.id); return () => layers().setLayerParent(a.id, b.id); }],
    ['removing the root', () => () => layers().removeLayer(0)],
    ['removing an unknown folder', () => () => layers().removeLayerWithDescendants(77)],
    ['reordering before itself', () => { const a = layers().addLayer('A', 0); return () => layers().reorderLayer(a.id, null, a.id); }],
    ['moving the first sibling up', () => { const a = layers().addLayer('A', 0); return () => layers().moveLayerWithinSiblings(a.id, 'up'); }],
    ['the parent it already has', () => { const a = layers().addLayer('A', 0); return () => layers().setLayerParent(a.id, null); }],
  ])('refuses %s without marking the document changed', (_l, setup) => {
    const act = setup();
    editorStore.getState().setDirty(false);
    const before = historyStore.getState().undoStack.length;
    expect(act()).toBe(false);
    expect(editorStore.getState().isDirty).toBe(false);
    expect(historyStore.getState().undoStack.length).toBe(before);
  });

  it('shows all: the root and the first level only', () => {
    const a = layers().addLayer('A', 0);
    const b = layers().addLayer('B', a.id);
    layers().updateLayer(b.id, { visible: false });
    layers().setAllLayersVisible(false);
    const byId = new Map(layers().layers.map((l) => [l.id, l.visible]));
    expect([byId.get(0), byId.get(a.id), byId.get(b.id)]).toEqual([true, false, false]);
  });

  it('reorders among siblings and swaps neighbours', () => {
    const a = layers().addLayer('A', 0);
    const b = layers().addLayer('B', 0);
    const c = layers().addLayer('C', 0);
    layers().reorderLayer(c.id, null, a.id);
    expect(layers().layers.map((l) => l.id)).toEqual([0, c.id, a.id, b.id]);
    layers().moveLayerWithinSiblings(b.id, 'up');
    expect(layers().layers.map((l) => l.id)).toEqual([0, c.id, b.id, a.id]);
  });

  it('updateLayer keeps id and parent, and is one undo step', () => {
    const a = layers().addLayer('A', 0);
    layers().updateLayer(a.id, { name: 'Z', id: 9, parentId: 5 } as Partial<LayerRecord>);
    expect(layers().layers[1]).toMatchObject({ id: a.id, name: 'Z', parentId: 0 });
    expect(editorStore.getState().isDirty).toBe(true);
    applyUndo();
    expect(layers().layers[1].name).toBe('A');
  });
});
