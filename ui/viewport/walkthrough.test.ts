// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { BoxGeometry, Mesh, MeshBasicMaterial, PerspectiveCamera, Vector3, type Object3D } from 'three';
import { createWalkthroughStore, WalkthroughController, type WalkthroughHost } from './walkthrough';
import { EditorEngine } from './EditorEngine';
import { addPart, freshEngine, type TestEngine } from './testEngine';
import { walkthroughStore } from './walkthrough';
import { editorStore } from '../model/editorStore';
import { appModeStore } from '../model/appModeStore';

describe('walkthroughStore', () => {
  it.each([
    [5, 3],
    [0.1, 0.3],
    [1.25, 1.25],
  ])('setEyeHeight(%s) stores %s', (h, stored) => {
    const store = createWalkthroughStore();
    store.getState().setEyeHeight(h);
    expect(store.getState().eyeHeight).toBe(stored);
  });
});

function controller(meshes: Object3D[] = [], groundDetection = true) {
  const camera = new PerspectiveCamera(20, 1, 0.01, 100);
  camera.position.set(0, 1, 5);
  const target = new Vector3(0, 1, 0);
  let ortho = false;
  const host: WalkthroughHost = {
    camera,
    target,
    settings: () => ({ eyeHeight: 1.65, groundDetection }),
    isOrthographic: () => ortho,
    setOrthographic: (on) => (ortho = on),
    setControlsEnabled: () => {},
    clearSelectionAndHover: () => {},
    groundMeshes: () => meshes,
  };
  return { c: new WalkthroughController(host), camera, target, isOrtho: () => ortho, setOrtho: (on: boolean) => (ortho = on) };
}

function frames(c: WalkthroughController, count: number, ms: number, start = 1000): number {
  let time = start;
  for (let i = 0; i <= count; i++) {
    c.update(time);
    time += ms;
  }
  return time;
}

describe('walking', () => {
  it('holding W for a second walks 1.25 m along the view, at eye height', () => {
    const { c, camera } = controller();
    c.enter();
    expect(camera.fov).toBe(65);
    expect(camera.position.y).toBeCloseTo(1.65);
    c.setMovementKey('W', true);
    frames(c, 60, 1000 / 60);
    expect(camera.position.z).toBeCloseTo(5 - 1.25, 3);
    expect(camera.position.x).toBeCloseTo(0, 6);
  });

  it('caps a long pause at a 0.1 s step', () => {
    const { c, camera } = controller();
    c.enter();
    c.setMovementKey('ArrowUp', true);
    c.update(1000);
    c.update(6000);
    expect(5 - camera.position.z).toBeCloseTo(0.125, 6);
  });

  it('turns only beyond the 4 px dead zone', () => {
    const { c } = controller();
    c.enter();
    const yaw = c.yaw;
    c.beginDrag(100, 100);
    c.dragTo(103, 100);
    const end = frames(c, 60, 1000 / 60);
    expect(c.yaw).toBe(yaw);
    c.dragTo(140, 100);
    frames(c, 59, 1000 / 60, end);
    expect(c.yaw - yaw).toBeCloseTo(0.14, 3);
  });

  it('steps onto a platform over a few frames, and ignores it without ground detection', () => {
    const platform = new Mesh(new BoxGeometry(2, 0.4, 2), new MeshBasicMaterial());
    platform.position.set(0, 0.2, 3);
    platform.updateMatrixWorld();
    const { c, camera } = controller([platform]);
    c.enter();
    c.setMovementKey('w', true);
    frames(c, 60, 1000 / 60);
    c.setMovementKey('w', false);
    frames(c, 30, 1000 / 60, 3000);
    expect(camera.position.y).toBeCloseTo(0.4 + 1.65, 2);
    const off = controller([platform], false);
    off.c.enter();
    off.c.setMovementKey('w', true);
    frames(off.c, 60, 1000 / 60);
    expect(off.camera.position.y).toBeCloseTo(1.65);
  });

  it('leaving restores the view, including an orthographic one', () => {
    const { c, camera, target, isOrtho, setOrtho } = controller();
    setOrtho(true);
    c.enter();
    expect(isOrtho()).toBe(false);
    c.setMovementKey('d', true);
    frames(c, 10, 16);
    c.exit();
    expect(camera.position.toArray()).toEqual([0, 1, 5]);
    expect(target.toArray()).toEqual([0, 1, 0]);
    expect(camera.fov).toBe(20);
    expect(isOrtho()).toBe(true);
  });
});

describe('walk-through in the engine', () => {
  let t: TestEngine;
  beforeEach(() => {
    t = freshEngine();
    t.engine.mount(t.element);
  });
  afterEach(() => EditorEngine.resetInstance());

  it('follows the store, swallows keys while on, and ends with Escape or leaving the design mode', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    t.engine.selectObject(id);
    walkthroughStore.getState().enter();
    expect(t.engine.isWalkthroughActive).toBe(true);
    expect(editorStore.getState().selectedObjectIds).toEqual([]);
    expect(t.engine.controls!.enabled).toBe(false);
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape' }));
    expect(walkthroughStore.getState().active).toBe(false);
    expect(t.engine.isWalkthroughActive).toBe(false);
    expect(t.engine.controls!.enabled).toBe(true);
    walkthroughStore.getState().enter();
    appModeStore.getState().setAppMode('cutlist');
    expect(t.engine.isWalkthroughActive).toBe(false);
  });
});
