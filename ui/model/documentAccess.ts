// What the arranging and clipboard actions need of the document. The object
// store hands itself over in this form when it runs one of them, so those
// modules never import the store (and the store imports them freely).
import { nextDisplayId } from './displayIds';
import { editorStore } from './editorStore';
import { modelFromPlain, type AnyModel } from './models';
import type { ObjectPlain, PlainPatch } from './types';

export const ANIM_STEP_MS = 300;
export const ANIM_PAUSE_MS = 150;

export interface DocumentAccess {
  objects(): readonly AnyModel[];
  /** Replaces the object list (the engine follows it). */
  setObjects(objects: AnyModel[]): void;
  updateObject(id: string, patch: PlainPatch): boolean;
  removeObjectsByIdsNoHistory(ids: readonly string[]): boolean;
  saveSnapshot(): void;
  commitPendingSnapshot(): boolean;
}

/** The model of a record, with the next display number when it has none. */
export function instantiateModel(plain: ObjectPlain): AnyModel | null {
  const numbered = plain.displayId === undefined ? ({ ...plain, displayId: nextDisplayId() } as ObjectPlain) : plain;
  return modelFromPlain(numbered);
}

/** The records of the selected objects among `objects`, in selection order, primary first. */
export function selectedPlainsOf(objects: readonly AnyModel[], filter?: (model: AnyModel) => boolean): ObjectPlain[] {
  const { selectedObjectIds, primarySelectionId } = editorStore.getState();
  const byId = new Map(objects.map((m) => [m.id, m]));
  const ids = [...selectedObjectIds];
  const at = primarySelectionId === null ? -1 : ids.indexOf(primarySelectionId);
  if (at > 0) {
    ids.splice(at, 1);
    ids.unshift(primarySelectionId as string);
  }
  const out: ObjectPlain[] = [];
  for (const id of ids) {
    const model = byId.get(id);
    if (model && (!filter || filter(model))) out.push(model.toPlain());
  }
  return out;
}

/** The selected models among `objects`, in selection order. */
export function selectedModelsOf(objects: readonly AnyModel[]): AnyModel[] {
  const byId = new Map(objects.map((m) => [m.id, m]));
  return editorStore
    .getState()
    .selectedObjectIds.map((id) => byId.get(id))
    .filter((m): m is AnyModel => m !== undefined);
}
