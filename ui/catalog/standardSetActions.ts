// What the set dialogs do: create, rename, delete, import and export a user's standard set. The
// store changes first and the file is written after; a failed write keeps the change for this
// run and warns that it may be lost at the next start.
import { notify } from '../foundation/notify';
import { t } from '../foundation/i18n';
import { exportStandardSetDialog, importStandardSetDialog } from '../project/fileDialogs';
import { deleteUserSetFile, saveUserSet } from './standardPersistence';
import type { StandardRegionGuess } from './standardRegion';
import { decodeStandardSetFileBytes } from './standardSetBytes';
import { detectStandardSetRegion, importStandardSetFromText, serializeStandardSet } from './standardSetFile';
import { standardSetStore } from './standardSetStore';
import {
  STANDARD_SET_SCHEMA_VERSION,
  isPrinterPartsSetId,
  newUserStandardSetId,
  type StandardRegion,
  type StandardSet,
} from './standardTypes';

const LONG_TOAST = 6000;

/** The file dialogs the set manager uses (the host's, or a test's). */
export interface StandardSetFileDialogs {
  /** The picked file's decoded text, or null when cancelled. */
  importStandardSetDialog(): Promise<{ text: string; fileName: string; path: string } | null>;
  /** The saved path, or null when cancelled. */
  exportStandardSetDialog(text: string, name: string): Promise<string | null>;
}

/** The host's file dialogs; a picked set file is decoded as a set file (legacy files are packed UTF-16). */
export const HOST_STANDARD_SET_DIALOGS: StandardSetFileDialogs = {
  importStandardSetDialog: () => importStandardSetDialog((bytes) => decodeStandardSetFileBytes(bytes)),
  exportStandardSetDialog,
};

function reasonOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** The sets of one region, in store order. */
export function setsOfRegion(sets: readonly StandardSet[], region: string): StandardSet[] {
  return sets.filter((s) => s.region === region);
}

/** The sets a new set may start from: the region's sets without the printable parts. */
export function cloneBaseSets(sets: readonly StandardSet[], region: string): StandardSet[] {
  return setsOfRegion(sets, region).filter((s) => !isPrinterPartsSetId(s.id));
}

/** Whether a new set's name may be taken in a region: non-empty and unused there. */
export function setNameProblem(name: string, sets: readonly StandardSet[], region: string, ownId?: string): 'required' | 'duplicate' | null {
  const trimmed = name.trim();
  if (trimmed === '') return 'required';
  return setsOfRegion(sets, region).some((s) => s.id !== ownId && s.name === trimmed) ? 'duplicate' : null;
}

/** Writes a set as the store holds it; a failure is logged and the user warned. */
async function persist(setId: string, logPrefix: string): Promise<boolean> {
  const set = standardSetStore.getState().sets.find((s) => s.id === setId);
  if (!set) return false;
  try {
    await saveUserSet(set);
    return true;
  } catch (error) {
    console.warn(logPrefix, error);
    notify(t('dialog.setSaveFailedMayLoseTpl', { name: set.name }), { severity: 'warning', duration: LONG_TOAST });
    return false;
  }
}

/** Makes a set from a name and an optional base set; returns its id. */
export async function createStandardSet(name: string, baseSetId: string | null, region: StandardRegion): Promise<string> {
  const store = standardSetStore.getState();
  const base = baseSetId ? store.sets.find((s) => s.id === baseSetId) : undefined;
  const set: StandardSet = {
    id: newUserStandardSetId(),
    name: name.trim(),
    version: STANDARD_SET_SCHEMA_VERSION,
    editable: true,
    region,
    standards: base ? structuredClone(base.standards) : [],
  };
  store.addSet(set);
  if (await persist(set.id, '[StandardSetCreateDialog] saveUserSet failed:')) {
    notify(t('dialog.setCreatedTpl', { name: set.name }), { severity: 'success' });
  }
  return set.id;
}

/** Renames a set of the region's list; false while the name is not acceptable (the field stays open). */
export async function renameStandardSet(id: string, name: string, region: string): Promise<boolean> {
  const store = standardSetStore.getState();
  const problem = setNameProblem(name, store.sets, region, id);
  if (problem) {
    notify(t(problem === 'required' ? 'dialog.setNameRequired' : 'dialog.setNameDuplicate'), { severity: 'warning' });
    return false;
  }
  store.updateSetMeta(id, { name });
  const renamed = standardSetStore.getState().sets.find((s) => s.id === id);
  if (!renamed?.editable) return true;
  try {
    await saveUserSet(renamed);
    notify(t('dialog.setNameChangedTpl', { name: renamed.name }), { severity: 'success' });
  } catch (error) {
    console.warn('[StandardSetManagerModal] saveUserSet failed:', error);
    notify(t('dialog.setNameChangedSaveFailed'), { severity: 'warning', duration: LONG_TOAST });
  }
  return true;
}

/** Deletes a user set (after the user confirmed) and its file. */
export async function deleteStandardSet(id: string): Promise<void> {
  const store = standardSetStore.getState();
  const set = store.sets.find((s) => s.id === id);
  if (!set?.editable) return;
  store.deleteSet(id);
  if (standardSetStore.getState().sets.some((s) => s.id === id)) return;
  try {
    await deleteUserSetFile(id);
    notify(t('dialog.setDeletedTpl', { name: set.name }), { severity: 'success' });
  } catch (error) {
    console.warn('[StandardSetManagerModal] deleteUserSetFile failed:', error);
    notify(t('dialog.setDeletedFileFailedTpl', { name: set.name }), { severity: 'warning', duration: LONG_TOAST });
  }
}

export async function exportStandardSet(id: string, listed: readonly StandardSet[], dialogs: StandardSetFileDialogs): Promise<void> {
  const set = listed.find((s) => s.id === id);
  if (!set) {
    notify(t('dialog.setExportNotFound'), { severity: 'error' });
    return;
  }
  const name = set.name || set.id;
  try {
    const saved = await dialogs.exportStandardSetDialog(serializeStandardSet(set), name);
    if (saved) notify(t('dialog.setExportedTpl', { name }), { severity: 'success' });
  } catch (error) {
    console.warn('[StandardSetManagerModal] export failed:', error);
    notify(t('dialog.setExportFailedTpl', { reason: reasonOf(error) }), { severity: 'error', duration: LONG_TOAST });
  }
}

/** Asks the user for the region of a set that names none; null when cancelled. */
export type AskStandardSetRegion = (fileName: string, guess: StandardRegionGuess) => Promise<StandardRegion | null>;

/**
 * Imports a picked set file: the region question when the file names none, a fresh id, the
 * store, then the file. Returns the new set's id, or null when nothing was imported.
 */
export async function importStandardSet(
  dialogs: StandardSetFileDialogs,
  askRegion: AskStandardSetRegion,
  uiRegion: StandardRegion,
): Promise<string | null> {
  try {
    const picked = await dialogs.importStandardSetDialog();
    if (!picked) return null;
    let region: StandardRegion | undefined;
    const guess = detectStandardSetRegion(picked.text, uiRegion);
    if (guess) {
      const chosen = await askRegion(picked.fileName, guess);
      if (!chosen) return null;
      region = chosen;
    }
    const result = importStandardSetFromText(picked.fileName, picked.text, region);
    // the file's id is never kept: an imported copy must not collide with the set it came from
    const set: StandardSet = { ...result.set, id: newUserStandardSetId() };
    const store = standardSetStore.getState();
    store.addSet(set);
    await persist(set.id, '[StandardSetManagerModal] saveUserSet failed after import:');
    const name = set.name;
    notify(t(result.format === 'xml' ? 'dialog.setImportFromXmlTpl' : 'dialog.setImportFromJsonTpl', { name }), { severity: 'success' });
    if (result.skippedDiyMaterial > 0) {
      notify(t('dialog.setImportSkippedDiyTpl', { count: result.skippedDiyMaterial }), { severity: 'warning', duration: LONG_TOAST });
    }
    // printable parts never enter a user set, so they count as left out too
    const skippedInvalid = result.skippedInvalid + result.set.standards.filter((s) => s.targetType === 'extrude').length;
    if (skippedInvalid > 0) {
      notify(t('dialog.setImportSkippedInvalidTpl', { count: skippedInvalid }), { severity: 'warning', duration: LONG_TOAST });
    }
    if (set.region === uiRegion) {
      standardSetStore.getState().setActiveSet(set.id);
    } else {
      const key = set.region === 'en-US' ? 'dialog.setImportRegionMismatchEnTpl' : 'dialog.setImportRegionMismatchJaTpl';
      notify(t(key, { name }), { severity: 'info', duration: LONG_TOAST });
    }
    return set.id;
  } catch (error) {
    console.warn('[StandardSetManagerModal] import failed:', error);
    notify(t('dialog.setImportFailedTpl', { reason: reasonOf(error) }), { severity: 'error', duration: LONG_TOAST });
    return null;
  }
}
