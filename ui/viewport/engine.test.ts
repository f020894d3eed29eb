// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { BoxGeometry, Color, Mesh, type LineSegments, type Material } from 'three';
import { editorStore } from '../model/editorStore';
import { layerStore } from '../model/layerStore';
import { objectStore } from '../model/objectStore';
import { historyStore } from '../model/historyStore';
import { settingsStore } from '../foundation/settingsStore';
import { EditorEngine, type ManipulatorPort } from './EditorEngine';
import { appModeStore } from '../model/appModeStore';
import { EDGE_ON_TOP_RENDER_ORDER } from './drawModes';
import { createPbrTextureSet, createPaintedMaterial, proceduralNormalMap } from './materials';
import { addPart, freshEngine, inertManipulator, type TestEngine } from './testEngine';

let t: TestEngine;

beforeEach(() => {
  settingsStore.getState().setGraphicsQuality?.('manual');
  t = freshEngine();
});

afterEach(() => {
  EditorEngine.resetInstance();
});

describe('mesh registry follows the store', () => {
  it('adds, removes and restores meshes through edits, undo and redo', () => {
    const a = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    const b = addPart('board', { x: 1, y: 0.5, z: 0 });
    expect(t.engine.registeredIds.sort()).toEqual([a, b].sort());
    expect(t.engine.getMesh(a)!.parent).toBe(t.engine.scene);
    editorStore.getState().selectObject(b);
    objectStore.getState().removeSelectedObjects();
    expect(t.engine.getMesh(b)).toBeNull();
    t.engine.performUndo();
    expect(t.engine.getMesh(b)).not.toBeNull();
    t.engine.performRedo();
    expect(t.engine.getMesh(b)).toBeNull();
  });

  it('rebuilds only the edited object', () => {
    const a = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    const b = addPart('lumber', { x: 1, y: 0.5, z: 0 });
    const meshA = t.engine.getMesh(a);
    const meshB = t.engine.getMesh(b);
    objectStore.getState().commitObjectEdit(b, { color: { r: 1, g: 0, b: 0 } });
    expect(t.engine.getMesh(a)).toBe(meshA);
    expect(t.engine.getMesh(b)).not.toBe(meshB);
    expect(meshB!.parent).toBeNull();
  });

  it('frees every material of an array and the textures cloned for it, not the shared ones', () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 });
    const set = createPbrTextureSet(1)!;
    const materials = Array.from({ length: 6 }, (_, i) =>
      i === 0
        ? createPaintedMaterial({ color: { r: 1, g: 1, b: 1 }, finish: 'rough' }, null, { r: 1, g: 1, b: 1 }, false)
        : createPaintedMaterial(null, set.map, { r: 1, g: 1, b: 1 }, true, 1, set),
    );
    const mesh = new Mesh(new BoxGeometry(1, 1, 1), materials);
    mesh.userData.objectId = id;
    t.engine.addMesh(id, mesh);
    const freed = new Set<unknown>();
    materials.forEach((m) => m.addEventListener('dispose', () => freed.add(m)));
    [set.map, set.normalMap, set.roughnessMap].forEach((tex) => tex.addEventListener('dispose', () => freed.add(tex)));
    let sharedFreed = false;
    proceduralNormalMap().addEventListener('dispose', () => (sharedFreed = true));
    t.engine.removeMesh(id);
    expect(materials.every((m) => freed.has(m))).toBe(true);
    expect(freed.has(set.map) && freed.has(set.normalMap) && freed.has(set.roughnessMap)).toBe(true);
    expect(sharedFreed).toBe(false);
  });

  it('keeps a rebuilt selected object selected', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    t.engine.selectObject(id);
    t.engine.rebuildMesh(id);
    expect(t.engine.selection.selectedMesh).toBe(t.engine.getMesh(id));
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
  });

  it('ignores ids that are not registered', () => {
    expect(() => t.engine.removeMesh('nope')).not.toThrow();
    expect(() => t.engine.rebuildMesh('nope')).not.toThrow();
    expect(t.engine.getMesh('nope')).toBeNull();
  });
});

describe('lifecycle', () => {
  it('mounting twice into one element leaves one canvas and one loop', () => {
    t.engine.mount(t.element);
    t.engine.mount(t.element);
    expect(t.element.querySelectorAll('canvas').length).toBe(1);
    expect(t.renderers.length).toBe(1);
    expect(t.clock.pendingFrames).toBe(1);
  });

  it('unmount stops the loop and keeps meshes, camera and selection for the next element', () => {
    t.engine.mount(t.element);
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    t.engine.selectObject(id);
    t.engine.camera.position.set(4, 3, 2);
    t.engine.unmount();
    expect(t.clock.pendingFrames).toBe(0);
    expect(t.element.querySelector('canvas')).toBeNull();
    const other = document.createElement('div');
    document.body.appendChild(other);
    t.engine.mount(other);
    expect(other.querySelector('canvas')).not.toBeNull();
    expect(t.engine.getMesh(id)).not.toBeNull();
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
    expect(t.engine.camera.position.toArray()).toEqual([4, 3, 2]);
  });

  it('does nothing that needs a renderer before the first mount', () => {
    expect(t.engine.getCurrentPixelRatio()).toBeNull();
    expect(() => t.engine.renderOnce()).not.toThrow();
    expect(t.engine.getCameraTarget()).toEqual({ x: 0, y: 0, z: 0 });
  });
});

describe('display switches', () => {
  it('lifts the floor colour from the background, capped at white', () => {
    t.engine.setBackgroundColor(0xffffff);
    expect(t.engine.stage.floor.material.color.getHex()).toBe(0xffffff);
    t.engine.setBackgroundColor(0x000000);
    expect(t.engine.stage.floor.material.color.equals(new Color(10 / 255, 10 / 255, 10 / 255))).toBe(true);
  });

  it('draws edges through faces in faceAndEdgeAll and only edges for dummies', () => {
    t.engine.mount(t.element);
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    const dummy = addPart('lumber', { x: 1, y: 0.5, z: 0 });
    objectStore.getState().commitObjectEdit(dummy, { dummy: true });
    editorStore.getState().setDrawMode('faceAndEdgeAll');
    const mesh = t.engine.getMesh(id) as Mesh;
    const edge = mesh.children.find((c) => c.userData.isEdgeLine) as LineSegments;
    expect(edge.renderOrder).toBe(EDGE_ON_TOP_RENDER_ORDER);
    expect((edge.material as Material).depthTest).toBe(false);
    const dummyMesh = t.engine.getMesh(dummy) as Mesh;
    expect((dummyMesh.material as Material).visible).toBe(false);
    const dummyEdge = dummyMesh.children.find((c) => c.userData.isEdgeLine)!;
    expect(dummyEdge.visible).toBe(true);
    expect(dummyEdge.renderOrder).toBe(0);
    editorStore.getState().setDrawMode('faceOnly');
    expect(edge.visible).toBe(false);
    expect((mesh.material as Material).visible).toBe(true);
  });

  it('hides the meshes of a hidden folder and shows them again', () => {
    t.engine.mount(t.element);
    const folder = layerStore.getState().addLayer('F');
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    objectStore.getState().moveObjectToLayer(id, folder.id, null);
    layerStore.getState().toggleLayerVisible(folder.id);
    expect(t.engine.getMesh(id)!.visible).toBe(false);
    layerStore.getState().toggleLayerVisible(folder.id);
    expect(t.engine.getMesh(id)!.visible).toBe(true);
  });

  it('turns shadows and the floor on and off together with their parts', () => {
    t.engine.mount(t.element);
    t.engine.setShadowEnabled(false);
    expect(t.engine.stage.keyLight.castShadow).toBe(false);
    expect(t.engine.stage.shadowCatcher.receiveShadow).toBe(false);
    expect(t.renderers[0].shadowMap.enabled).toBe(false);
    t.engine.setFloorVisible(false);
    expect([t.engine.stage.floor.visible, t.engine.stage.shadowCatcher.visible, t.engine.stage.grid.group.visible]).toEqual([false, false, false]);
  });
});

describe('selection', () => {
  it('selecting an id without a mesh changes nothing, not even the highlight', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    t.engine.selectObject(id);
    const mesh = t.engine.selection.selectedMesh;
    t.engine.selectObject('no-such-id');
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
    expect(t.engine.selection.selectedMesh).toBe(mesh);
    expect(t.engine.modelOf(id)!.isSelected()).toBe(true);
  });

  it('selects a whole group and makes a selected member the primary', () => {
    const ids = [0, 1, 2].map((i) => addPart('lumber', { x: i, y: 0.5, z: 0 }));
    for (const id of ids) objectStore.getState().updateObject(id, { groupId: 7 });
    t.engine.selectObject(ids[1]);
    expect([...editorStore.getState().selectedObjectIds].sort()).toEqual([...ids].sort());
  });

  it('clicks pick the nearest object; a click on nothing clears; a frame selects what it touches', () => {
    t.engine.mount(t.element);
    const canvas = t.renderers[0].domElement;
    canvas.getBoundingClientRect = () => ({ left: 0, top: 0, width: 800, height: 600, right: 800, bottom: 600, x: 0, y: 0, toJSON: () => ({}) });
    t.engine.restoreCamera({ x: 0, y: 0.5, z: 5 }, { x: 0, y: 0.5, z: 0 });
    t.engine.renderFrame(16);
    const near = addPart('board', { x: 0, y: 0.5, z: 1 }, { x: 0.2, y: 0.2, z: 0.2 });
    const far = addPart('board', { x: 0, y: 0.5, z: -1 }, { x: 0.6, y: 0.6, z: 0.6 });
    const side = addPart('board', { x: 0.7, y: 0.5, z: 0 }, { x: 0.2, y: 0.2, z: 0.2 });
    const press = (type: string, x: number, y: number, extra: MouseEventInit = {}) =>
      (type === 'mouseup' ? window : canvas).dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y, button: 0, buttons: type === 'mouseup' ? 0 : 1, bubbles: true, ...extra }));
    const click = (x: number, y: number) => {
      press('mousedown', x, y);
      canvas.dispatchEvent(new MouseEvent('mouseup', { clientX: x + 3, clientY: y - 3, button: 0, bubbles: true }));
    };
    click(400, 300);
    expect(editorStore.getState().selectedObjectIds).toEqual([near]);
    click(20, 20);
    expect(editorStore.getState().selectedObjectIds).toEqual([]);
    // a frame around the right-hand part only
    press('mousedown', 580, 200);
    canvas.dispatchEvent(new MouseEvent('mousemove', { clientX: 720, clientY: 400, buttons: 1, bubbles: true }));
    expect(t.engine.selection.selectionBoxShown).toBe(true);
    canvas.dispatchEvent(new MouseEvent('mouseup', { clientX: 720, clientY: 400, button: 0, bubbles: true }));
    expect(editorStore.getState().selectedObjectIds).toEqual([side]);
    expect(t.engine.selection.selectionBoxShown).toBe(false);
    expect(far).toBeDefined();
  });

  it('a diagonal release just past the click distance is still a click', () => {
    t.engine.mount(t.element);
    const canvas = t.renderers[0].domElement;
    canvas.getBoundingClientRect = () => ({ left: 0, top: 0, width: 800, height: 600, right: 800, bottom: 600, x: 0, y: 0, toJSON: () => ({}) });
    t.engine.restoreCamera({ x: 0, y: 0.5, z: 5 }, { x: 0, y: 0.5, z: 0 });
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.4, z: 0.4 });
    canvas.dispatchEvent(new MouseEvent('mousedown', { clientX: 400, clientY: 300, button: 0, buttons: 1, bubbles: true }));
    canvas.dispatchEvent(new MouseEvent('mousemove', { clientX: 404, clientY: 304, buttons: 1, bubbles: true }));
    canvas.dispatchEvent(new MouseEvent('mouseup', { clientX: 404, clientY: 304, button: 0, bubbles: true }));
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
  });

  it('never picks objects of a locked folder', () => {
    t.engine.mount(t.element);
    const canvas = t.renderers[0].domElement;
    canvas.getBoundingClientRect = () => ({ left: 0, top: 0, width: 800, height: 600, right: 800, bottom: 600, x: 0, y: 0, toJSON: () => ({}) });
    t.engine.restoreCamera({ x: 0, y: 0.5, z: 5 }, { x: 0, y: 0.5, z: 0 });
    const folder = layerStore.getState().addLayer('L');
    const id = addPart('board', { x: 0, y: 0.5, z: 0 }, { x: 0.4, y: 0.4, z: 0.4 });
    objectStore.getState().moveObjectToLayer(id, folder.id, null);
    layerStore.getState().toggleLayerLocked(folder.id);
    t.engine.selection.performClickSelection({ clientX: 400, clientY: 300, shiftKey: false, ctrlKey: false, metaKey: false });
    expect(editorStore.getState().selectedObjectIds).toEqual([]);
  });
});

describe('keys', () => {
  it('hands keys to the command registry and removes the selection with Delete', () => {
    t.engine.mount(t.element);
    const seen: string[] = [];
    t.engine.setCommandKeyHandler((e) => {
      seen.push(e.code);
      return e.code === 'F2';
    });
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    t.engine.selectObject(id);
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'F2', key: 'F2' }));
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Delete', key: 'Delete' }));
    expect(seen).toEqual(['F2', 'Delete']);
    expect(t.engine.getMesh(id)).toBeNull();
  });

  it('performUndo with an empty history does nothing', () => {
    historyStore.getState().clearHistory();
    expect(() => t.engine.performUndo()).not.toThrow();
  });

  it('Space held alone gives the left button to panning, Space with Z gives it back', () => {
    t.engine.mount(t.element);
    const controls = t.engine.controls!;
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Space', key: ' ' }));
    expect(controls.mouseButtons.LEFT).not.toBeNull();
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'KeyZ', key: 'z' }));
    expect(controls.mouseButtons.LEFT).toBeNull();
    window.dispatchEvent(new KeyboardEvent('keyup', { code: 'KeyZ', key: 'z' }));
    window.dispatchEvent(new KeyboardEvent('keyup', { code: 'Space', key: ' ' }));
    expect(controls.mouseButtons.LEFT).toBeNull();
  });

  it('in the motion mode Delete is not passed on and Escape is', () => {
    t.engine.mount(t.element);
    const seen: string[] = [];
    t.engine.setCommandKeyHandler((e) => {
      seen.push(e.code);
      return false;
    });
    appModeStore.getState().setAppMode('movable');
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Delete', key: 'Delete' }));
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Escape', key: 'Escape' }));
    expect(seen).toEqual(['Escape']);
  });

  it('a typed digit goes to the value box while a gizmo exists, but not from a text field', () => {
    t.engine.mount(t.element);
    const typed: string[] = [];
    const port: ManipulatorPort = inertManipulator({
      beginInputWithChar: (c) => {
        typed.push(c);
        return true;
      },
    });
    t.engine.setManipulator(port);
    window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Digit1', key: '1' }));
    const input = document.createElement('input');
    document.body.appendChild(input);
    input.dispatchEvent(new KeyboardEvent('keydown', { code: 'Digit1', key: '1', bubbles: true }));
    expect(typed).toEqual(['1']);
  });

  it('the edge tool drops the selection tint of the selected part and moving brings it back', () => {
    t.engine.mount(t.element);
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    t.engine.selectObject(id);
    const tinted = () => (t.engine.getMesh(id) as Mesh).userData.selectionBaseColors !== undefined;
    expect(tinted()).toBe(true);
    editorStore.getState().setToolMode('edge');
    expect(editorStore.getState().toolMode).toBe('edge');
    expect(tinted()).toBe(false);
    editorStore.getState().setToolMode('move');
    expect(tinted()).toBe(true);
  });

  it('the edge tool with two objects selected returns to moving', () => {
    t.engine.mount(t.element);
    const a = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    const b = addPart('lumber', { x: 1, y: 0.5, z: 0 });
    editorStore.getState().selectObjects([a, b]);
    editorStore.getState().setToolMode('edge');
    expect(editorStore.getState().toolMode).toBe('move');
    editorStore.getState().selectObjects([a]);
    editorStore.getState().setToolMode('edge');
    expect(editorStore.getState().toolMode).toBe('edge');
  });
});
