// @vitest-environment happy-dom
// The scene mirrors the document: after every store edit, and after its undo and
// redo, the engine holds exactly one mesh per object, built for the object's
// current record (same id, size and position), attached to the object's model.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { BoxGeometry, Mesh } from 'three';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { layerStore } from '../model/layerStore';
import { isEffectivelyVisible } from '../model/layerTree';
import { objectStore } from '../model/objectStore';
import { EditorEngine } from './EditorEngine';
import { addPart, freshEngine, inertManipulator, type TestEngine } from './testEngine';

let t: TestEngine;
const store = () => objectStore.getState();
const select = (...ids: string[]) => editorStore.getState().selectObjects(ids);

beforeEach(() => {
  t = freshEngine();
  t.engine.mount(t.element);
});
afterEach(() => EditorEngine.resetInstance());

function expectSceneMatchesDocument(when: string): void {
  const objects = store().objects;
  const ids = objects.map((m) => m.id).sort();
  expect(t.engine.registeredIds.sort(), when).toEqual(ids);
  const inScene = t.engine.scene.children.filter((c) => c.userData.objectId !== undefined).map((c) => c.userData.objectId as string);
  expect(inScene.sort(), `${when}: meshes in the scene`).toEqual(ids);
  const layers = layerStore.getState().layers;
  for (const m of objects) {
    const mesh = t.engine.getMesh(m.id) as Mesh;
    const label = `${when}: ${m.type} ${m.name || m.id}`;
    expect(m.getMesh(), label).toBe(mesh);
    expect(mesh.userData.objectId, label).toBe(m.id);
    const p = mesh.position;
    expect([p.x, p.y, p.z].map((v) => +v.toFixed(9)), label).toEqual([m.position.x, m.position.y, m.position.z].map((v) => +v.toFixed(9)));
    const box = (mesh.geometry as BoxGeometry).parameters;
    const size = [m.size.x, m.size.y, m.size.z].map((v) => +Math.max(v, 1e-6).toFixed(9));
    expect([box.width, box.height, box.depth].map((v) => +v.toFixed(9)), label).toEqual(size);
    expect(mesh.visible, label).toBe(isEffectivelyVisible(layers, m.layerId, m.visible));
  }
}

type Ids = Record<string, string>;
type Step = [string, (ids: Ids) => unknown];

const steps: Step[] = [
  ['add', (ids) => (ids.d = store().addObject('lumber') as string)],
  ['edit a position and colour', (ids) => store().commitObjectEdit(ids.a, { position: { x: 2, y: 0.3, z: 1 }, color: { r: 1, g: 0, b: 0 } })],
  ['resize', (ids) => store().commitObjectEdit(ids.b, { size: { x: 0.3, y: 0.05, z: 1.2 } })],
  [
    'align the length of two parts',
    (ids) => {
      select(ids.a, ids.b);
      return store().alignLengthSelected(0.8);
    },
  ],
  [
    'remove the middle one',
    (ids) => {
      select(ids.c);
      return store().removeSelectedObjects();
    },
  ],
  ['edit one after the removed one', (ids) => store().commitObjectEdit(ids.d, { position: { x: -1, y: 0.2, z: 0.5 }, size: { x: 0.1, y: 0.1, z: 0.7 } })],
  ['reorder', (ids) => store().moveObjectToLayer(ids.d, 0, ids.a)],
  [
    'group',
    (ids) => {
      select(ids.a, ids.b);
      return store().groupSelected();
    },
  ],
  ['new folder', (ids) => (ids.folder = String(layerStore.getState().addLayer('F', 0).id))],
  ['move into the folder', (ids) => store().moveObjectToLayer(ids.b, Number(ids.folder), null)],
  ['hide the folder', (ids) => layerStore.getState().toggleLayerVisible(Number(ids.folder))],
  ['remove the folder', (ids) => layerStore.getState().removeLayer(Number(ids.folder))],
  [
    'paste two copies',
    async (ids) => {
      select(ids.a, ids.d);
      await store().copySelected();
      return store().paste();
    },
  ],
  [
    'merge two',
    (ids) => {
      select(ids.a, ids.d);
      return store().mergeSelected('union');
    },
  ],
  ['unmerge', () => store().unmergeSelected()],
  ['paint', (ids) => store().applyPaintToObject(ids.b, 'paint-1')],
  ['hide one', (ids) => store().commitObjectEdit(ids.b, { visible: false })],
];

describe('the scene follows every store edit, its undo and its redo', () => {
  it('keeps one mesh per object in line with the records', async () => {
    const ids: Ids = {
      a: addPart('board', { x: 0, y: 0.5, z: 0 }),
      b: addPart('lumber', { x: 1, y: 0.5, z: 0 }),
      c: addPart('board', { x: 2, y: 0.5, z: 0 }),
    };
    expectSceneMatchesDocument('start');
    for (const [name, run] of steps) {
      const acted = await run(ids);
      expect(acted, `${name} acted`).not.toBe(false);
      expectSceneMatchesDocument(name);
      t.engine.performUndo();
      expectSceneMatchesDocument(`${name}, undone`);
      t.engine.performRedo();
      expectSceneMatchesDocument(`${name}, redone`);
    }
    // back to the start and forward to the end through the whole history
    const history = () => historyStore.getState();
    while (history().canUndo()) {
      t.engine.performUndo();
      expectSceneMatchesDocument(`undoing all, ${history().undoStack.length} left`);
    }
    while (history().canRedo()) {
      t.engine.performRedo();
      expectSceneMatchesDocument(`redoing all, ${history().redoStack.length} left`);
    }
  });

  it('a move keeps the mesh and moves it; an edit rebuilds that one mesh and touches no other', () => {
    const a = addPart('board', { x: 0, y: 0.5, z: 0 });
    const b = addPart('board', { x: 1, y: 0.5, z: 0 });
    const meshA = t.engine.getMesh(a);
    const meshB = t.engine.getMesh(b);
    const before = t.engine.registry.rebuildCount;
    store().commitObjectEdit(a, { position: { x: 3, y: 0.5, z: 0 } });
    expect(t.engine.getMesh(a)).toBe(meshA);
    expect(meshA!.position.x).toBe(3);
    expect(t.engine.registry.rebuildCount).toBe(before);
    store().commitObjectEdit(a, { size: { x: 0.5, y: 0.02, z: 0.5 } });
    expect(t.engine.registry.rebuildCount).toBe(before + 1);
    expect(t.engine.getMesh(a)).not.toBe(meshA);
    expect(t.engine.getMesh(b)).toBe(meshB);
    t.engine.performUndo();
    expect(t.engine.registry.rebuildCount).toBe(before + 2);
    expect(t.engine.getMesh(b)).toBe(meshB);
  });

  it('during a gizmo drag a resize keeps the mesh and reshapes it; once the drag ends it is built fully', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 });
    let dragging = true;
    t.engine.setManipulator(inertManipulator({ isDragging: () => dragging }));
    const mesh = t.engine.getMesh(id) as Mesh;
    store().updateObject(id, { size: { x: 0.4, y: 0.03, z: 0.9 }, position: { x: 0.1, y: 0.5, z: 0 } });
    expect(t.engine.getMesh(id)).toBe(mesh);
    expect(mesh.position.x).toBeCloseTo(0.1);
    expect((mesh.geometry as BoxGeometry).parameters.depth).toBeCloseTo(0.9);
    t.engine.renderFrame(16);
    expect(t.engine.getMesh(id)).toBe(mesh);
    dragging = false;
    t.engine.renderFrame(32);
    expect(t.engine.getMesh(id)).not.toBe(mesh);
    expectSceneMatchesDocument('after the drag');
  });
});
