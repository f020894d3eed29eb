// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Quaternion, Vector3 } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { applyUndo, objectStore } from '../model/objectStore';
import { boxMeshOf } from '../model/testScene';
import { substituteMeshBuilder } from '../model/meshBuilders';
import type { Material, Mesh } from 'three';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, freshEngine, type TestEngine } from '../viewport/testEngine';
import { linkPlacementTools, type PlacementToolsLink } from './placementToolsLink';
import { createProtractorMesh } from './protractorMesh';
import { protractorPatternQuaternion } from './protractorPatterns';

let t: TestEngine;
let link: PlacementToolsLink;
let canvas: HTMLCanvasElement;

beforeEach(() => {
  settingsStore.getState().setGraphicsQuality?.('manual');
  settingsStore.setState({ lengthUnit: 'metric' } as never);
  t = freshEngine();
  link = linkPlacementTools(t.engine);
  t.engine.mount(t.element);
  canvas = t.renderers[0].domElement;
  canvas.getBoundingClientRect = () => ({ left: 0, top: 0, width: 800, height: 600, right: 800, bottom: 600, x: 0, y: 0, toJSON: () => ({}) });
});

afterEach(() => {
  link.dispose();
  EditorEngine.resetInstance();
});

const move = (x: number, y: number) => canvas.dispatchEvent(new MouseEvent('mousemove', { clientX: x, clientY: y, buttons: 0, bubbles: true }));
function click(x: number, y: number, extra: MouseEventInit = {}) {
  move(x, y);
  canvas.dispatchEvent(new MouseEvent('mousedown', { clientX: x, clientY: y, button: 0, buttons: 1, bubbles: true, ...extra }));
  canvas.dispatchEvent(new MouseEvent('mouseup', { clientX: x, clientY: y, button: 0, bubbles: true, ...extra }));
}
const rightPress = (x: number, y: number) => canvas.dispatchEvent(new MouseEvent('mousedown', { clientX: x, clientY: y, button: 2, buttons: 2, bubbles: true }));
const key = (k: string) => window.dispatchEvent(new KeyboardEvent('keydown', { key: k, code: k, bubbles: true }));
const undoDepth = () => historyStore.getState().undoStack.length;

describe('measure tool', () => {
  beforeEach(() => {
    t.engine.restoreCamera({ x: 0, y: 4, z: 0.0001 }, { x: 0, y: 0, z: 0 });
    t.engine.renderFrame(16);
    editorStore.getState().setToolMode('measureDistance');
  });

  it('measures on the floor without touching the document, and chains', () => {
    click(400, 300);
    const start = link.measure.startPoint!;
    expect(start.y).toBe(0);
    move(600, 300);
    const texts = link.measure.renderer.labelTexts();
    expect(texts[0]).toMatch(/^\d+(\.\d)? mm$/);
    expect(texts).toHaveLength(2);
    expect(texts[1]).toMatch(/^X: \+/);
    click(600, 300);
    expect(objectStore.getState().objects).toHaveLength(0);
    expect(link.measure.startPoint!.x).toBeGreaterThan(start.x);
    expect(link.measure.renderer.getCurrentPoints()).toBeNull();
  });

  it('keeps a measurement as one dimension with Shift, one undo step', () => {
    click(400, 300);
    const before = undoDepth();
    click(600, 400, { shiftKey: true });
    const objects = objectStore.getState().objects;
    expect(objects.map((o) => o.type)).toEqual(['dimension']);
    expect(undoDepth()).toBe(before + 1);
    expect(link.measure.startPoint).toBeNull();
    expect(editorStore.getState().toolMode).toBe('measureDistance');
  });

  it('Escape forgets the start first, then leaves the tool; leaving hides the lines', () => {
    click(400, 300);
    key('Escape');
    expect(link.measure.startPoint).toBeNull();
    expect(editorStore.getState().toolMode).toBe('measureDistance');
    key('Escape');
    expect(editorStore.getState().toolMode).toBe('move');
    expect(link.measure.renderer.group.visible).toBe(false);
  });

  it('does nothing on the sky', () => {
    t.engine.restoreCamera({ x: 0, y: 1, z: 5 }, { x: 0, y: 1.5, z: 0 });
    t.engine.renderFrame(32);
    click(400, 20);
    expect(link.measure.startPoint).toBeNull();
  });
});

describe('screw tool', () => {
  let board: string;
  beforeEach(() => {
    // parts carry one material per face, as the real boxes do
    substituteMeshBuilder((plain) => {
      const mesh = boxMeshOf(plain) as Mesh;
      const material = mesh.material as Material;
      mesh.material = Array.from({ length: 6 }, () => material);
      return mesh;
    });
    board = addPart('board', { x: 0, y: 0.0095, z: 0 }, { x: 0.3, y: 0.019, z: 0.9 });
    t.engine.restoreCamera({ x: 0, y: 2, z: 0.0001 }, { x: 0, y: 0, z: 0 });
    t.engine.renderFrame(16);
    editorStore.getState().setToolMode('addScrew');
  });

  it('previews on the top face and places a screw sized to it, then selects it', () => {
    move(400, 300);
    expect(link.screw.preview.visible).toBe(true);
    expect(link.screw.preview.position.y).toBeCloseTo(0.019, 6);
    const before = undoDepth();
    click(400, 300);
    const screw = objectStore.getState().objects.find((o) => o.type === 'screw')!;
    expect(screw).toBeDefined();
    const plain = screw.toPlain() as unknown as { size: { x: number; y: number; z: number }; screwLength: number; position: { y: number } };
    expect(plain.size).toEqual({ x: 0.3, y: 0.038, z: 0.9 });
    expect(plain.screwLength).toBeCloseTo(0.04, 9);
    expect(plain.position.y).toBeCloseTo(0.019, 6);
    expect(undoDepth()).toBe(before + 1);
    expect(editorStore.getState().toolMode).toBe('move');
    expect(editorStore.getState().selectedObjectIds).toEqual([screw.id]);
    expect(link.screw.preview.children).toHaveLength(0);
    void board;
  });

  it('quick buttons edit the screw, one undo step per click', () => {
    click(400, 300);
    t.engine.renderFrame(32);
    const row = link.quickButtons.element!;
    expect(row).toBeTruthy();
    const button = (name: string) => row.querySelector<HTMLButtonElement>(`[data-screw-quick="${name}"]`)!;
    expect(button('orientation').disabled).toBe(true);
    const layoutOf = () => (objectStore.getState().objects.find((o) => o.type === 'screw')!.toPlain() as unknown as { layout: string }).layout;
    editorStore.getState().setDirty(false);
    const before = undoDepth();
    button('layout').click();
    expect(layoutOf()).toBe('layout2');
    expect(undoDepth()).toBe(before + 1);
    expect(editorStore.getState().isDirty).toBe(true);
    t.engine.renderFrame(48);
    expect(button('orientation').disabled).toBe(false);
    button('dimension').click();
    button('type').click();
    expect(undoDepth()).toBe(before + 3);
    applyUndo();
    applyUndo();
    applyUndo();
    expect(layoutOf()).toBe('layout1');
  });
});

describe('protractor angle drag label', () => {
  it('hides the value text and shows the angle while dragging, then restores it', () => {
    substituteMeshBuilder((plain) => (plain.type === 'protractor' ? createProtractorMesh(plain) : boxMeshOf(plain)));
    const id = objectStore.getState().addProtractorAt({ x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 0, w: 1 });
    t.engine.selectObject(id);
    const textOf = () => {
      let shown: boolean | null = null;
      t.engine.getMesh(id)!.traverse((o) => {
        if (o.userData.isProtractorText) shown = o.visible;
      });
      return shown;
    };
    expect(textOf()).toBe(true);
    t.engine.drags.handleProtractorAngle(120);
    expect(link.angleOverlay.text).toBe('120.0°');
    expect(textOf()).toBe(false);
    t.engine.drags.finishDrag();
    expect(link.angleOverlay.text).toBeNull();
    expect(textOf()).toBe(true);
  });
});

describe('protractor tool', () => {
  it('cycles twelve patterns by right clicks, keeps the pattern, places at the hovered point', () => {
    addPart('board', { x: 0, y: 0.0095, z: 0 }, { x: 0.3, y: 0.019, z: 0.9 });
    t.engine.restoreCamera({ x: 0, y: 2, z: 0.0001 }, { x: 0, y: 0, z: 0 });
    t.engine.renderFrame(16);
    editorStore.getState().setToolMode('addProtractor');
    move(400, 300);
    expect(link.protractor.previewMesh?.visible).toBe(true);
    for (let i = 0; i < 12; i++) rightPress(400, 300);
    expect(link.protractor.pattern).toBe(1);
    rightPress(400, 300);
    rightPress(400, 300);
    editorStore.getState().setToolMode('move');
    expect(link.protractor.previewMesh).toBeNull();
    editorStore.getState().setToolMode('addProtractor');
    expect(link.protractor.pattern).toBe(3);
    click(400, 300);
    const p = objectStore.getState().objects.find((o) => o.type === 'protractor')!;
    const plain = p.toPlain() as unknown as { quaternion: { x: number; y: number; z: number; w: number }; position: { y: number } };
    const q = new Quaternion(plain.quaternion.x, plain.quaternion.y, plain.quaternion.z, plain.quaternion.w);
    expect(Math.abs(q.dot(protractorPatternQuaternion(3)))).toBeCloseTo(1, 9);
    expect(plain.position.y).toBeCloseTo(0.019, 6);
    expect(editorStore.getState().selectedObjectIds).toEqual([p.id]);
    expect(new Vector3().length()).toBe(0);
  });
});
