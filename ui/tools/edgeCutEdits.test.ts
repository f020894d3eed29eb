import { beforeEach, describe, expect, it } from 'vitest';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { applyUndo, objectStore } from '../model/objectStore';
import { createBoardPlain, createCylinderPlain, createTubePlain } from '../model/records';
import { freshDocument } from '../model/testScene';
import type { EdgeCut, ObjectPlain, SlantCut } from '../model/types';
import { applyEdgeCutChange, applyRoundEdgeCutChange, applySlantCutChange, type CutEditKind } from './edgeCutEdits';

const store = () => objectStore.getState();
const undoSteps = () => historyStore.getState().undoStack.length;
const plainOf = (id: string) => store().objects.find((m) => m.id === id)!.toPlain() as ObjectPlain & {
  edgeCuts?: EdgeCut[]; roundEdgeCuts?: EdgeCut[]; slantCuts?: SlantCut[];
};

function load(...plains: ObjectPlain[]): string[] {
  store().restoreSnapshot(plains, []);
  historyStore.getState().clearHistory();
  editorStore.getState().setDirty(false);
  return plains.map((p) => p.id);
}

beforeEach(() => {
  freshDocument();
});

const cut = (edgeIndex: number, a: number, b = a): EdgeCut => ({ edgeIndex, mode: 'round', faceADist: a, faceBDist: b });

describe('writing tool changes into the records', () => {
  it('one committed edge change on a part and a remote part is one undo step', () => {
    const [a, b] = load(createBoardPlain({ edgeCuts: [cut(3, 0.002)] }), createBoardPlain());
    const ok = applyEdgeCutChange(store(), a, {
      edgeIndex: 0, faceADist: 0.005, faceBDist: 0.005, mode: 'round',
      edges: [cut(0, 0.005), cut(3, 0)],
      remoteEdges: [{ objectId: b, edges: [cut(8, 0.005)] }],
    }, 'commit');
    expect(ok).toBe(true);
    expect(undoSteps()).toBe(1);
    expect(plainOf(a).edgeCuts).toEqual([cut(0, 0.005)]);
    expect(plainOf(b).edgeCuts).toEqual([cut(8, 0.005)]);
    applyUndo();
    expect(plainOf(a).edgeCuts).toEqual([cut(3, 0.002)]);
    expect(plainOf(b).edgeCuts ?? []).toEqual([]);
  });

  it('live edits take no undo step; the drag\'s own snapshot makes one', () => {
    const [a] = load(createBoardPlain());
    store().saveSnapshot();
    for (const v of [0.001, 0.002, 0.003]) {
      applyEdgeCutChange(store(), a, { edgeIndex: 0, faceADist: v, faceBDist: v, mode: 'round', edges: [cut(0, v)], remoteEdges: [] }, 'live');
    }
    expect(undoSteps()).toBe(0);
    store().commitPendingSnapshot();
    expect(undoSteps()).toBe(1);
    expect(plainOf(a).edgeCuts).toEqual([cut(0, 0.003)]);
  });

  it.each([
    ['commit', 1], ['live', 0],
  ] as [CutEditKind, number][])('a rim change (%s) is clamped to the rim limits and gives %i steps', (kind, steps) => {
    const [c] = load(createCylinderPlain({ size: { x: 0.1, y: 0.1, z: 0.3 }, roundEdgeCuts: [cut(1, 0.01, 0.25)] }));
    applyRoundEdgeCutChange(store(), c, { edgeIndex: 0, mode: 'round', faceADist: 0.2, faceBDist: 0.2 }, kind);
    expect(undoSteps()).toBe(steps);
    const rims = plainOf(c).roundEdgeCuts!;
    expect(rims.find((r) => r.edgeIndex === 0)).toMatchObject({ faceADist: 0.05 });
    expect(rims.find((r) => r.edgeIndex === 0)!.faceBDist).toBeCloseTo(0.05, 12);
    applyRoundEdgeCutChange(store(), c, { edgeIndex: 1, mode: 'round', faceADist: 0, faceBDist: 0 }, kind);
    expect(plainOf(c).roundEdgeCuts!.map((r) => r.edgeIndex)).toEqual([0]);
  });

  it('an end change replaces the end\'s cut and 0 removes it, one step each', () => {
    const [t] = load(createTubePlain({ slantCuts: [{ end: 0, axis: 'xz', angleDeg: 10 }] }));
    applySlantCutChange(store(), t, { end: 0, axis: 'y', angleDeg: 30 }, 'commit');
    expect(plainOf(t).slantCuts).toEqual([{ end: 0, axis: 'y', angleDeg: 30 }]);
    applySlantCutChange(store(), t, { end: 0, axis: 'y', angleDeg: 0 }, 'commit');
    expect(plainOf(t).slantCuts ?? []).toEqual([]);
    expect(undoSteps()).toBe(2);
  });

  it('an unknown object changes nothing', () => {
    load(createBoardPlain());
    expect(applySlantCutChange(store(), 'nope', { end: 0, axis: 'y', angleDeg: 30 }, 'commit')).toBe(false);
    expect(undoSteps()).toBe(0);
  });
});
