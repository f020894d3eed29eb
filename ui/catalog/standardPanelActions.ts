// What the standard panel does to the scene: add the chosen standard with its drop onto the floor,
// and replace the selected stock parts by it.
import { t } from '../foundation/i18n';
import { editorStore, selectPrimaryId } from '../model/editorStore';
import { leftPanelStore } from '../model/leftPanelStore';
import type { AnyModel } from '../model/models';
import { objectStore } from '../model/objectStore';
import type { StandardLike } from '../model/types';
import { EditorEngine } from '../viewport/EditorEngine';
import { PreviewSpace, standardFloorOffset, type ReplaceTargetObject } from '../viewport/previewSpace';

export const REPLACEABLE_OBJECT_TYPES: ReadonlySet<string> = new Set([
  'lumber',
  'board',
  'cylinder',
  'roundBoard',
  'tube',
  'waveBoard',
  'wireMesh',
  'steelProfile',
  'boolean',
]);

/** The selected parts a standard may replace: the primary one first, the others in document order. */
export function replaceableObjects(objects: readonly AnyModel[], selectedIds: readonly string[], primaryId: string | null): AnyModel[] {
  const selected = new Set(selectedIds);
  const found = objects.filter((o) => selected.has(o.id) && REPLACEABLE_OBJECT_TYPES.has(o.type));
  const primary = found.findIndex((o) => o.id === primaryId);
  if (primary > 0) found.unshift(...found.splice(primary, 1));
  return found;
}

/** The replaceable parts of the current selection. */
export function currentReplaceableObjects(): AnyModel[] {
  const editor = editorStore.getState();
  return replaceableObjects(objectStore.getState().objects, editor.selectedObjectIds, selectPrimaryId(editor));
}

/** The parts as the placement preview takes them, with their meshes (hidden while previewed). */
export function replaceTargetsOf(objects: readonly AnyModel[]): ReplaceTargetObject[] {
  const engine = EditorEngine.getInstance();
  return objects.map((o) => ({ id: o.id, type: o.type, position: o.position, quaternion: o.quaternion, size: o.size, mesh: engine.getMesh(o.id) }));
}

/**
 * Drops the previewed standard onto the floor at the view's target and adds it there, selected
 * alone; the left panel goes back to how it was before the standard tab. `standard` is what is
 * added (with the user's printable-part values), and it rests at its own floor height. Returns the
 * new id, or null when the store made nothing. Throws what the store or the animation throws.
 */
export async function addStandardToScene(standard: StandardLike, setId: string): Promise<string | null> {
  const preview = PreviewSpace.getInstance();
  // a double-click (or the prompt's Add) comes before the preview has followed the choice
  if (preview.mode !== 'add' || preview.currentStandard !== standard) preview.setStandard(standard, setId);
  const engine = EditorEngine.getInstance();
  const prepared = preview.prepareAcceptAdd();
  if (prepared) {
    const drop = prepared.currentY - prepared.floorY;
    if (drop > 0) await engine.playDropEffectForMesh(prepared.mesh, drop);
  }
  const target = engine.getCameraTarget();
  const id = objectStore.getState().addFromStandard(standard, setId, { x: target.x, y: standardFloorOffset(standard), z: target.z });
  preview.clearStandard();
  if (id) editorStore.getState().selectObject(id);
  leftPanelStore.getState().restoreFromPreStandard();
  return id;
}

/**
 * Replaces the previewed parts by their standard, or, when nothing was previewed, the given
 * parts by `standard`; then the left panel goes back to how it was before the standard tab.
 */
export function replaceByStandard(targetIds: readonly string[], standard: StandardLike, setId: string): void {
  const accepted = PreviewSpace.getInstance().acceptReplace();
  const store = objectStore.getState();
  if (accepted.length > 0) for (const entry of accepted) store.replaceWithStandard(entry.id, entry.standard, entry.setId);
  else for (const id of targetIds) store.replaceWithStandard(id, standard, setId);
  leftPanelStore.getState().restoreFromPreStandard();
}

export interface ReplaceButtonState {
  label: string;
  tooltip: string;
  enabled: boolean;
}

/** The apply button of replace mode: its label with the count, its tooltip and whether it acts. */
export function replaceButtonState(standard: StandardLike | null, primaryId: string | null, targets: readonly AnyModel[], busy: boolean): ReplaceButtonState {
  const count = targets.length;
  const label = t('catalog.replaceSelection') + (count > 1 ? `（${count}）` : '');
  let tooltip: string;
  if (!standard) tooltip = t('catalog.replaceTipNoStandard');
  else if (!primaryId) tooltip = t('catalog.replaceTipNoSelection');
  else if (count === 0) tooltip = t('catalog.replaceTipNoTargets');
  else if (count === 1) {
    const from = targets[0];
    const key = from.type === standard.targetType ? 'catalog.replaceTipSingleTpl' : 'catalog.replaceTipSingleConvertTpl';
    tooltip = t(key, { from: from.name, to: standard.name });
  } else tooltip = t('catalog.replaceTipMultiTpl', { count, to: standard.name });
  return { label, tooltip, enabled: standard !== null && count > 0 && !busy };
}
