// Opening a project: through the open dialog (or the browser's file input), from a recent-file
// entry, a sample or a backup.
import { confirmDialog } from '../foundation/confirmDialog';
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { editorStore } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import { isDesktopHost } from '../platform/desktopHost';
import { pickFilesInBrowser } from '../platform/dialog';
import { exists } from '../platform/fs';
import { openProjectDialog, readProjectFileAtPath, type OpenedFile } from './fileDialogs';
import { applyLoadedProject, type OpenedProject } from './projectApply';
import { parseProjectText } from './projectParse';
import { confirmSaveIfDirty } from './projectSave';
import { recentFilesStore } from './recentFilesStore';

const NOTICE_MS = 1500;
const BROWSER_PROJECT_EXTENSIONS = ['tarvo4', 'tarvo', 'json'];

async function readOpened(file: OpenedFile, options: { bind: boolean; addToRecent: boolean }): Promise<OpenedProject> {
  const loaded = await parseProjectText(file.text, file.fileName);
  return { ...loaded, openedFrom: { path: file.path, fileName: file.fileName, thumbnail: loaded.project.thumbnail, ...options } };
}

/**
 * Lets the user pick a project and reads it; null when nothing was picked. The document is
 * bound to the file (a .tarvo4 one) and the file enters the recent files once the project is
 * applied. Outside the host the file comes through a file input and binds nothing.
 */
export async function openProject(): Promise<OpenedProject | null> {
  if (isDesktopHost()) {
    const file = await openProjectDialog();
    return file ? readOpened(file, { bind: true, addToRecent: true }) : null;
  }
  // Chromium shows no file chooser asked for while the key that asked (Ctrl+O) is still being
  // handled; after one turn of the event loop the key's user activation still holds.
  await new Promise((resolve) => setTimeout(resolve, 0));
  const files = await pickFilesInBrowser({ filters: [{ name: t('dialog.fileFilterProject'), extensions: BROWSER_PROJECT_EXTENSIONS }] });
  const file = files?.[0];
  if (!file) return null;
  const loaded = await parseProjectText(await file.text(), file.name);
  return { ...loaded, openedFrom: { path: null, fileName: file.name, bind: false, addToRecent: false } };
}

/** Only a file known to be missing counts as gone; when that cannot be told, it is kept. */
async function isGone(path: string): Promise<boolean> {
  try {
    return !(await exists(path));
  } catch {
    return false;
  }
}

export interface LoadOptions {
  addToRecent?: boolean;
  bindAsLastSaved?: boolean;
}

/**
 * Reads the project at `path` (inside the host; null outside). A file that is gone gives null
 * and leaves the recent files; a file that is there but cannot be read fails and stays listed.
 */
export async function loadProjectFromPath(path: string, options: LoadOptions = {}): Promise<OpenedProject | null> {
  if (!isDesktopHost()) return null;
  const { addToRecent = true, bindAsLastSaved = true } = options;
  let file: OpenedFile | null = null;
  let readError: unknown = null;
  try {
    file = await readProjectFileAtPath(path);
  } catch (error) {
    readError = error;
  }
  if (!file) {
    if (!(await isGone(path))) throw readError instanceof Error ? readError : new Error(`cannot read ${path}`, { cause: readError });
    recentFilesStore.getState().removeRecentFile(path);
    return null;
  }
  return readOpened(file, { bind: bindAsLastSaved, addToRecent });
}

/** Unsaved changes are given up only when the user agrees. */
async function mayDiscardChanges(): Promise<boolean> {
  objectStore.getState().commitPendingSnapshot();
  if (!editorStore.getState().isDirty) return true;
  return confirmDialog({
    title: t('dialog.fileOpenProjectTitle'),
    message: t('notify.unsavedConfirmMsg'),
    confirmLabel: t('notify.unsavedConfirmAction'),
  });
}

function openFailed(log: string, error: unknown): void {
  console.error(log, error);
  notify(t('notify.openFailedSimple'), { severity: 'error', duration: 0 });
}

/** Opens the file at `path` in place of the document; true when it was opened. */
async function openFromPath(path: string, options: LoadOptions, log: string): Promise<boolean> {
  try {
    if (!(await mayDiscardChanges())) return false;
    const loaded = await loadProjectFromPath(path, options);
    if (!loaded) {
      notify(t('notify.fileNotFound'), { severity: 'warning' });
      return false;
    }
    applyLoadedProject(loaded);
    notify(t('notify.opened'), { severity: 'success', duration: NOTICE_MS });
    return true;
  } catch (error) {
    openFailed(log, error);
    return false;
  }
}

/** A recent file: it becomes the save target and moves to the top of the list. */
export function openProjectFromPath(path: string): Promise<boolean> {
  return openFromPath(path, {}, 'openProjectFromPath failed');
}

/** A sample or a community post: never a recent file nor the save target. */
export function handleOpenSample(path: string): Promise<boolean> {
  return openFromPath(path, { addToRecent: false, bindAsLastSaved: false }, 'handleOpenSample failed');
}

/**
 * A backup: like a sample, and the recovered document counts as changed, so closing right after
 * the recovery still asks to save it.
 */
export async function handleOpenBackup(path: string): Promise<boolean> {
  const opened = await openFromPath(path, { addToRecent: false, bindAsLastSaved: false }, 'handleOpenBackup failed');
  if (opened) editorStore.getState().setDirty(true);
  return opened;
}

/** The Open menu action: asks about unsaved changes, then opens the picked project. */
export async function openFromMenu(): Promise<void> {
  try {
    if (!(await confirmSaveIfDirty('open'))) return;
    const loaded = await openProject();
    if (!loaded) return;
    applyLoadedProject(loaded);
    notify(t('notify.opened'), { severity: 'success', duration: NOTICE_MS });
  } catch (error) {
    openFailed('openProject failed', error);
  }
}
