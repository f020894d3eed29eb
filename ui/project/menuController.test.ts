// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { manualUrl } from '../foundation/endpoints';
import { i18n } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { objectStore } from '../model/objectStore';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, freshEngine, type TestEngine } from '../viewport/testEngine';
import { dialogVisibilityStore, type DialogVisibilityState } from './dialogVisibilityStore';
import { HOMEPAGE_URL, handleMenuAction, isMenuActionId, MenuActionId } from './menuController';

let t: TestEngine;
let toasts: ToastStore;
let unregisterToasts: () => void;

const messages = () => toasts.getState().items.map((item) => [item.message, item.severity, item.duration]);

beforeEach(() => {
  void i18n.changeLanguage('en');
  t = freshEngine();
  toasts = createToastStore();
  unregisterToasts = registerToastStore(toasts);
});

afterEach(() => {
  unregisterToasts();
  vi.restoreAllMocks();
  EditorEngine.resetInstance();
});

function selectParts(count: number): string[] {
  const ids = Array.from({ length: count }, (_, i) => addPart('board', { x: i, y: 0.5, z: 0 }));
  editorStore.getState().selectObjects(ids);
  return ids;
}

describe('menu-action ids', () => {
  it('has the 36 ids, each "menu_" and its key in snake case', () => {
    const entries = Object.entries(MenuActionId);
    expect(entries).toHaveLength(36);
    for (const [key, id] of entries) {
      expect(id).toBe(`menu_${key.replace(/([a-z])([A-Z])/g, '$1_$2').toLowerCase()}`);
      expect(isMenuActionId(id)).toBe(true);
    }
    expect(isMenuActionId('toString')).toBe(false);
  });
});

describe('dispatching to the document', () => {
  type StoreAction = 'groupSelected' | 'ungroupSelected' | 'mergeSelected' | 'unmergeSelected' | 'selectAll' | 'copySelected' | 'cutSelected' | 'paste' | 'copyForPartsFigure';
  const CASES: [string, StoreAction, unknown[]][] = [
    ['menu_group', 'groupSelected', []],
    ['menu_ungroup', 'ungroupSelected', []],
    ['menu_merge_union', 'mergeSelected', ['union']],
    ['menu_merge_difference', 'mergeSelected', ['difference']],
    ['menu_merge_intersection', 'mergeSelected', ['intersection']],
    ['menu_unmerge', 'unmergeSelected', []],
    ['menu_select_all', 'selectAll', []],
    ['menu_copy', 'copySelected', []],
    ['menu_cut', 'cutSelected', []],
    ['menu_paste', 'paste', []],
    ['menu_copy_for_parts_figure', 'copyForPartsFigure', []],
  ];

  it.each(CASES)('%s runs the object store action %s', async (id, action, args) => {
    const spy = vi.spyOn(objectStore.getState(), action).mockImplementation((() => false) as never);
    await handleMenuAction(id);
    expect(spy).toHaveBeenCalledTimes(1);
    expect(spy).toHaveBeenCalledWith(...args);
  });

  it('menu_undo and menu_redo step the history', async () => {
    const id = objectStore.getState().addObject('lumber')!;
    await handleMenuAction('menu_undo');
    expect(objectStore.getState().objects.map((m) => m.id)).toEqual([]);
    expect(t.engine.getMesh(id)).toBeNull();
    await handleMenuAction('menu_redo');
    expect(objectStore.getState().objects.map((m) => m.id)).toEqual([id]);
    expect(t.engine.getMesh(id)).not.toBeNull();
  });

  it('menu_focus_selection asks the engine to centre the selection', async () => {
    const focus = vi.spyOn(t.engine, 'focusOnSelection');
    await handleMenuAction('menu_focus_selection');
    expect(focus).toHaveBeenCalledTimes(1);
  });
});

describe('hide selected and show all', () => {
  it('hides the selection, clears it and leaves one pending undo step', async () => {
    const [a, b, c] = selectParts(3);
    editorStore.getState().selectObjects([a, b]);
    const steps = historyStore.getState().undoStack.length;
    await handleMenuAction('menu_hide_selected');
    const visible = Object.fromEntries(objectStore.getState().objects.map((m) => [m.id, m.visible]));
    expect(visible).toEqual({ [a]: false, [b]: false, [c]: true });
    expect(t.engine.getMesh(a)!.visible).toBe(false);
    expect(editorStore.getState().selectedObjectIds).toEqual([]);
    // the step joins the next commit point
    expect(historyStore.getState().undoStack.length).toBe(steps);
    objectStore.getState().commitPendingSnapshot();
    expect(historyStore.getState().undoStack.length).toBe(steps + 1);
    await handleMenuAction('menu_undo');
    expect(objectStore.getState().objects.every((m) => m.visible)).toBe(true);
  });

  it('says "Nothing selected" and changes nothing without a selection', async () => {
    addPart('board', { x: 0, y: 0.5, z: 0 });
    editorStore.getState().clearSelection();
    await handleMenuAction('menu_hide_selected');
    expect(objectStore.getState().objects.every((m) => m.visible)).toBe(true);
    expect(messages()).toEqual([['Nothing selected', 'warning', 1500]]);
  });

  it('shows every hidden object and says how many', async () => {
    const ids = selectParts(3);
    editorStore.getState().selectObjects(ids.slice(0, 2));
    await handleMenuAction('menu_hide_selected');
    await handleMenuAction('menu_show_all');
    expect(objectStore.getState().objects.every((m) => m.visible)).toBe(true);
    expect(t.engine.getMesh(ids[0])!.visible).toBe(true);
    expect(messages()).toEqual([['Showed 2', 'success', 1500]]);
  });

  it('says "No hidden objects" when nothing is hidden', async () => {
    selectParts(1);
    await handleMenuAction('menu_show_all');
    expect(messages()).toEqual([['No hidden objects', 'info', 1500]]);
  });
});

describe('reset rotation', () => {
  const TURNED = { x: 0, y: Math.SQRT1_2, z: 0, w: Math.SQRT1_2 };

  it('turns every selected object back to no rotation in one undo step, and leaves the others', async () => {
    const [a, b, c] = selectParts(3);
    for (const id of [a, b, c]) objectStore.getState().commitObjectEdit(id, { quaternion: TURNED });
    editorStore.getState().selectObjects([a, b]);
    const steps = historyStore.getState().undoStack.length;
    await handleMenuAction('menu_reset_rotation');
    const rotation = (id: string) => objectStore.getState().objects.find((m) => m.id === id)!.toPlain().quaternion;
    expect(rotation(a)).toEqual({ x: 0, y: 0, z: 0, w: 1 });
    expect(rotation(b)).toEqual({ x: 0, y: 0, z: 0, w: 1 });
    expect(rotation(c)).toEqual(TURNED);
    expect(t.engine.getMesh(a)!.quaternion.w).toBeCloseTo(1);
    expect(historyStore.getState().undoStack.length).toBe(steps + 1);
    await handleMenuAction('menu_undo');
    expect(rotation(a)).toEqual(TURNED);
  });

  it('does nothing without a selection', async () => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 });
    objectStore.getState().commitObjectEdit(id, { quaternion: TURNED });
    editorStore.getState().clearSelection();
    const steps = historyStore.getState().undoStack.length;
    await handleMenuAction('menu_reset_rotation');
    expect(historyStore.getState().undoStack.length).toBe(steps);
  });
});

describe('dialogs and pages', () => {
  const DIALOGS: [string, keyof DialogVisibilityState][] = [
    ['menu_export_stl', 'stlExportOpen'],
    ['menu_export_mp4', 'mp4ExportOpen'],
    ['menu_export_laser', 'laserExportOpen'],
    ['menu_open_settings', 'settingsOpen'],
    ['menu_open_shortcuts', 'shortcutsOpen'],
    ['menu_open_deflection', 'deflectionOpen'],
    ['menu_about', 'aboutOpen'],
    ['menu_open_account', 'accountOpen'],
    ['menu_open_welcome', 'welcomeOpen'],
  ];

  it.each(DIALOGS)('%s opens %s and only that', async (id, flag) => {
    const closed = Object.fromEntries(DIALOGS.map(([, f]) => [f, false]));
    dialogVisibilityStore.setState(closed);
    await handleMenuAction(id);
    const state = dialogVisibilityStore.getState();
    expect(Object.fromEntries(DIALOGS.map(([, f]) => [f, state[f]]))).toEqual({ ...closed, [flag]: true });
  });

  it('opens the settings on their first tab', async () => {
    dialogVisibilityStore.getState().openSettings('grid');
    dialogVisibilityStore.getState().closeSettings();
    await handleMenuAction('menu_open_settings');
    expect(dialogVisibilityStore.getState().pendingSettingsTab).toBeNull();
  });

  it.each([
    ['menu_open_homepage', HOMEPAGE_URL],
    ['menu_open_guide', manualUrl('guide')],
    ['menu_open_quickstart', manualUrl('quickstart')],
    ['menu_open_manual', manualUrl('reference')],
  ])('%s opens %s outside the page', async (id, address) => {
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    await handleMenuAction(id);
    expect(open).toHaveBeenCalledWith(address, '_blank', 'noopener,noreferrer');
  });
});

describe('the overlap check', () => {
  it('menu_check_overlap runs it: parts apart are reported as none, the selection kept', async () => {
    const ids = selectParts(2);
    await handleMenuAction('menu_check_overlap');
    expect(editorStore.getState().selectedObjectIds).toEqual(ids);
    expect(messages()).toEqual([['No overlapping materials found.', 'info', 2000]]);
  });
});

describe('what the dispatcher does not do', () => {
  it.each(['menu_quit'])(
    '%s leaves the document alone and logs nothing (in the browser)',
    async (id) => {
      const ids = selectParts(2);
      const warn = vi.spyOn(console, 'warn');
      await handleMenuAction(id);
      expect(objectStore.getState().objects.map((m) => m.id)).toEqual(ids);
      expect(editorStore.getState().selectedObjectIds).toEqual(ids);
      expect(warn).not.toHaveBeenCalled();
      expect(messages()).toEqual([]);
    },
  );

  it('logs an unknown id and does nothing else', async () => {
    const ids = selectParts(1);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await handleMenuAction('menu_make_coffee');
    expect(warn).toHaveBeenCalledWith('[menuController] unknown action id:', 'menu_make_coffee');
    expect(objectStore.getState().objects.map((m) => m.id)).toEqual(ids);
    expect(messages()).toEqual([]);
  });
});
