import { Object3D, Quaternion, Scene, Vector3 } from 'three';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { dimensionQuaternionFromPoints } from '../model/dimensionOrientation';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { substituteMeshBuilder } from '../model/meshBuilders';
import { objectStore } from '../model/objectStore';
import { createBoardPlain } from '../model/records';
import { freshDocument } from '../model/testScene';
import type { ObjectPlain, PlainOf } from '../model/types';
import type { HoverTarget } from '../tools/pickHover';
import './index';
import { DimensionTools } from './dimensionTools';

let target: HoverTarget | null = null;
let scene: Scene;
let tools: DimensionTools;
const meshes = new Map<string, Object3D>();

const vertex = (x: number, y: number, z: number, objectId = 'part'): HoverTarget => ({ kind: 'vertex', objectId, position: new Vector3(x, y, z) });
const dims = () => objectStore.getState().objects.filter((m) => m.type === 'dimension').map((m) => m.toPlain() as PlainOf<'dimension'>);
const tool = () => editorStore.getState().toolMode;

function clickAt(hover: HoverTarget | null, mode = tool()): void {
  target = hover;
  tools.move(mode);
  tools.click(mode);
}

beforeEach(() => {
  freshDocument();
  substituteMeshBuilder(null);
  settingsStore.getState().setLengthUnit('metric');
  scene = new Scene();
  target = null;
  meshes.clear();
  tools = new DimensionTools({
    scene,
    getHoverPlacementTarget: () => target,
    getMesh: (id) => meshes.get(id) ?? null,
    modelOf: (id) => objectStore.getState().objects.find((m) => m.id === id) ?? null,
    updateTransformMode: () => {},
    selection: { updateHighlights: () => {} },
  });
});

afterEach(() => {
  tools.dispose();
  settingsStore.getState().setLengthUnit('auto');
});

describe('two-point dimensions', () => {
  it('a corner 900 mm up and then empty space measure down to the floor, in one undo step', () => {
    editorStore.getState().setToolMode('addDimension');
    clickAt(vertex(0.2, 0.9, 0.1));
    expect(tools.previewMesh?.parent).toBe(scene);
    expect(tools.previewLabel?.element.textContent).toBe('1 mm');
    target = null;
    tools.move('addDimension');
    expect(tools.previewLabel?.element.textContent).toBe('900 mm');
    tools.click('addDimension');
    const [d] = dims();
    expect(d.size.z).toBeCloseTo(0.9, 9);
    expect(d.position).toEqual({ x: 0.2, y: 0.45, z: 0.1 });
    expect(d.quaternion).toEqual(dimensionQuaternionFromPoints({ x: 0.2, y: 0.9, z: 0.1 }, { x: 0.2, y: 0, z: 0.1 }));
    expect(tool()).toBe('move');
    expect(editorStore.getState().selectedObjectIds).toEqual([d.id]);
    expect(historyStore.getState().undoStack).toHaveLength(1);
    // the preview and its label are gone
    expect(scene.children).toHaveLength(0);
  });

  it('two right clicks before the second point turn the dimension half round its line', () => {
    editorStore.getState().setToolMode('addDimension');
    clickAt(vertex(0, 0, 0));
    tools.rightPress('addDimension');
    tools.rightPress('addDimension');
    clickAt(vertex(0, 0, 0.6));
    const [d] = dims();
    const base = dimensionQuaternionFromPoints({ x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 0.6 });
    const turned = new Quaternion(base.x, base.y, base.z, base.w).multiply(new Quaternion().setFromAxisAngle(new Vector3(0, 0, 1), Math.PI));
    const q = new Quaternion(d.quaternion.x, d.quaternion.y, d.quaternion.z, d.quaternion.w);
    expect(Math.abs(q.dot(turned))).toBeCloseTo(1, 9);
    // lies flat along z; its extension lines now point towards -x
    expect(new Vector3(1, 0, 0).applyQuaternion(q).x).toBeCloseTo(-1, 9);
  });

  it('refuses a second point within 0.1 mm and a first point on the floor without a second', () => {
    editorStore.getState().setToolMode('addDimension');
    clickAt(vertex(0, 0, 0));
    clickAt(vertex(0.00005, 0, 0));
    clickAt(null);
    expect(dims()).toHaveLength(0);
    expect(tool()).toBe('addDimension');
    expect(tools.firstPoint).not.toBeNull();
  });

  it('a change of tool clears the placement', () => {
    editorStore.getState().setToolMode('addDimension');
    clickAt(vertex(0, 0.5, 0));
    tools.rightPress('addDimension');
    editorStore.getState().setToolMode('move');
    expect([tools.firstPoint, tools.rotationStep, tools.previewMesh, tools.previewLabel]).toEqual([null, 0, null, null]);
    expect(scene.children).toHaveLength(0);
  });
});

describe('face dimensions', () => {
  function board(): string {
    const plain = createBoardPlain({ size: { x: 0.4, y: 0.02, z: 0.6 }, position: { x: 0, y: 0.01, z: 0 } });
    objectStore.getState().restoreSnapshot([plain as ObjectPlain], []);
    historyStore.getState().clearHistory();
    const mesh = new Object3D();
    mesh.position.set(0, 0.01, 0);
    meshes.set(plain.id, mesh);
    return plain.id;
  }
  const topFace = (id: string): HoverTarget => ({
    kind: 'face',
    objectId: id,
    point: new Vector3(0.1, 0.02, 0.1),
    normal: new Vector3(0, 1, 0),
    materialIndex: 2,
    isAnnotationHandle: false,
    annotationHandleObject: null,
  });

  it('clicking the top face of a board creates its width and length on the + sides, each its own undo step', () => {
    const id = board();
    editorStore.getState().setToolMode('addDimension');
    target = topFace(id);
    tools.move('addDimension');
    expect(tools.facePreviewMeshes).toHaveLength(2);
    expect(tools.facePreviewMeshes[0].renderOrder).toBe(1000);
    tools.click('addDimension');
    const [width, length] = dims();
    expect([width.size.z, length.size.z].map((v) => +v.toFixed(6))).toEqual([0.4, 0.6]);
    expect(width.position).toEqual({ x: 0, y: 0.02, z: 0.3 });
    expect(length.position).toEqual({ x: 0.2, y: 0.02, z: 0 });
    expect(editorStore.getState().selectedObjectIds).toEqual([width.id, length.id]);
    expect(historyStore.getState().undoStack).toHaveLength(2);
    expect(tools.facePreviewMeshes).toHaveLength(0);
  });

  it('three right clicks on the face give pattern 4', () => {
    const id = board();
    editorStore.getState().setToolMode('addDimension');
    target = topFace(id);
    for (let i = 0; i < 3; i++) tools.rightPress('addDimension');
    expect(tools.facePattern).toBe('pattern4');
    tools.click('addDimension');
    const [width, length] = dims();
    expect(width.position.z).toBeCloseTo(-0.3, 9);
    expect(length.position.x).toBeCloseTo(0.2, 9);
  });

  it('the preview is rebuilt only when the face or pattern changes', () => {
    const id = board();
    editorStore.getState().setToolMode('addDimension');
    target = topFace(id);
    tools.move('addDimension');
    const first = tools.facePreviewMeshes[0];
    tools.move('addDimension');
    expect(tools.facePreviewMeshes[0]).toBe(first);
    tools.rightPress('addDimension');
    expect(tools.facePreviewMeshes[0]).not.toBe(first);
  });
});

describe('ordinate chains', () => {
  it('measure from one origin along one axis; only the first is the origin; levels alternate for close points', () => {
    editorStore.getState().setToolMode('addOrdinateDimension');
    clickAt(vertex(0, 0, 0, 'a'));
    expect(tools.originDot?.parent).toBe(scene);
    clickAt(vertex(0.1, 0.02, 0));
    clickAt(vertex(0.12, 0.02, 0));
    clickAt(vertex(0.3, 0.02, 0));
    // on the axis itself: nothing
    clickAt(vertex(0, 0.05, 0));
    const chain = dims();
    expect(chain.map((d) => +d.size.z.toFixed(6))).toEqual([0.1, 0.12, 0.3]);
    expect(chain.map((d) => d.ordinateIsOrigin)).toEqual([true, false, false]);
    expect(chain.map((d) => d.ordinateTextLevel)).toEqual([0, 1, 0]);
    expect(new Set(chain.map((d) => d.ordinateGroupId)).size).toBe(1);
    expect(chain.every((d) => d.size.x === 0.15)).toBe(true);
    // every dimension starts at the origin and runs along +x, offset up
    for (const d of chain) {
      const q = new Quaternion(d.quaternion.x, d.quaternion.y, d.quaternion.z, d.quaternion.w);
      expect(new Vector3(0, 0, 1).applyQuaternion(q).x).toBeCloseTo(1, 9);
      expect(new Vector3(1, 0, 0).applyQuaternion(q).y).toBeCloseTo(1, 9);
      expect(d.position.x).toBeCloseTo(d.size.z / 2, 9);
    }
    expect(historyStore.getState().undoStack).toHaveLength(3);
    expect(tool()).toBe('addOrdinateDimension');
    // a click on nothing ends the chain
    clickAt(null);
    expect(tool()).toBe('move');
    expect(tools.chain).toBeNull();
    expect(scene.children).toHaveLength(0);
  });

  it('a second click on the origin does nothing; Enter ends the chain', () => {
    editorStore.getState().setToolMode('addOrdinateDimension');
    clickAt(vertex(0, 0, 0));
    clickAt(vertex(0.00002, 0, 0));
    expect(tools.chain).toBeNull();
    expect(dims()).toHaveLength(0);
    expect(tools.key('addOrdinateDimension', new KeyboardEventLike('Enter') as unknown as KeyboardEvent)).toBe(true);
    expect(tool()).toBe('move');
    expect(tools.pendingOrigin).toBeNull();
  });
});

class KeyboardEventLike {
  constructor(readonly key: string) {}
}
