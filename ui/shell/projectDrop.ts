// Opening a project file dropped on the 3D view.
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { dialogVisibilityStore } from '../project/dialogVisibilityStore';
import { loadMenuDispatcher } from './commandRegistry';

export interface LoadedProjectLike {
  project: unknown;
  rootName?: string;
  warnings?: string[];
}

export interface ProjectDropSteps {
  readProjectFile(file: File): Promise<LoadedProjectLike>;
  confirmSaveIfDirty(reason: 'open'): Promise<boolean>;
  applyLoadedProject(loaded: LoadedProjectLike): unknown;
  /** The document is no longer bound to a file: Save asks for a name. */
  clearSaveTarget(): void;
}

/**
 * Reads the file, asks about unsaved changes, then replaces the document. A dropped file has no
 * path we may write back to, so the document leaves the file it was bound to.
 * Returns whether the document was replaced.
 */
export async function openDroppedProject(file: File, steps: ProjectDropSteps): Promise<boolean> {
  let loaded: LoadedProjectLike;
  try {
    loaded = await steps.readProjectFile(file);
  } catch (error) {
    failed(error);
    return false;
  }
  try {
    if (!(await steps.confirmSaveIfDirty('open'))) return false;
    await steps.applyLoadedProject(loaded);
    steps.clearSaveTarget();
  } catch (error) {
    failed(error);
    return false;
  }
  notify(loaded.rootName ? t('dialog.fileLoadedTpl', { name: loaded.rootName }) : t('dialog.fileLoadedAnonymous'), {
    severity: 'success',
    duration: 3000,
  });
  const warnings = loaded.warnings ?? [];
  if (warnings.length > 0) {
    console.warn('[Viewport] Import warnings:', warnings);
    notify(t('dialog.importWarningTpl', { count: warnings.length, warnings: warnings.join('\n') }), { severity: 'warning', duration: 0 });
  }
  return true;
}

function failed(error: unknown): void {
  console.error('[Viewport] File open failed:', error);
  const reason = error instanceof Error ? error.message : String(error);
  notify(t('dialog.fileOpenFailedReason', { reason }), { severity: 'error', duration: 0 });
}

/** The project module's steps. */
export async function projectDropSteps(): Promise<ProjectDropSteps> {
  const { readProjectFile, confirmSaveIfDirty, applyLoadedProject } = await loadMenuDispatcher();
  return {
    readProjectFile,
    confirmSaveIfDirty,
    applyLoadedProject,
    clearSaveTarget: () => dialogVisibilityStore.getState().setLastSavedPath(null),
  };
}
