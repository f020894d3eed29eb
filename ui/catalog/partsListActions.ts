// What the parts list does: add the previewed part with its drop onto the floor, and delete a
// user part (never the objects already made from it).
import { confirmDialog } from '../foundation/confirmDialog';
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { editorStore } from '../model/editorStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore } from '../model/objectStore';
import { EditorEngine } from '../viewport/EditorEngine';
import { PreviewSpace } from '../viewport/previewSpace';
import { deleteUserPart } from './userPartsPersistence';
import { userPartsStore } from './userPartsStore';

/**
 * Drops the previewed part onto the floor at the view's target and adds it, selected; the left
 * panel goes back to how it was before the standard tab. Returns the new ids, or null when
 * nothing was previewed or the part could not be added.
 */
export async function addPreviewedPolygon(): Promise<string[] | null> {
  const preview = PreviewSpace.getInstance();
  const prepared = preview.prepareAcceptAddPolygon();
  if (!prepared) return null;
  const engine = EditorEngine.getInstance();
  const drop = prepared.currentY - prepared.floorY;
  if (drop > 0) await engine.playDropEffectForMesh(prepared.mesh, drop, prepared.subMeshes);
  const target = engine.getCameraTarget();
  const ids = objectStore.getState().addPolygon(prepared.modelName, { x: target.x, y: Number.isFinite(prepared.floorY) ? prepared.floorY : target.y, z: target.z });
  preview.clearStandard();
  if (ids && ids.length > 0) editorStore.getState().selectObjects(ids);
  leftPanelStore.getState().restoreFromPreStandard();
  return ids;
}

/** Asks, then deletes the part's file and its entry; true when it was deleted. */
export async function deleteUserPartAsked(id: string): Promise<boolean> {
  const part = userPartsStore.getState().getPart(id);
  if (!part) return false;
  const name = part.label || part.sourceFileName;
  const yes = await confirmDialog({
    title: t('dialog.partsDeleteTitle'),
    message: t('dialog.partsDeleteConfirmTpl', { name }),
    confirmLabel: t('paint.delete'),
  });
  if (!yes) return false;
  try {
    await deleteUserPart(id);
  } catch (error) {
    console.error('[PartsListView] deleteUserPart failed:', error);
    notify(t('dialog.partsDeleteFailed'), { severity: 'warning', duration: 6000 });
  }
  userPartsStore.getState().removePart(id);
  notify(t('dialog.partsDeletedTpl', { name }), { severity: 'success' });
  return true;
}
