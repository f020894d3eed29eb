// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Vector3, type Object3D } from 'three';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { substituteMeshBuilder } from '../model/meshBuilders';
import { objectStore } from '../model/objectStore';
import { addPart, freshEngine, type TestEngine } from '../viewport/testEngine';
import { EditorEngine } from '../viewport/EditorEngine';
import './index';
import { linkNoteTools, type NoteToolLink } from './noteToolLink';

let t: TestEngine;
let link: NoteToolLink;
const WIDTH = 800;
const HEIGHT = 600;

beforeEach(() => {
  t = freshEngine();
  editorStore.setState({ pendingCommentPlacement: null, pendingPictureData: null });
  substituteMeshBuilder(null);
  t.engine.mount(t.element);
  const canvas = t.engine.renderer!.domElement;
  canvas.getBoundingClientRect = () => ({ left: 0, top: 0, right: WIDTH, bottom: HEIGHT, width: WIDTH, height: HEIGHT, x: 0, y: 0, toJSON: () => ({}) });
  link = linkNoteTools(t.engine);
  t.engine.renderFrame(0);
});

afterEach(() => {
  link.dispose();
  EditorEngine.resetInstance();
});

/** Where a world point shows on the canvas. */
function screenOf(world: { x: number; y: number; z: number }): { clientX: number; clientY: number } {
  const camera = t.engine.getActiveCamera();
  camera.updateMatrixWorld();
  const p = new Vector3(world.x, world.y, world.z).project(camera);
  return { clientX: ((p.x + 1) / 2) * WIDTH, clientY: ((1 - p.y) / 2) * HEIGHT };
}

function clickAt(world: { x: number; y: number; z: number }): void {
  const at = screenOf(world);
  const canvas = t.engine.renderer!.domElement;
  canvas.dispatchEvent(new MouseEvent('mousemove', { ...at, bubbles: true, buttons: 0 }));
  canvas.dispatchEvent(new MouseEvent('mousedown', { ...at, bubbles: true, button: 0, buttons: 1 }));
  canvas.dispatchEvent(new MouseEvent('mouseup', { ...at, bubbles: true, button: 0, buttons: 0 }));
}

const objectsOf = (type: string) => objectStore.getState().objects.filter((o) => o.type === type);

describe('placing by clicks', () => {
  it('a text board on the floor: placed where clicked, selected, the tool back to move, one undo step', () => {
    editorStore.getState().setToolMode('addTextBoard');
    historyStore.getState().clearHistory();
    clickAt({ x: 0.4, y: 0, z: 0.2 });
    const [board] = objectsOf('textBoard');
    expect(board.position.x).toBeCloseTo(0.4, 3);
    expect(board.position.y).toBe(0);
    expect(board.position.z).toBeCloseTo(0.2, 3);
    expect(editorStore.getState().toolMode).toBe('move');
    expect(editorStore.getState().selectedObjectIds).toEqual([board.id]);
    expect(historyStore.getState().undoStack).toHaveLength(1);
  });

  it('a picture on a board face: fitted to the face at its centre', () => {
    const id = addPart('board', { x: 0, y: 0.009, z: 0 }, { x: 0.6, y: 0.018, z: 0.3 });
    t.engine.renderFrame(16);
    editorStore.getState().beginPicturePlacement({ imageBase64: '', imageMimeType: 'image/png', aspectRatio: 4 / 3, originalFileName: 'Plan.png' });
    clickAt({ x: 0.1, y: 0.018, z: 0.05 });
    const [picture] = objectsOf('picture');
    expect(picture).toBeDefined();
    expect([picture.size.x, picture.size.z]).toEqual([expect.closeTo(0.4, 9), expect.closeTo(0.3, 9)]);
    expect(picture.position.y).toBeCloseTo(0.018, 9);
    expect(editorStore.getState().pendingPictureData).toBeNull();
    expect(editorStore.getState().selectedObjectIds).toEqual([picture.id]);
    void id;
  });

  it('a comment: a click on a part opens the editor at the click with the arrow on the part', () => {
    addPart('board', { x: 0, y: 0.009, z: 0 }, { x: 0.6, y: 0.018, z: 0.3 });
    t.engine.renderFrame(16);
    editorStore.getState().setToolMode('addComment');
    clickAt({ x: 0.05, y: 0.018, z: 0.05 });
    const pending = editorStore.getState().pendingCommentPlacement!;
    expect(pending).not.toBeNull();
    expect(pending.arrowPoint.y).toBeCloseTo(0.018, 6);
    expect(pending.position.x - pending.arrowPoint.x).toBeCloseTo(0.08, 9);
    expect(pending.position.y - pending.arrowPoint.y).toBeCloseTo(0.06, 9);
    expect(pending.editingId).toBeUndefined();
    expect(objectsOf('comment')).toHaveLength(0);
  });

  it('a comment click on empty space opens nothing', () => {
    editorStore.getState().setToolMode('addComment');
    clickAt({ x: 0.5, y: 0, z: 0.5 });
    expect(editorStore.getState().pendingCommentPlacement).toBeNull();
  });
});

describe('comment handles', () => {
  function selectedComment(): { id: string; mesh: Object3D } {
    const id = objectStore.getState().addComment('Pin', {
      position: { x: 0.08, y: 0.56, z: 0 },
      arrowPoint: { x: 0, y: 0.5, z: 0 },
      quaternion: { x: 0, y: 0, z: 0, w: 1 },
    });
    t.engine.selectObject(id);
    t.engine.renderFrame(16);
    return { id, mesh: t.engine.getMesh(id)! };
  }

  it('show while selected in the move tool, and not in off-screen renders that hide them', () => {
    const { mesh } = selectedComment();
    const handles = mesh.userData.commentHandles as Record<string, Object3D>;
    expect(Object.values(handles).map((h) => h.visible)).toEqual([true, true, true]);
    t.engine.applySceneStateForRender(t.engine.getActiveCamera(), { width: 400, height: 300 }, { hideHandles: true, hideSelectionRect: true });
    expect(Object.values(handles).map((h) => h.visible)).toEqual([false, false, false]);
    expect((mesh.userData.commentSelectionRect as Object3D).visible).toBe(false);
  });

  it('a click on the arrow handle, then a move drag: the arrow point moves, the text stays, one undo step', () => {
    const { id } = selectedComment();
    historyStore.getState().clearHistory();
    clickAt({ x: 0, y: 0.5, z: 0 });
    expect(t.engine.drags.activeCommentHandle).toBe('arrow');
    expect(t.engine.drags.computeManipulatorAnchor()!.y).toBeCloseTo(0.5, 9);
    const drags = t.engine.drags;
    drags.beginDrag();
    drags.handleManipulatorMove(new Vector3(0.1, 0.5, 0));
    drags.handleManipulatorMove(new Vector3(0.2, 0.45, 0));
    drags.finishDrag();
    const model = objectStore.getState().objects.find((o) => o.id === id) as unknown as { position: { x: number; y: number }; arrowPoint: { x: number; y: number } };
    expect([model.arrowPoint.x, model.arrowPoint.y]).toEqual([expect.closeTo(0.2, 9), expect.closeTo(0.45, 9)]);
    expect([model.position.x, model.position.y]).toEqual([expect.closeTo(0.08, 9), expect.closeTo(0.56, 9)]);
    expect(historyStore.getState().undoStack).toHaveLength(1);
    t.engine.performUndo();
    const back = objectStore.getState().objects.find((o) => o.id === id) as unknown as { arrowPoint: { x: number } };
    expect(back.arrowPoint.x).toBeCloseTo(0, 9);
  });

  it('with snapping on, the dragged arrow point lands on the corner of a part nearby', () => {
    addPart('board', { x: 0, y: 0.009, z: 0 }, { x: 0.6, y: 0.018, z: 0.3 });
    const { id } = selectedComment();
    clickAt({ x: 0, y: 0.5, z: 0 });
    const drags = t.engine.drags;
    expect(drags.isSnapActive()).toBe(true);
    drags.beginDrag();
    drags.handleManipulatorMove(new Vector3(0.304, 0.021, 0.147));
    drags.finishDrag();
    const model = objectStore.getState().objects.find((o) => o.id === id) as unknown as { arrowPoint: { x: number; y: number; z: number } };
    expect([model.arrowPoint.x, model.arrowPoint.y, model.arrowPoint.z]).toEqual([expect.closeTo(0.3, 9), expect.closeTo(0.018, 9), expect.closeTo(0.15, 9)]);
  });

  it('the middle handle moves both ends', () => {
    const { id } = selectedComment();
    clickAt({ x: 0.04, y: 0.53, z: 0 });
    expect(t.engine.drags.activeCommentHandle).toBe('middle');
    const drags = t.engine.drags;
    drags.beginDrag();
    drags.handleManipulatorMove(new Vector3(0.04, 0.73, 0));
    drags.finishDrag();
    const model = objectStore.getState().objects.find((o) => o.id === id) as unknown as { position: { y: number }; arrowPoint: { y: number } };
    expect([model.arrowPoint.y, model.position.y]).toEqual([expect.closeTo(0.7, 9), expect.closeTo(0.76, 9)]);
  });
});

describe('part-name labels through the engine', () => {
  it('follow meshes in and out and a renamed part', () => {
    editorStore.getState().setPartsLabelDisplayMode('name');
    const id = addPart('board', { x: 0, y: 0.009, z: 0 });
    objectStore.getState().commitObjectEdit(id, { partName: 'Side' });
    expect(link.labels.labelOf(id)!.textContent).toBe('Side');
    objectStore.getState().commitObjectEdit(id, { partName: '<i>Top</i>' });
    expect(link.labels.labelOf(id)!.textContent).toBe('<i>Top</i>');
    objectStore.getState().removeObject(id);
    expect(link.labels.labelOf(id)).toBeNull();
    editorStore.getState().setPartsLabelDisplayMode('none');
  });
});
