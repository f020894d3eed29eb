// Writes what the edge, rim and end-cut tools report into the parts' records. A live
// edit (a cone drag, a wheel series) only updates the records; its undo step is taken
// by whoever started it. A finished edit (typed value, mode button) is one undo step.
import type { ObjectEdit } from '../model/objectStore';
import type { EdgeCut, EdgeCutMode, ObjectPlain, PlainPatch, SlantCut } from '../model/types';
import { clampRimCut, mergeEdgeCuts, mergeRimCut } from './edgeCutRules';
import { mergeSlantCut, type SlantCutChange } from './slantCutRules';

/** What the edits need of the object store (`objectStore.getState()` fits). */
export interface CutEditStore {
  objects: readonly { id: string; toPlain(): ObjectPlain }[];
  updateObject(id: string, patch: PlainPatch): boolean;
  commitObjectEdits(edits: readonly ObjectEdit[]): boolean;
}

export type CutEditKind = 'live' | 'commit';

export interface EdgeCutChange {
  /** The primary edge and the values every selected edge takes. */
  edgeIndex: number;
  faceADist: number;
  faceBDist: number;
  mode: EdgeCutMode;
  /** The part's selected edges, already scaled against its size. */
  edges: EdgeCut[];
  /** Edges of other boxes picked with Shift, each list scaled against its own part. */
  remoteEdges: { objectId: string; edges: EdgeCut[] }[];
}

export interface RoundEdgeCutChange {
  edgeIndex: number;
  faceADist: number;
  faceBDist: number;
  mode: EdgeCutMode;
}

function plainOf(store: CutEditStore, id: string): ObjectPlain | null {
  return store.objects.find((m) => m.id === id)?.toPlain() ?? null;
}

function write(store: CutEditStore, edits: ObjectEdit[], kind: CutEditKind): boolean {
  if (edits.length === 0) return false;
  if (kind === 'commit') return store.commitObjectEdits(edits);
  let changed = false;
  for (const e of edits) changed = store.updateObject(e.id, e.patch) || changed;
  return changed;
}

const edgeCutsOf = (p: ObjectPlain) => (p as { edgeCuts?: EdgeCut[] }).edgeCuts;
const roundEdgeCutsOf = (p: ObjectPlain) => (p as { roundEdgeCuts?: EdgeCut[] }).roundEdgeCuts;
const slantCutsOf = (p: ObjectPlain) => (p as { slantCuts?: SlantCut[] }).slantCuts;

/** The box edge tool's change on the primary part and on every remote part, as one edit. */
export function applyEdgeCutChange(store: CutEditStore, primaryId: string, change: EdgeCutChange, kind: CutEditKind): boolean {
  const edits: ObjectEdit[] = [];
  const lists = [{ objectId: primaryId, edges: change.edges }, ...change.remoteEdges];
  for (const { objectId, edges } of lists) {
    const plain = plainOf(store, objectId);
    if (!plain || edges.length === 0) continue;
    edits.push({ id: objectId, patch: { edgeCuts: mergeEdgeCuts(edgeCutsOf(plain), edges) } as PlainPatch });
  }
  return write(store, edits, kind);
}

/** A rim cut, kept within the rim limits of the part's size and its other rim. */
export function applyRoundEdgeCutChange(store: CutEditStore, id: string, change: RoundEdgeCutChange, kind: CutEditKind): boolean {
  const plain = plainOf(store, id);
  if (!plain || (change.edgeIndex !== 0 && change.edgeIndex !== 1)) return false;
  const existing = roundEdgeCutsOf(plain);
  const other = existing?.find((c) => c.edgeIndex === 1 - change.edgeIndex)?.faceBDist ?? 0;
  const cut = clampRimCut({ ...change }, plain.size.x / 2, plain.size.z, other);
  const patch = { roundEdgeCuts: mergeRimCut(existing, change.edgeIndex, cut) } as PlainPatch;
  return write(store, [{ id, patch }], kind);
}

/** One end's cut replaced (or removed at angle 0). */
export function applySlantCutChange(store: CutEditStore, id: string, change: SlantCutChange, kind: CutEditKind): boolean {
  const plain = plainOf(store, id);
  if (!plain) return false;
  const patch = { slantCuts: mergeSlantCut(slantCutsOf(plain), change) } as PlainPatch;
  return write(store, [{ id, patch }], kind);
}
