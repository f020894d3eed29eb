import { beforeEach, describe, expect, it } from 'vitest';
import { Quaternion, Vector3 } from 'three';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { applyUndo, objectStore } from '../model/objectStore';
import { createBoardPlain, createCommentPlain, createPicturePlain, createProtractorPlain } from '../model/records';
import { freshDocument } from '../model/testScene';
import type { ObjectPlain } from '../model/types';
import { applyBalloonIncrement, type MultiResizeTarget } from './balloonIncrements';
import { storeBalloonEditHost } from './balloonEditHost';

let targets: MultiResizeTarget[];
let afterEdits: number;

function load(...plains: ObjectPlain[]): void {
  objectStore.getState().restoreSnapshot(plains, []);
  editorStore.getState().selectObjects(plains.map((p) => p.id));
  editorStore.setState({ primarySelectionId: plains[0].id });
  historyStore.getState().clearHistory();
}

const host = () =>
  storeBalloonEditHost({
    moveSpace: () => new Quaternion(),
    rotationSpace: () => new Quaternion(),
    anchor: () => new Vector3(),
    resizeTargets: () => targets,
    afterEdit: () => afterEdits++,
  });
const plain = (id: string) => objectStore.getState().objects.find((m) => m.id === id)!.toPlain();

beforeEach(() => {
  freshDocument();
  targets = [];
  afterEdits = 0;
});

describe('typed increments in the document', () => {
  it('"+10" on xPlus of a 600 mm board: 610 mm, the xMinus face kept, one undo step', () => {
    const board = createBoardPlain({ size: { x: 0.6, y: 0.018, z: 0.3 }, position: { x: 1, y: 0.5, z: 0 } });
    load(board);
    applyBalloonIncrement(host(), { kind: 'resize', resizeDir: 'xPlus' }, 10);
    expect(plain(board.id).size.x).toBeCloseTo(0.61, 9);
    expect(plain(board.id).position.x - 0.305).toBeCloseTo(0.7, 9);
    expect(historyStore.getState().undoStack).toHaveLength(1);
    expect(afterEdits).toBe(1);
    applyUndo();
    expect(plain(board.id).size.x).toBeCloseTo(0.6, 9);
  });

  it('grows only the drag targets: a comment in the selection keeps its size', () => {
    const a = createBoardPlain({ size: { x: 0.6, y: 0.018, z: 0.3 } });
    const b = createBoardPlain({ size: { x: 0.6, y: 0.018, z: 0.3 }, position: { x: 0, y: 1, z: 0 } });
    const note = createCommentPlain('note', { x: 0, y: 2, z: 0 });
    load(a, b, note);
    targets = [{ id: b.id, axis: 'x', posSign: 1 }];
    applyBalloonIncrement(host(), { kind: 'resize', resizeDir: 'xPlus' }, 100);
    expect(plain(b.id).size.x).toBeCloseTo(0.7, 9);
    expect(plain(note.id).size).toEqual(note.size);
    expect(historyStore.getState().undoStack).toHaveLength(1);
  });

  it('keeps the ratio of a picture whose ratio is fixed', () => {
    const picture = createPicturePlain('', 'image/png', 2, { size: { x: 0.4, y: 0, z: 0.2 }, aspectRatioFixed: true });
    load(picture);
    applyBalloonIncrement(host(), { kind: 'resize', resizeDir: 'xPlus' }, 400);
    expect(plain(picture.id).size.x).toBeCloseTo(0.8, 9);
    expect(plain(picture.id).size.z).toBeCloseTo(0.4, 9);
  });

  it('sets a protractor angle within 1..359 as one undo step', () => {
    const protractor = createProtractorPlain({ angle: 350 } as never);
    load(protractor);
    applyBalloonIncrement(host(), { kind: 'protractor-angle' }, 30);
    expect((plain(protractor.id) as { angle: number }).angle).toBe(359);
    expect(historyStore.getState().undoStack).toHaveLength(1);
  });
});
