// The menu-action dispatcher behind the menu bar, the toolbars and the command registry: one
// table from menu-action id to what it does.
import { SITE_BASE } from '../foundation/endpointConfig';
import { manualUrl } from '../foundation/endpoints';
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { editorStore } from '../model/editorStore';
import { applyRedo, applyUndo, objectStore } from '../model/objectStore';
import { openExternal } from '../platform/opener';
import { closeWindow } from '../platform/window';
import { EditorEngine } from '../viewport/EditorEngine';
import { dialogVisibilityStore } from './dialogVisibilityStore';
import { checkOverlap } from './overlapCheck';
import { resetToNewProject } from './projectApply';
import { openFromMenu } from './projectOpen';
import { confirmSaveIfDirty, saveProject } from './projectSave';

export { fileStem, sanitizeFileName } from './fileNames';
export { applyLoadedProject, resetToNewProject, type OpenedProject } from './projectApply';
export { handleOpenBackup, handleOpenSample, loadProjectFromPath, openProject, openProjectFromPath } from './projectOpen';
export { projectFingerprint, serializeProjectWithThumbnail } from './projectFile';
export { renderProjectThumbnail } from './projectThumbnail';
export { parseProjectText, readProjectFile } from './projectParse';
export { confirmSaveIfDirty, saveProject, writeProjectToDisk, type SaveReason, type SaveResult } from './projectSave';

export const MenuActionId = {
  New: 'menu_new',
  Open: 'menu_open',
  Save: 'menu_save',
  SaveAs: 'menu_save_as',
  ExportStl: 'menu_export_stl',
  ExportMp4: 'menu_export_mp4',
  ExportLaser: 'menu_export_laser',
  Quit: 'menu_quit',
  Undo: 'menu_undo',
  Redo: 'menu_redo',
  Group: 'menu_group',
  Ungroup: 'menu_ungroup',
  MergeUnion: 'menu_merge_union',
  MergeDifference: 'menu_merge_difference',
  MergeIntersection: 'menu_merge_intersection',
  Unmerge: 'menu_unmerge',
  SelectAll: 'menu_select_all',
  Copy: 'menu_copy',
  Cut: 'menu_cut',
  Paste: 'menu_paste',
  HideSelected: 'menu_hide_selected',
  ShowAll: 'menu_show_all',
  FocusSelection: 'menu_focus_selection',
  ResetRotation: 'menu_reset_rotation',
  CopyForPartsFigure: 'menu_copy_for_parts_figure',
  CheckOverlap: 'menu_check_overlap',
  OpenSettings: 'menu_open_settings',
  OpenHomepage: 'menu_open_homepage',
  OpenGuide: 'menu_open_guide',
  OpenQuickstart: 'menu_open_quickstart',
  OpenManual: 'menu_open_manual',
  OpenShortcuts: 'menu_open_shortcuts',
  OpenDeflection: 'menu_open_deflection',
  About: 'menu_about',
  OpenAccount: 'menu_open_account',
  OpenWelcome: 'menu_open_welcome',
} as const;

export type MenuActionId = (typeof MenuActionId)[keyof typeof MenuActionId];

/** The product web site's home page. */
export const HOMEPAGE_URL = `${SITE_BASE}/`;

const NOTICE_MS = 1500;

const engine = () => EditorEngine.getInstance();
const objects = () => objectStore.getState();
const dialogs = () => dialogVisibilityStore.getState();

/**
 * Hides the selection. The snapshot stays open, so the change joins the next undo step
 * (the next edit, undo, save or unsaved-changes check).
 */
export function hideSelected(): void {
  const ids = editorStore.getState().selectedObjectIds;
  if (ids.length === 0) {
    notify(t('notify.noSelection'), { severity: 'warning', duration: NOTICE_MS });
    return;
  }
  const store = objects();
  store.saveSnapshot();
  for (const id of [...ids]) store.updateObject(id, { visible: false });
  editorStore.getState().clearSelection();
  engine().selectObject(null);
  engine().applyAllObjectVisibilities();
}

/** Shows every hidden object; the step stays open like hiding. */
export function showAll(): void {
  const store = objects();
  const hidden = store.objects.filter((model) => !model.visible);
  if (hidden.length === 0) {
    notify(t('notify.noHidden'), { severity: 'info', duration: NOTICE_MS });
    return;
  }
  store.saveSnapshot();
  for (const model of hidden) store.updateObject(model.id, { visible: true });
  engine().applyAllObjectVisibilities();
  notify(t('notify.showHidden', { count: hidden.length }), { severity: 'success', duration: NOTICE_MS });
}

/** Turns every selected object back to no rotation, as one undo step. */
export function resetRotationOfSelection(): void {
  engine().resetRotationOfSelection();
}

type MenuAction = () => unknown;

/** New: asks about unsaved changes, then an empty document. */
export async function newProject(): Promise<void> {
  if (await confirmSaveIfDirty('new')) resetToNewProject();
}

const MENU_ACTIONS: Record<MenuActionId, MenuAction> = {
  menu_new: newProject,
  menu_open: openFromMenu,
  menu_save: () => saveProject(false),
  menu_save_as: () => saveProject(true),
  menu_check_overlap: () => checkOverlap({ silentWhenNone: false }),
  menu_export_stl: () => dialogs().openStlExport(),
  menu_export_mp4: () => dialogs().openMp4Export(),
  menu_export_laser: () => dialogs().openLaserExport(),
  // the application root's close guard asks about unsaved changes
  menu_quit: () => closeWindow().catch(() => undefined),
  menu_undo: () => applyUndo(),
  menu_redo: () => applyRedo(),
  menu_group: () => objects().groupSelected(),
  menu_ungroup: () => objects().ungroupSelected(),
  menu_merge_union: () => objects().mergeSelected('union'),
  menu_merge_difference: () => objects().mergeSelected('difference'),
  menu_merge_intersection: () => objects().mergeSelected('intersection'),
  menu_unmerge: () => objects().unmergeSelected(),
  menu_select_all: () => objects().selectAll(),
  menu_copy: () => objects().copySelected(),
  menu_cut: () => objects().cutSelected(),
  menu_paste: () => objects().paste(),
  menu_hide_selected: hideSelected,
  menu_show_all: showAll,
  menu_focus_selection: () => engine().focusOnSelection(),
  menu_reset_rotation: resetRotationOfSelection,
  menu_copy_for_parts_figure: () => objects().copyForPartsFigure(),
  menu_open_settings: () => dialogs().openSettings(),
  menu_open_homepage: () => openExternal(HOMEPAGE_URL),
  menu_open_guide: () => openExternal(manualUrl('guide')),
  menu_open_quickstart: () => openExternal(manualUrl('quickstart')),
  menu_open_manual: () => openExternal(manualUrl('reference')),
  menu_open_shortcuts: () => dialogs().openShortcuts(),
  menu_open_deflection: () => dialogs().openDeflection(),
  menu_about: () => dialogs().openAbout(),
  menu_open_account: () => dialogs().openAccount(),
  menu_open_welcome: () => dialogs().openWelcome(),
};

export function isMenuActionId(id: string): id is MenuActionId {
  return Object.prototype.hasOwnProperty.call(MENU_ACTIONS, id);
}

/** Runs one menu action; an id not in the table is logged and ignored. */
export async function handleMenuAction(id: string): Promise<void> {
  if (!isMenuActionId(id)) {
    console.warn('[menuController] unknown action id:', id);
    return;
  }
  await MENU_ACTIONS[id]();
}
