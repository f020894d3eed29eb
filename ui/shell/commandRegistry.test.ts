import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { pushShortcutOverrides, registerShortcutOverridesConsumer } from '../foundation/shortcutOverrides';
import type { AppMode } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import {
  COMMANDS,
  COMMANDS_BY_ID,
  applyShortcutOverrides,
  buildShortcutBindings,
  captureModeStore,
  effectiveDefaultKey,
  executeCommand,
  findCommandsWithKey,
  findShortcutConflicts,
  formatKeyBinding,
  getCommandBinding,
  keyBindingToString,
  keyCodeLabel,
  keyEventToString,
  resolveShortcutCommand,
  runShortcutKeyEvent,
  shortcutKeyCaps,
  shortcutLabelFor,
  toMacShortcutText,
  tooltipWithShortcut,
  type KeyEventLike,
  type ShortcutOverrides,
} from './commandRegistry';

const MAC_AGENT = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15';
const LINUX_AGENT = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36';

function onMac(mac: boolean) {
  vi.stubGlobal('navigator', { userAgent: mac ? MAC_AGENT : LINUX_AGENT });
}

// the preferences reach the registry as the composition root joins them
beforeAll(() => registerShortcutOverridesConsumer(applyShortcutOverrides));

afterEach(() => {
  vi.unstubAllGlobals();
  applyShortcutOverrides({});
});

/** "Ctrl+Shift+KeyS" as a key event (Cmd when `meta`). */
function ev(text: string, meta = false): KeyEventLike {
  const parts = text.split('+');
  const code = parts.pop()!;
  return {
    code,
    ctrlKey: parts.includes('Ctrl') && !meta,
    metaKey: parts.includes('Ctrl') && meta,
    shiftKey: parts.includes('Shift'),
    altKey: parts.includes('Alt'),
  };
}

function resolveId(overrides: ShortcutOverrides, key: string, mode: AppMode, meta = false): string | null {
  return resolveShortcutCommand(buildShortcutBindings(overrides), ev(key, meta), mode)?.id ?? null;
}

describe('the command table', () => {
  it('has 69 rows with unique ids, translated labels and groups in both languages', async () => {
    expect(COMMANDS).toHaveLength(69);
    expect(new Set(COMMANDS.map((c) => c.id)).size).toBe(69);
    for (const lang of ['en', 'ja']) {
      const fixed = i18n.getFixedT(lang);
      for (const c of COMMANDS) {
        expect(i18n.exists(c.labelKey, { lng: lang }), `${lang} ${c.labelKey}`).toBe(true);
        expect(i18n.exists(c.groupKey, { lng: lang }), `${lang} ${c.groupKey}`).toBe(true);
        for (const k of [c.blockedMessageKey, c.runMessageKey]) if (k) expect(fixed(k)).not.toBe(k);
      }
    }
    expect(COMMANDS.filter((c) => c.fixed).map((c) => c.id)).toEqual(['edit.delete']);
  });

  it.each([
    ['file.saveAs', 'Ctrl+Shift+S'],
    ['view.showAll', 'Ctrl+Shift+H'],
    ['edit.delete', 'Delete'],
    ['view.focusSelection', 'F9'],
    ['add.ordinateDimension', 'K'],
    ['align.lrCenter', undefined],
  ])('%s shows %s as its key', (id, text) => {
    onMac(false);
    expect(shortcutLabelFor(id)).toBe(text);
  });
});

describe('key texts', () => {
  it.each([
    ['KeyA', 'A'],
    ['Digit0', '0'],
    ['Numpad7', 'Num7'],
    ['Escape', 'Esc'],
    ['Delete', 'Delete'],
    ['Space', 'Space'],
    ['ArrowLeft', '←'],
    ['Backquote', '`'],
    ['Backslash', '\\'],
    ['Quote', "'"],
    ['F12', 'F12'],
    ['NumpadAdd', 'NumpadAdd'],
  ])('keyCodeLabel(%s) = %s', (code, label) => {
    expect(keyCodeLabel(code)).toBe(label);
  });

  it('writes modifiers in the order Ctrl, Shift, Alt', () => {
    expect(keyBindingToString({ code: 'KeyS', alt: true, shift: true, ctrl: true })).toBe('Ctrl+Shift+Alt+KeyS');
    expect(formatKeyBinding({ code: 'KeyS', shift: true, ctrl: true })).toBe('Ctrl+Shift+S');
  });

  it('treats Cmd as Ctrl', () => {
    expect(keyEventToString(ev('Ctrl+KeyS', true))).toBe('Ctrl+KeyS');
    expect(keyEventToString(ev('Ctrl+KeyS'))).toBe('Ctrl+KeyS');
  });

  it.each([
    [true, 'Ctrl+Shift+S', '⇧⌘S', ['⇧', '⌘', 'S']],
    [true, 'Shift+Alt+Ctrl+K', '⌥⇧⌘K', ['⌥', '⇧', '⌘', 'K']],
    [true, 'F9', 'F9', ['F9']],
    [false, 'Ctrl+Shift+S', 'Ctrl+Shift+S', ['Ctrl+Shift+S']],
  ])('on a Mac=%s, %s reads %s', (mac, text, glyphs, caps) => {
    onMac(mac);
    expect(toMacShortcutText(text)).toBe(glyphs);
    expect(shortcutKeyCaps(text)).toEqual(caps);
  });

  it('gives the hide and show keys Alt on a Mac only', () => {
    onMac(true);
    expect(effectiveDefaultKey(COMMANDS_BY_ID.get('view.hideSelected')!)).toEqual({ code: 'KeyH', alt: true });
    expect(effectiveDefaultKey(COMMANDS_BY_ID.get('view.showAll')!)).toEqual({ code: 'KeyH', alt: true, shift: true });
    applyShortcutOverrides({});
    expect(tooltipWithShortcut('Hide', 'view.hideSelected')).toBe('Hide (⌥H)');
    expect(shortcutKeyCaps(shortcutLabelFor('view.hideSelected')!)).toEqual(['⌥', 'H']);
    onMac(false);
    applyShortcutOverrides({});
    expect(tooltipWithShortcut('Hide', 'view.hideSelected')).toBe('Hide (Ctrl+H)');
    expect(tooltipWithShortcut('Align', 'align.lrCenter')).toBe('Align');
  });
});

describe('overrides and resolution', () => {
  beforeEach(() => onMac(false));

  it.each<[string, ShortcutOverrides, string, AppMode, string | null]>([
    ['Ctrl+S in design', {}, 'Ctrl+KeyS', 'design', 'file.save'],
    ['Ctrl+S in motion', {}, 'Ctrl+KeyS', 'movable', 'file.save'],
    ['S in design', {}, 'KeyS', 'design', 'tool.scale'],
    ['S in motion', {}, 'KeyS', 'movable', null],
    ['O in motion is a design key', {}, 'KeyO', 'movable', null],
    ['O in design', {}, 'KeyO', 'design', 'edit.checkOverlap'],
    ['V in motion switches to move', {}, 'KeyV', 'movable', 'tool.move'],
    ['R in motion switches to rotate', {}, 'KeyR', 'movable', 'tool.rotate'],
    ['V in the cut list', {}, 'KeyV', 'cutlist', null],
    ['null removes a key', { 'tool.scale': null }, 'KeyS', 'design', null],
    ['an override replaces the default', { 'tool.scale': { code: 'KeyJ' } }, 'KeyJ', 'design', 'tool.scale'],
    ['the default key is gone after an override', { 'tool.scale': { code: 'KeyJ' } }, 'KeyS', 'design', null],
    ['first row wins a duplicate', { 'tool.move': { code: 'KeyS' } }, 'KeyS', 'design', 'tool.move'],
    ['design shadows global in design', { 'file.new': { code: 'KeyE' } }, 'KeyE', 'design', 'tool.edge'],
    ['global still works in the cut list', { 'file.new': { code: 'KeyE' } }, 'KeyE', 'cutlist', 'file.new'],
    ['unknown ids are ignored', { 'no.such': { code: 'KeyZ' } }, 'KeyZ', 'design', null],
    ['an override binds a keyless command', { 'align.lrCenter': { code: 'KeyJ', alt: true } }, 'Alt+KeyJ', 'design', 'align.lrCenter'],
  ])('%s', (_name, overrides, key, mode, expected) => {
    expect(resolveId(overrides, key, mode)).toBe(expected);
  });

  it('Cmd+S resolves like Ctrl+S', () => {
    expect(resolveId({}, 'Ctrl+KeyS', 'design', true)).toBe('file.save');
  });

  it('shows a reassigned key in tooltips at once', () => {
    expect(tooltipWithShortcut('Rotate tool', 'tool.rotate')).toBe('Rotate tool (R)');
    pushShortcutOverrides({ 'tool.rotate': { code: 'KeyJ', shift: true } });
    expect(tooltipWithShortcut('Rotate tool', 'tool.rotate')).toBe('Rotate tool (Shift+J)');
  });

  it('takes overrides pushed by the preferences', () => {
    pushShortcutOverrides({ 'file.save': { code: 'KeyS', ctrl: true, alt: true } });
    expect(getCommandBinding('file.save')).toEqual({ code: 'KeyS', ctrl: true, alt: true });
    expect(shortcutLabelFor('file.save')).toBe('Ctrl+Alt+S');
  });

  it('lists conflicts only where both keys can be live in one mode', () => {
    const ids = (list: { id: string }[]) => list.map((c) => c.id);
    expect(ids(findShortcutConflicts({ code: 'KeyS' }, 'tool.move'))).toEqual(['tool.scale']);
    // a motion-mode tool key meets global keys too
    expect(ids(findShortcutConflicts({ code: 'KeyN', ctrl: true }, 'tool.rotate'))).toEqual(['file.new']);
    // a global key meets design keys
    expect(ids(findShortcutConflicts({ code: 'KeyV' }, 'file.welcome'))).toEqual(['tool.move']);
    expect(ids(findShortcutConflicts({ code: 'KeyQ' }, 'no.such'))).toEqual([]);
    expect(ids(findCommandsWithKey({ code: 'KeyS' }, 'tool.move', { 'tool.scale': null }))).toEqual([]);
  });
});

describe('running commands', () => {
  let toasts: ToastStore;
  let unregister: () => void;

  beforeEach(() => {
    onMac(false);
    toasts = createToastStore();
    unregister = registerToastStore(toasts);
    objectStore.getState().clearAll();
    editorStore.getState().clearSelection();
  });
  afterEach(() => unregister());

  const shown = () => toasts.getState().items.map((i) => [i.message, i.severity, i.duration]);

  function addParts(n: number): string[] {
    const ids: string[] = [];
    for (let i = 0; i < n; i++) ids.push(objectStore.getState().addLumber()!);
    return ids;
  }

  it('refuses an alignment with one part selected, with a warning for 2 s', async () => {
    await i18n.changeLanguage('en');
    const [id] = addParts(1);
    editorStore.getState().selectObjects([id]);
    await executeCommand(COMMANDS_BY_ID.get('align.lrCenter')!);
    expect(shown()).toEqual([['Select two or more parts to align them', 'warning', 2000]]);
  });

  it('shows the success message only when the action reports a change', async () => {
    await i18n.changeLanguage('en');
    const ids = addParts(2);
    editorStore.getState().selectObjects(ids);
    await executeCommand(COMMANDS_BY_ID.get('align.lrCenter')!);
    expect(shown()).toEqual([['Centered left to right', 'success', 1500]]);
  });

  it('stays silent when the action refuses', async () => {
    await i18n.changeLanguage('en');
    const ids = addParts(2);
    // two parts of one group move as one unit: nothing to align
    for (const id of ids) objectStore.getState().updateObject(id, { groupId: 7 });
    editorStore.getState().selectObjects(ids);
    await executeCommand(COMMANDS_BY_ID.get('align.lrCenter')!);
    expect(shown()).toEqual([]);
  });

  it('warns when dropping on the floor with nothing selected', async () => {
    await i18n.changeLanguage('en');
    addParts(1);
    await executeCommand(COMMANDS_BY_ID.get('view.dropOnFloor')!);
    expect(shown()).toEqual([['Select a part first', 'warning', 2000]]);
  });

  it('runs tool keys from a key event and suppresses its default', () => {
    const prevent = vi.fn();
    expect(runShortcutKeyEvent({ ...ev('KeyM'), preventDefault: prevent }, 'design')).toBe(true);
    expect(prevent).toHaveBeenCalled();
    expect(editorStore.getState().toolMode).toBe('measureDistance');
    expect(runShortcutKeyEvent({ ...ev('KeyR'), preventDefault: prevent }, 'movable')).toBe(true);
    expect(editorStore.getState().toolMode).toBe('rotate');
    expect(runShortcutKeyEvent({ ...ev('KeyM'), preventDefault: prevent }, 'movable')).toBe(false);
    expect(editorStore.getState().toolMode).toBe('rotate');
  });

  it('starts the capture mode, clearing the selection', () => {
    const [id] = addParts(1);
    editorStore.getState().selectObjects([id]);
    void executeCommand(COMMANDS_BY_ID.get('view.capture')!);
    expect(captureModeStore.getState().active).toBe(true);
    expect(editorStore.getState().selectedObjectIds).toEqual([]);
    captureModeStore.getState().end();
  });
});
