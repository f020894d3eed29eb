// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as sfx from '../foundation/sfx';
import { BoxGeometry, Box3, Mesh, MeshBasicMaterial } from 'three';
import { editorStore } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import { EditorEngine } from './EditorEngine';
import { addPart, freshEngine, type TestEngine } from './testEngine';

let t: TestEngine;
const flush = async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};
beforeEach(() => {
  t = freshEngine();
  t.engine.mount(t.element);
});
afterEach(() => EditorEngine.resetInstance());

describe('engine animations', () => {
  it('drops a mesh, plays the thud, shakes the camera and puts it back exactly', async () => {
    const sound = vi.spyOn(sfx, 'playSfx').mockImplementation(() => {});
    const id = addPart('lumber', { x: 0, y: 1, z: 0 });
    const mesh = t.engine.getMesh(id)!;
    const camera = t.engine.getActiveCamera();
    const position = camera.position.clone();
    const done = t.engine.playMeshDropEffect(id, 0.8);
    t.clock.run(300, 16);
    await flush();
    expect(mesh.position.y).toBeCloseTo(0.2, 9);
    expect(sound).toHaveBeenCalledWith('zushin');
    t.clock.run(200, 16);
    expect(camera.position.distanceTo(position)).toBeGreaterThan(0);
    t.clock.run(500, 16);
    await flush();
    await done;
    expect(camera.position.equals(position)).toBe(true);
    sound.mockRestore();
  });

  it('moves objects and their records with the eased translation; nothing to move calls done at once', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 });
    const done = vi.fn();
    t.engine.animateObjectsTranslation(new Map([[id, { x: 0, y: 0.5, z: 0 }]]), new Map([[id, { x: 1, y: 0, z: 0 }]]), 300, done, 'easeOut');
    t.clock.run(150, 15);
    const halfway = t.engine.getMesh(id)!.position.x;
    expect(halfway).toBeGreaterThan(0.5);
    t.clock.run(200, 16);
    return Promise.resolve().then(() => {
      expect(t.engine.getMesh(id)!.position.x).toBeCloseTo(1);
      expect(objectStore.getState().objects.find((m) => m.id === id)!.position.x).toBeCloseTo(1);
      expect(done).toHaveBeenCalledTimes(1);
      const none = vi.fn();
      t.engine.animateSelectionVerticalOffset(new Map(), 1, 300, none);
      expect(none).toHaveBeenCalledTimes(1);
    });
  });

  it('raises the selection by the offset at once without a duration and eased over one', async () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 });
    const record = () => objectStore.getState().objects.find((m) => m.id === id)!;
    const done = vi.fn();
    t.engine.animateSelectionVerticalOffset(new Map([[id, 0.5]]), 0.2, 0, done);
    expect(done).toHaveBeenCalledTimes(1);
    expect(t.engine.getMesh(id)!.position.y).toBeCloseTo(0.7);
    expect(record().position.y).toBeCloseTo(0.7);
    const eased = vi.fn();
    t.engine.animateSelectionVerticalOffset(new Map([[id, 0.7]]), 0.3, 300, eased);
    t.clock.run(150, 15);
    const y = t.engine.getMesh(id)!.position.y;
    expect(y).toBeGreaterThan(0.7);
    expect(y).toBeLessThan(0.85);
    expect(eased).not.toHaveBeenCalled();
    t.clock.run(200, 16);
    await flush();
    expect(eased).toHaveBeenCalledTimes(1);
    expect(t.engine.getMesh(id)!.position.y).toBeCloseTo(1);
    expect(record().position.y).toBeCloseTo(1);
  });

  it('lifts an import preview so its lowest point sits at the target height, spins it, and frees it', () => {
    t.engine.restoreCamera({ x: 3, y: 2, z: 3 }, { x: 1, y: 0.5, z: -1 });
    const geometry = new BoxGeometry(0.2, 0.4, 0.2);
    geometry.translate(0, -0.3, 0);
    const mesh = new Mesh(geometry, new MeshBasicMaterial());
    let freed = false;
    geometry.addEventListener('dispose', () => (freed = true));
    t.engine.setImportPreviewMesh(mesh);
    const box = new Box3().setFromObject(mesh);
    expect(box.min.y).toBeCloseTo(0.5);
    expect([mesh.position.x, mesh.position.z]).toEqual([1, -1]);
    t.clock.step(16);
    t.clock.step(1000);
    expect(mesh.rotation.y).toBeCloseTo(0.6, 2);
    t.engine.clearImportPreview();
    expect(mesh.parent).toBeNull();
    expect(freed).toBe(true);
  });

  it('drops the selection onto the part below it and lands it in one undo step', async () => {
    const sound = vi.spyOn(sfx, 'playSfx').mockImplementation(() => {});
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    addPart('board', { x: 0, y: 0.05, z: 0 }, { x: 0.5, y: 0.1, z: 0.5 });
    const top = addPart('board', { x: 0.1, y: 1, z: 0 }, { x: 0.2, y: 0.2, z: 0.2 });
    const aside = addPart('board', { x: 3, y: 1, z: 0 }, { x: 0.2, y: 0.2, z: 0.2 });
    const y = (id: string) => objectStore.getState().objects.find((m) => m.id === id)!.position.y;
    try {
      editorStore.getState().selectObjects([top]);
      expect(await t.engine.computeDropDistanceForSelection()).toBeCloseTo(0.8, 3);
      editorStore.getState().selectObjects([aside]);
      expect(await t.engine.computeDropDistanceForSelection()).toBeCloseTo(0.9, 3);
      editorStore.getState().selectObjects([top]);
      expect(await objectStore.getState().dropOnFloor()).toBe(true);
      t.clock.run(400, 16);
      await flush();
      expect(y(top)).toBeCloseTo(0.2, 3);
      expect(t.engine.getMesh(top)!.position.y).toBeCloseTo(0.2, 3);
      expect(sound).toHaveBeenCalledWith('zushin');
      t.engine.performUndo();
      expect(y(top)).toBe(1);
      expect(t.engine.getMesh(top)!.position.y).toBe(1);
    } finally {
      sound.mockRestore();
      warn.mockRestore();
    }
  });

  it('a running arranging move stops where its step is settled and writes nothing afterwards', () => {
    const sound = vi.spyOn(sfx, 'playSfx').mockImplementation(() => {});
    const id = addPart('board', { x: 0, y: 1, z: 0 }, { x: 0.2, y: 0.2, z: 0.2 });
    const y = () => objectStore.getState().objects.find((m) => m.id === id)!.position.y;
    editorStore.getState().selectObjects([id]);
    expect(objectStore.getState().placeOnFloor()).toBe(true);
    t.clock.run(100, 16);
    expect(y()).toBeGreaterThan(0.1);
    // another step begins: the move jumps to its end and its step is recorded
    objectStore.getState().saveSnapshot();
    expect(y()).toBeCloseTo(0.1, 9);
    const settled = objectStore.getState().objects;
    t.clock.run(400, 16);
    expect(objectStore.getState().objects).toBe(settled);
    expect(t.engine.getMesh(id)!.position.y).toBeCloseTo(0.1, 9);
    sound.mockRestore();
  });
});

