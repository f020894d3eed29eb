// Saving the document: the unsaved-changes question, Save and Save As.
import { confirmSaveDialog } from '../foundation/confirmDialog';
import { i18n, t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { layerStore } from '../model/layerStore';
import { objectStore } from '../model/objectStore';
import type { LayerRecord } from '../model/types';
import { isDesktopHost } from '../platform/desktopHost';
import { downloadInBrowser } from '../platform/dialog';
import { dialogVisibilityStore } from './dialogVisibilityStore';
import { showSaveProjectDialog, writeProjectFile } from './fileDialogs';
import { fileStem, sanitizeFileName } from './fileNames';
import { checkOverlap } from './overlapCheck';
import { serializeProjectWithThumbnail, type PlainSource } from './projectFile';
import { PROJECT_FILE_EXTENSION } from './projectTypes';
import { recentFilesStore } from './recentFilesStore';

/**
 * "saved": written to a file; "offered": outside the host the text was offered as a download,
 * which may never reach a disk, so the document stays marked as changed.
 */
export type SaveResult = 'saved' | 'offered' | 'cancelled' | 'failed';
export type SaveReason = 'close' | 'new' | 'open';

const SAVE_MESSAGES: Record<SaveReason, string> = {
  close: 'confirm.saveMessageClose',
  new: 'confirm.saveMessageNew',
  open: 'confirm.saveMessageOpen',
};

const NOTICE_MS = 1500;
const UNTITLED_FILE_NAME = 'untitled';
const ROOT_LAYER_ID = 0;

/** Asks about unsaved changes; true when the caller may go on (saved or discarded). */
export async function confirmSaveIfDirty(reason: SaveReason): Promise<boolean> {
  objectStore.getState().commitPendingSnapshot();
  if (!editorStore.getState().isDirty) return true;
  const choice = await confirmSaveDialog({ title: t('confirm.saveTitle'), message: t(SAVE_MESSAGES[reason]) });
  if (choice === 'cancel') return false;
  if (choice === 'discard') return true;
  return (await saveProject(false)) === 'saved';
}

/** Save (to the bound file, else asking) or Save As (always asking). */
export async function saveProject(saveAs: boolean): Promise<SaveResult> {
  try {
    const objects = objectStore.getState();
    objects.commitPendingSnapshot();
    if (settingsStore.getState().overlapCheckOnSave) {
      await checkOverlap({ silentWhenNone: true });
      // the check's own changes are their own undo step, before the write
      objects.commitPendingSnapshot();
    }
    const path = await writeProjectToDisk(objectStore.getState().objects, undefined, saveAs);
    if (path === null) {
      if (isDesktopHost()) return 'cancelled';
      notify(t('notify.downloadOffered'), { severity: 'info', duration: 3000 });
      return 'offered';
    }
    editorStore.getState().setDirty(false);
    notify(t('notify.saved'), { severity: 'success', duration: NOTICE_MS });
    return 'saved';
  } catch (error) {
    console.error('saveProject failed', error);
    notify(t('notify.saveFailedSimple'), { severity: 'error', duration: 0 });
    return 'failed';
  }
}

const rootFolder = (): LayerRecord | undefined => layerStore.getState().layers.find((layer) => layer.id === ROOT_LAYER_ID);

/** The root folder still has no name of its own: empty, or the untitled text of a language. */
function rootIsUntitled(): boolean {
  const name = rootFolder()?.name ?? '';
  if (name === '') return true;
  return ['en', 'ja'].some((lng) => name === i18n.t('common.untitled', { lng }));
}

/** Runs `work` while the root folder reads `name`, leaving the folders as they were after. */
function withRootNamed<T>(name: string, work: () => T): T {
  const before = layerStore.getState().layers;
  layerStore.setState({ layers: before.map((layer) => (layer.id === ROOT_LAYER_ID ? { ...layer, name } : layer)) });
  try {
    return work();
  } finally {
    layerStore.setState({ layers: before });
  }
}

/**
 * Writes the document. Inside the host: to the bound file unless `saveAs`, else to the file the
 * user picks (null when cancelled); an untitled root folder takes the file's stem, in the file
 * written and, once the write succeeded, in the document (its own undo step). Outside the host
 * the text is offered as a download and the result is null.
 */
export async function writeProjectToDisk(models: readonly PlainSource[], fileName: string | undefined, saveAs: boolean): Promise<string | null> {
  const name = sanitizeFileName(fileName ?? rootFolder()?.name ?? '', UNTITLED_FILE_NAME);
  if (!isDesktopHost()) {
    const { json } = serializeProjectWithThumbnail(models);
    downloadInBrowser(`${name}${PROJECT_FILE_EXTENSION}`, json, 'application/json');
    return null;
  }
  const bound = dialogVisibilityStore.getState().lastSavedPath;
  const path = bound !== null && !saveAs ? bound : await showSaveProjectDialog(name);
  if (!path) return null;
  const stem = fileStem(path, '');
  const renameRoot = stem !== '' && rootIsUntitled();
  const { json, thumbnail } = renameRoot ? withRootNamed(stem, () => serializeProjectWithThumbnail(models)) : serializeProjectWithThumbnail(models);
  await writeProjectFile(path, json);
  if (renameRoot && rootIsUntitled()) layerStore.getState().updateLayer(ROOT_LAYER_ID, { name: stem });
  dialogVisibilityStore.getState().setLastSavedPath(path);
  recentFilesStore.getState().addRecentFile(path, undefined, thumbnail || undefined);
  return path;
}
