// What the standard editor does to a set: every change goes to the store at once; group and size
// edits are written after a pause, adds, copies and deletes at once.
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import {
  applyGroupDraft,
  freeGroupName,
  gravityForGrams,
  groupKeyOf,
  groupNameProblem,
  newStandardDraft,
  sizesOfGroup,
  type GroupDraft,
  type GroupProblem,
} from './standardEditorModel';
import { standardSaveQueue, type StandardSaveQueue } from './standardSaveQueue';
import { standardSetStore } from './standardSetStore';
import { newUserStandardId, type Standard, type StandardSet, type StandardTargetType } from './standardTypes';
import { validateStandard } from './standardValidation';

export interface StandardEditorContext {
  store: typeof standardSetStore;
  queue: StandardSaveQueue;
}

export const defaultEditorContext: StandardEditorContext = { store: standardSetStore, queue: standardSaveQueue };

const setOf = (ctx: StandardEditorContext, setId: string): StandardSet | undefined =>
  ctx.store.getState().sets.find((s) => s.id === setId);

/**
 * Applies a group's form to all its sizes; returns the form's problem (nothing written then)
 * and the group's key after the change.
 */
export function applyGroupChange(ctx: StandardEditorContext, setId: string, draft: GroupDraft): { problem: GroupProblem; key: string } {
  const set = setOf(ctx, setId);
  if (!set?.editable) return { problem: null, key: draft.key };
  const problem = groupNameProblem(set, draft);
  if (problem) return { problem, key: draft.key };
  const sizes = sizesOfGroup(set, draft.key);
  const store = ctx.store.getState();
  for (const size of applyGroupDraft(sizes, draft)) store.updateStandard(setId, size);
  ctx.queue.schedule(setId);
  return { problem: null, key: groupKeyOf(draft.targetType, draft.name.trim()) };
}

/** Writes a size's working copy when it passes the checks; returns the messages. */
export function applySizeChange(ctx: StandardEditorContext, setId: string, copy: Standard): string[] {
  const set = setOf(ctx, setId);
  if (!set?.editable) return [];
  const messages = validateStandard(
    copy,
    set.standards.map((s) => s.id),
    copy.id,
  );
  if (messages.length > 0) return messages;
  ctx.store.getState().updateStandard(setId, copy);
  ctx.queue.schedule(setId);
  return [];
}

/** Sets the specific gravity of every size of a group from a size's weight in grams. */
export function applyGroupWeight(ctx: StandardEditorContext, setId: string, size: Standard, grams: number): void {
  const set = setOf(ctx, setId);
  if (!set?.editable) return;
  const gravity = gravityForGrams(size.size, grams);
  const store = ctx.store.getState();
  for (const member of sizesOfGroup(set, groupKeyOf(size.targetType, size.name))) {
    const next = { ...member };
    if (gravity === undefined) delete next.specificGravity;
    else next.specificGravity = gravity;
    store.updateStandard(setId, next);
  }
  ctx.queue.schedule(setId);
}

/** Adds a group of a target type; returns its first standard, or null for a read-only set. */
export function addGroup(ctx: StandardEditorContext, setId: string, targetType: StandardTargetType): Standard | null {
  const set = setOf(ctx, setId);
  if (!set?.editable) {
    notify(t('dialog.presetNoAdd'), { severity: 'warning' });
    return null;
  }
  const standard = { ...newStandardDraft(targetType), name: freeGroupName(set, targetType, t('catalog.untitledGroup')) };
  ctx.store.getState().addStandard(setId, standard);
  void ctx.queue.saveNow(setId);
  return standard;
}

/** Adds a size to a group: a copy of its last size, or the type's defaults for an empty group. */
export function addSize(ctx: StandardEditorContext, setId: string, group: { key: string; targetType: StandardTargetType; name: string }): Standard | null {
  const set = setOf(ctx, setId);
  if (!set?.editable) return null;
  const sizes = sizesOfGroup(set, group.key);
  const last = sizes.at(-1);
  const standard: Standard = last
    ? { ...structuredClone(last), id: newUserStandardId(last.category, last.targetType) }
    : { ...newStandardDraft(group.targetType), name: group.name };
  ctx.store.getState().addStandard(setId, standard);
  void ctx.queue.saveNow(setId);
  return standard;
}

/** Copies a size into a new group; returns the copy's id. */
export function duplicateSize(ctx: StandardEditorContext, setId: string, standardId: string): string | undefined {
  const id = ctx.store.getState().duplicateStandard(setId, standardId);
  if (!id) {
    notify(t('dialog.duplicateFailed'), { severity: 'error' });
    return undefined;
  }
  void ctx.queue.saveNow(setId);
  notify(t('dialog.sizeDuplicated'), { severity: 'success' });
  return id;
}

export function deleteSizes(ctx: StandardEditorContext, setId: string, standardIds: readonly string[]): void {
  const store = ctx.store.getState();
  for (const id of standardIds) store.deleteStandard(setId, id);
  void ctx.queue.saveNow(setId);
}
