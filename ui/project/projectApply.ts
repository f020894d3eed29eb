// Replacing the open document: by a loaded project, or by a new empty one.
import { annotationTextSizeStore } from '../annotations/annotationTextSizeStore';
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { appModeStore } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { layerStore } from '../model/layerStore';
import { objectStore } from '../model/objectStore';
import type { ReadIssue } from '../model/plainValidation';
import { EditorEngine } from '../viewport/EditorEngine';
import { dialogVisibilityStore } from './dialogVisibilityStore';
import { hasExtension } from './fileNames';
import { heldSectionsStore } from './heldSectionsStore';
import { prepareDocument, type PreparedDocument } from './projectCheck';
import { PROJECT_FILE_EXTENSION, type LoadedProject, type ProjectCamera } from './projectTypes';
import { recentFilesStore } from './recentFilesStore';

const engine = () => EditorEngine.getInstance();

/** Where an opened project came from, and what the document does with that file once it is in. */
export interface OpenedFrom {
  /** Null for a file handed over without a path (the browser's file input). */
  path: string | null;
  fileName: string;
  /** The document becomes bound to the file (".tarvo4" files only). */
  bind: boolean;
  addToRecent: boolean;
  thumbnail?: string;
}

/** A project read from a file. */
export interface OpenedProject extends LoadedProject {
  openedFrom: OpenedFrom;
}

function isOpened(loaded: LoadedProject): loaded is OpenedProject {
  return typeof (loaded as Partial<OpenedProject>).openedFrom === 'object';
}

// Only a project that is in place binds the document to its file and enters the recent files:
// a file that failed to read or apply must not become the next save target.
function settleOpenedFile(from: OpenedFrom): void {
  const bound = from.bind && from.path !== null && hasExtension(from.fileName, PROJECT_FILE_EXTENSION);
  dialogVisibilityStore.getState().setLastSavedPath(bound ? from.path : null);
  if (from.addToRecent && from.path !== null) recentFilesStore.getState().addRecentFile(from.path, from.fileName, from.thumbnail);
}

/** Leaves every mode a document change must not happen in. */
function leaveModes(): void {
  appModeStore.getState().setAppMode('design');
  engine().exitWalkthrough();
  editorStore.getState().setToolMode('move');
}

function applyCamera(camera: ProjectCamera): void {
  const view = engine();
  view.exitOrthographicMode();
  view.restoreCamera(camera.position, camera.target);
  if (camera.isOrthographic) {
    view.enterOrthographicWithFace(camera.orthoFace ?? null);
    view.applyOrthoFrustum(camera.orthoFrustum ?? null, camera.zoom);
  }
}

interface DocumentBackup {
  layers: ReturnType<typeof layerStore.getState>['layers'];
  activeLayerId: number;
  objects: unknown[];
  selection: string[];
  held: ReturnType<typeof heldSectionsStore.getState>;
  textSize: ReturnType<typeof annotationTextSizeStore.getState>['textSize'];
}

function backupDocument(): DocumentBackup {
  return {
    layers: layerStore.getState().layers,
    activeLayerId: layerStore.getState().activeLayerId,
    objects: objectStore.getState().objects.map((model) => model.toPlain()),
    selection: [...editorStore.getState().selectedObjectIds],
    held: heldSectionsStore.getState(),
    textSize: annotationTextSizeStore.getState().textSize,
  };
}

function restoreBackup(backup: DocumentBackup): void {
  layerStore.setState({ layers: backup.layers, activeLayerId: backup.activeLayerId });
  heldSectionsStore.getState().replace(backup.held);
  annotationTextSizeStore.getState().setTextSize(backup.textSize);
  objectStore.getState().restoreSnapshot(backup.objects, backup.selection);
}

function swapIn(doc: PreparedDocument): ReadIssue[] {
  leaveModes();
  layerStore.getState().restoreLayers(doc.layers);
  heldSectionsStore.getState().replace(doc.held);
  annotationTextSizeStore.getState().setTextSize(doc.textSize);
  const issues = objectStore.getState().restoreSnapshot(doc.objects, []);
  historyStore.getState().clearHistory();
  applyCamera(doc.camera);
  editorStore.getState().setDirty(false);
  return issues;
}

function issueText(issue: ReadIssue): string {
  return `#${issue.index + 1}${issue.id ? ` (${issue.id})` : ''}: ${issue.message}`;
}

/**
 * Replaces the document by a loaded project. Every section is checked first (a bad one throws
 * and changes nothing); object records the store cannot take are left out and reported.
 * A project read from a file (`OpenedProject`) then binds the document to that file.
 * Returns the warnings about left-out records.
 */
export function applyLoadedProject(loaded: LoadedProject): string[] {
  const doc = prepareDocument(loaded);
  const backup = backupDocument();
  let issues: ReadIssue[];
  try {
    issues = swapIn(doc);
  } catch (error) {
    restoreBackup(backup);
    throw error;
  }
  if (isOpened(loaded)) settleOpenedFile(loaded.openedFrom);
  const warnings = issues.map(issueText);
  if (warnings.length > 0) {
    console.warn('[applyLoadedProject] records left out:', warnings);
    notify(t('dialog.importWarningTpl', { count: warnings.length, warnings: warnings.join('\n') }), { severity: 'warning', duration: 0 });
  }
  return warnings;
}

/** An empty document in place of the open one; the cut-list settings stay. */
export function resetToNewProject(): void {
  leaveModes();
  objectStore.getState().clearAll();
  heldSectionsStore.getState().clear();
  annotationTextSizeStore.getState().setTextSize('medium');
  dialogVisibilityStore.getState().setLastSavedPath(null);
  editorStore.getState().setDirty(false);
  void engine().goHome();
}
