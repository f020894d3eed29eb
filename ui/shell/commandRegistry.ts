// Every keyboard shortcut of the application is one row of COMMANDS. The registry turns the
// default keys and the user's overrides into a lookup table, resolves key events to commands
// and formats key texts. It does not listen to the keyboard: the engine's key handler asks it.
import { createStore } from 'zustand/vanilla';
import { isDesktopHost } from '../platform/desktopHost';
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import type { KeyBinding, ShortcutOverrides } from '../foundation/shortcutOverrides';
import type { AppMode } from '../model/appModeStore';
import { editorStore, type ToolMode } from '../model/editorStore';
import { applyRedo, applyUndo, objectStore } from '../model/objectStore';
import type { MenuActionId } from '../project/menuController';
import type { ViewFace } from '../viewport/cameraRig';
import { EditorEngine } from '../viewport/EditorEngine';

export type { KeyBinding, ShortcutOverrides };

/**
 * `global` keys work in every mode, `design` keys only in the design mode, and
 * `designMotion` keys in the design and motion modes (the tool switches the motion mode keeps).
 */
export type CommandScope = 'global' | 'design' | 'designMotion';

const SCOPE_MODES: Record<CommandScope, readonly AppMode[]> = {
  global: ['design', 'movable', 'cutlist', 'print'],
  design: ['design'],
  designMotion: ['design', 'movable'],
};

/** What an action reports: true when it changed something (a success toast may follow). */
export type CommandResult = boolean | void;

export interface CommandDefinition {
  id: string;
  labelKey: string;
  scope: CommandScope;
  groupKey: string;
  defaultKey: KeyBinding | null;
  run: () => CommandResult | Promise<CommandResult>;
  canRun?: () => boolean;
  blockedMessageKey?: string;
  runMessageKey?: string;
  fixed?: boolean;
}

export interface ShortcutBindings {
  byScope: Map<CommandScope, Map<string, string>>;
  byAction: Map<string, KeyBinding>;
}

/** The registry's copy of the menu-action ids it runs; equal to the dispatcher's ids. */
export const COMMAND_MENU_ACTIONS = {
  New: 'menu_new',
  Open: 'menu_open',
  Save: 'menu_save',
  SaveAs: 'menu_save_as',
  Quit: 'menu_quit',
  ExportStl: 'menu_export_stl',
  ExportMp4: 'menu_export_mp4',
  ExportLaser: 'menu_export_laser',
  OpenAccount: 'menu_open_account',
  OpenWelcome: 'menu_open_welcome',
  OpenSettings: 'menu_open_settings',
  CheckOverlap: 'menu_check_overlap',
  CopyForPartsFigure: 'menu_copy_for_parts_figure',
  ResetRotation: 'menu_reset_rotation',
  MergeUnion: 'menu_merge_union',
  MergeDifference: 'menu_merge_difference',
  MergeIntersection: 'menu_merge_intersection',
  Unmerge: 'menu_unmerge',
  HideSelected: 'menu_hide_selected',
  ShowAll: 'menu_show_all',
  FocusSelection: 'menu_focus_selection',
  OpenShortcuts: 'menu_open_shortcuts',
  OpenDeflection: 'menu_open_deflection',
  OpenGuide: 'menu_open_guide',
  OpenQuickstart: 'menu_open_quickstart',
  OpenManual: 'menu_open_manual',
  OpenHomepage: 'menu_open_homepage',
  About: 'menu_about',
} as const satisfies Record<string, MenuActionId>;

export type CommandMenuActionId = (typeof COMMAND_MENU_ACTIONS)[keyof typeof COMMAND_MENU_ACTIONS];

/** Cmd+H hides the application on macOS, so these take Alt there. */
export const MAC_ALT_H_COMMANDS: ReadonlySet<string> = new Set(['view.hideSelected', 'view.showAll']);

// ------------------------------------------------------------------ capture mode

export interface CaptureModeState {
  active: boolean;
  begin(): void;
  end(): void;
}

export const captureModeStore = createStore<CaptureModeState>()((set) => ({
  active: false,
  begin() {
    editorStore.getState().clearSelection();
    EditorEngine.getInstance().clearHoverVisuals();
    set({ active: true });
  },
  end() {
    set({ active: false });
  },
}));

// ------------------------------------------------------------------ action builders

type MenuDispatcher = typeof import('../project/menuController');

let dispatcher: Promise<MenuDispatcher> | null = null;

/**
 * The dispatcher module and the document flows it holds. It loads on the first menu-like
 * command (or the first document flow), not with the registry.
 */
export function loadMenuDispatcher(): Promise<MenuDispatcher> {
  dispatcher ??= import('../project/menuController').catch((error: unknown) => {
    dispatcher = null;
    throw error;
  });
  return dispatcher;
}

/** Starts loading the dispatcher ahead of the first menu action (after the first paint). */
export function preloadMenuDispatcher(): void {
  loadMenuDispatcher().catch((error: unknown) => console.warn('[commands] menu-action dispatcher failed to load:', error));
}

function menuActionCommand(id: CommandMenuActionId): () => Promise<void> {
  return async () => {
    const { handleMenuAction } = await loadMenuDispatcher();
    await handleMenuAction(id);
  };
}

function toolModeCommand(mode: ToolMode): () => void {
  return () => {
    editorStore.getState().setToolMode(mode);
    EditorEngine.getInstance().updateTransformMode();
  };
}

function presetViewCommand(view: ViewFace): () => void {
  return () => {
    const engine = EditorEngine.getInstance();
    void engine.setPresetView(view);
    engine.enterOrthographicWithFace(view);
  };
}

function alignCommand(axis: 'x' | 'y' | 'z', mode: 'min' | 'center' | 'max'): () => boolean {
  return () => objectStore.getState().alignSelected(axis, mode);
}

function distributeCommand(axis: 'x' | 'y' | 'z'): () => boolean {
  return () => objectStore.getState().distributeSelected(axis);
}

function minSelection(n: number): () => boolean {
  return () => editorStore.getState().selectedObjectIds.length >= n;
}

const key = (code: string, flags: Omit<KeyBinding, 'code'> = {}): KeyBinding => ({ code, ...flags });
const ctrl = (code: string, shift = false): KeyBinding => (shift ? { code, ctrl: true, shift: true } : { code, ctrl: true });

type Row = Omit<CommandDefinition, 'labelKey' | 'groupKey'> & { label: string; group: string };

function row(
  id: string,
  label: string,
  scope: CommandScope,
  group: string,
  defaultKey: KeyBinding | null,
  run: CommandDefinition['run'],
  extra: Partial<Pick<CommandDefinition, 'canRun' | 'blockedMessageKey' | 'runMessageKey' | 'fixed'>> = {},
): Row {
  return { id, label, scope, group, defaultKey, run, ...extra };
}

function alignRow(id: string, axis: 'x' | 'y' | 'z', kind: 'min' | 'center' | 'max' | 'distrib', message: string): Row {
  const distrib = kind === 'distrib';
  const name = id.slice('align.'.length);
  return row(
    id,
    `shortcuts.desc.align${name[0].toUpperCase()}${name.slice(1)}`,
    'design',
    'align',
    null,
    distrib ? distributeCommand(axis) : alignCommand(axis, kind),
    {
      canRun: minSelection(distrib ? 3 : 2),
      blockedMessageKey: distrib ? 'notify.distribNeedThree' : 'notify.alignNeedTwo',
      runMessageKey: message,
    },
  );
}

const A = COMMAND_MENU_ACTIONS;

const ROWS: Row[] = [
  row('file.new', 'shortcuts.desc.newFile', 'global', 'file', ctrl('KeyN'), menuActionCommand(A.New)),
  row('file.open', 'shortcuts.desc.openFile', 'global', 'file', ctrl('KeyO'), menuActionCommand(A.Open)),
  row('file.save', 'shortcuts.desc.saveFile', 'global', 'file', ctrl('KeyS'), menuActionCommand(A.Save)),
  row('file.saveAs', 'shortcuts.desc.saveAsFile', 'global', 'file', ctrl('KeyS', true), menuActionCommand(A.SaveAs)),
  row('file.quit', 'shortcuts.desc.quitApp', 'global', 'file', ctrl('KeyQ'), menuActionCommand(A.Quit)),
  row('file.welcome', 'menu.fileMenu.welcome', 'global', 'file', null, menuActionCommand(A.OpenWelcome)),
  row('file.exportStl', 'menu.fileMenu.exportStl', 'global', 'file', null, menuActionCommand(A.ExportStl)),
  row('file.exportMp4', 'menu.fileMenu.exportMp4', 'global', 'file', null, menuActionCommand(A.ExportMp4)),
  row('file.exportLaser', 'menu.fileMenu.exportLaser', 'global', 'file', null, menuActionCommand(A.ExportLaser)),
  row('file.account', 'menu.fileMenu.account', 'global', 'file', null, menuActionCommand(A.OpenAccount)),
  row('edit.undo', 'shortcuts.desc.undo', 'global', 'edit', ctrl('KeyZ'), () => void applyUndo()),
  row('edit.redo', 'shortcuts.desc.redo', 'global', 'edit', ctrl('KeyY'), () => void applyRedo()),
  row('edit.settings', 'menu.editMenu.settings', 'global', 'edit', null, menuActionCommand(A.OpenSettings)),
  row('help.shortcuts', 'menu.helpMenu.shortcuts', 'global', 'help', null, menuActionCommand(A.OpenShortcuts)),
  row('help.deflection', 'menu.helpMenu.deflection', 'global', 'help', null, menuActionCommand(A.OpenDeflection)),
  row('help.guide', 'menu.helpMenu.guide', 'global', 'help', null, menuActionCommand(A.OpenGuide)),
  row('help.quickstart', 'menu.helpMenu.quickstart', 'global', 'help', null, menuActionCommand(A.OpenQuickstart)),
  row('help.manual', 'menu.helpMenu.manual', 'global', 'help', null, menuActionCommand(A.OpenManual)),
  row('help.homepage', 'menu.helpMenu.homepage', 'global', 'help', null, menuActionCommand(A.OpenHomepage)),
  row('help.about', 'menu.helpMenu.about', 'global', 'help', null, menuActionCommand(A.About)),
  row('edit.selectAll', 'shortcuts.desc.selectAll', 'design', 'edit', ctrl('KeyA'), () => objectStore.getState().selectAll()),
  row('edit.copy', 'shortcuts.desc.copy', 'design', 'edit', ctrl('KeyC'), () => void objectStore.getState().copySelected()),
  row('edit.cut', 'shortcuts.desc.cut', 'design', 'edit', ctrl('KeyX'), () => void objectStore.getState().cutSelected()),
  row('edit.paste', 'shortcuts.desc.paste', 'design', 'edit', ctrl('KeyV'), () => void objectStore.getState().paste()),
  row('edit.group', 'shortcuts.desc.group', 'design', 'edit', ctrl('KeyG'), () => objectStore.getState().groupSelected()),
  row('edit.ungroup', 'shortcuts.desc.ungroup', 'design', 'edit', ctrl('KeyU'), () => objectStore.getState().ungroupSelected()),
  row('edit.placeOnFloor', 'shortcuts.desc.placeOnFloor', 'design', 'edit', key('KeyL'), () => objectStore.getState().placeOnFloor(), {
    canRun: minSelection(1),
    blockedMessageKey: 'notify.needSelection',
    runMessageKey: 'notify.placedOnFloor',
  }),
  row('edit.checkOverlap', 'shortcuts.desc.checkOverlap', 'design', 'edit', key('KeyO'), menuActionCommand(A.CheckOverlap)),
  row('edit.copyForPartsFigure', 'menu.selectMenu.copyForPartsFigure', 'design', 'edit', null, menuActionCommand(A.CopyForPartsFigure)),
  row('edit.resetRotation', 'menu.selectMenu.resetRotation', 'design', 'edit', null, menuActionCommand(A.ResetRotation)),
  row('edit.delete', 'shortcuts.desc.delete', 'design', 'edit', key('Delete'), () => objectStore.getState().removeSelectedObjects(), {
    fixed: true,
  }),
  row('boolean.union', 'menu.selectMenu.mergeUnion', 'design', 'boolean', null, menuActionCommand(A.MergeUnion)),
  row('boolean.difference', 'menu.selectMenu.mergeDifference', 'design', 'boolean', null, menuActionCommand(A.MergeDifference)),
  row('boolean.intersection', 'menu.selectMenu.mergeIntersection', 'design', 'boolean', null, menuActionCommand(A.MergeIntersection)),
  row('boolean.unmerge', 'menu.selectMenu.unmerge', 'design', 'boolean', null, menuActionCommand(A.Unmerge)),
  row('tool.move', 'shortcuts.desc.toolMove', 'designMotion', 'tool', key('KeyV'), toolModeCommand('move')),
  row('tool.rotate', 'shortcuts.desc.toolRotate', 'designMotion', 'tool', key('KeyR'), toolModeCommand('rotate')),
  row('tool.scale', 'shortcuts.desc.toolScale', 'design', 'tool', key('KeyS'), toolModeCommand('scale')),
  row('tool.edge', 'shortcuts.desc.toolEdge', 'design', 'tool', key('KeyE'), toolModeCommand('edge')),
  row('tool.measure', 'shortcuts.desc.toolMeasure', 'design', 'tool', key('KeyM'), toolModeCommand('measureDistance')),
  row('add.dimension', 'shortcuts.desc.addDimension', 'design', 'annotation', key('KeyD'), toolModeCommand('addDimension')),
  row('add.ordinateDimension', 'shortcuts.desc.addOrdinateDimension', 'design', 'annotation', key('KeyK'), toolModeCommand('addOrdinateDimension')),
  row('add.protractor', 'shortcuts.desc.addProtractor', 'design', 'annotation', key('KeyP'), toolModeCommand('addProtractor')),
  row('add.screw', 'shortcuts.desc.addScrew', 'design', 'annotation', key('KeyW'), toolModeCommand('addScrew')),
  row('add.comment', 'shortcuts.desc.addComment', 'design', 'annotation', key('KeyC'), toolModeCommand('addComment')),
  row('add.textBoard', 'shortcuts.desc.addTextBoard', 'design', 'annotation', key('KeyT'), toolModeCommand('addTextBoard')),
  alignRow('align.fbMax', 'z', 'max', 'notify.alignedFbMax'),
  alignRow('align.fbCenter', 'z', 'center', 'notify.alignedFbCenter'),
  alignRow('align.fbDistrib', 'z', 'distrib', 'notify.distributedFb'),
  alignRow('align.fbMin', 'z', 'min', 'notify.alignedFbMin'),
  alignRow('align.lrMax', 'x', 'max', 'notify.alignedLrMax'),
  alignRow('align.lrCenter', 'x', 'center', 'notify.alignedLrCenter'),
  alignRow('align.lrDistrib', 'x', 'distrib', 'notify.distributedLr'),
  alignRow('align.lrMin', 'x', 'min', 'notify.alignedLrMin'),
  alignRow('align.tbMin', 'y', 'min', 'notify.alignedTbMin'),
  alignRow('align.tbCenter', 'y', 'center', 'notify.alignedTbCenter'),
  alignRow('align.tbDistrib', 'y', 'distrib', 'notify.distributedTb'),
  alignRow('align.tbMax', 'y', 'max', 'notify.alignedTbMax'),
  row('view.hideSelected', 'shortcuts.desc.hideSelected', 'design', 'view', ctrl('KeyH'), menuActionCommand(A.HideSelected)),
  row('view.showAll', 'shortcuts.desc.showAll', 'design', 'view', ctrl('KeyH', true), menuActionCommand(A.ShowAll)),
  row('view.focusSelection', 'shortcuts.desc.focusSelection', 'design', 'view', key('F9'), menuActionCommand(A.FocusSelection)),
  row('view.top', 'shortcuts.desc.viewTop', 'design', 'view', key('F2'), presetViewCommand('top')),
  row('view.left', 'shortcuts.desc.viewLeft', 'design', 'view', key('F3'), presetViewCommand('left')),
  row('view.front', 'shortcuts.desc.viewFront', 'design', 'view', key('F4'), presetViewCommand('front')),
  row('view.bottom', 'shortcuts.desc.viewBottom', 'design', 'view', key('F5'), presetViewCommand('bottom')),
  row('view.right', 'shortcuts.desc.viewRight', 'design', 'view', key('F6'), presetViewCommand('right')),
  row('view.back', 'shortcuts.desc.viewBack', 'design', 'view', key('F7'), presetViewCommand('back')),
  row('view.dropOnFloor', 'view.dropOnFloor', 'design', 'view', null, () => objectStore.getState().dropOnFloor(), {
    canRun: minSelection(1),
    blockedMessageKey: 'notify.needSelection',
  }),
  row('view.capture', 'toolbar.capture', 'design', 'view', null, () => captureModeStore.getState().begin()),
];

export const COMMANDS: readonly CommandDefinition[] = Object.freeze(
  ROWS.map(({ label, group, ...rest }) => Object.freeze({ ...rest, labelKey: label, groupKey: `shortcuts.category.${group}` })),
);

export const COMMANDS_BY_ID: ReadonlyMap<string, CommandDefinition> = new Map(COMMANDS.map((c) => [c.id, c]));

const TABLE_INDEX: ReadonlyMap<string, number> = new Map(COMMANDS.map((c, i) => [c.id, i]));

// ------------------------------------------------------------------ platform

/** True when the user agent names a Mac. */
export function isMacPlatform(): boolean {
  const agent = typeof navigator === 'undefined' ? undefined : navigator.userAgent;
  if (typeof agent !== 'string') return false;
  return /macintosh|mac os x/i.test(agent);
}

export function isMacDesktopHost(): boolean {
  return isDesktopHost() && isMacPlatform();
}

// ------------------------------------------------------------------ key texts

export function keyBindingToString(binding: KeyBinding): string {
  const parts: string[] = [];
  if (binding.ctrl) parts.push('Ctrl');
  if (binding.shift) parts.push('Shift');
  if (binding.alt) parts.push('Alt');
  parts.push(binding.code);
  return parts.join('+');
}

export interface KeyEventLike {
  code: string;
  ctrlKey?: boolean;
  metaKey?: boolean;
  shiftKey?: boolean;
  altKey?: boolean;
}

export function keyEventToString(event: KeyEventLike): string {
  return keyBindingToString({
    code: event.code,
    ctrl: Boolean(event.ctrlKey || event.metaKey),
    shift: Boolean(event.shiftKey),
    alt: Boolean(event.altKey),
  });
}

const CODE_LABELS: Record<string, string> = {
  Escape: 'Esc',
  ArrowUp: '↑',
  ArrowDown: '↓',
  ArrowLeft: '←',
  ArrowRight: '→',
  Minus: '-',
  Equal: '=',
  BracketLeft: '[',
  BracketRight: ']',
  Semicolon: ';',
  Quote: "'",
  Comma: ',',
  Period: '.',
  Slash: '/',
  Backslash: '\\',
  Backquote: '`',
};

export function keyCodeLabel(code: string): string {
  let match = /^Key([A-Z])$/.exec(code);
  if (match) return match[1];
  match = /^Digit([0-9])$/.exec(code);
  if (match) return match[1];
  match = /^Numpad([0-9])$/.exec(code);
  if (match) return `Num${match[1]}`;
  return CODE_LABELS[code] ?? code;
}

export function formatKeyBinding(binding: KeyBinding): string {
  return keyBindingToString({ ...binding, code: keyCodeLabel(binding.code) });
}

const MAC_GLYPH: Record<string, string> = { Alt: '⌥', Shift: '⇧', Ctrl: '⌘' };
const MAC_GLYPH_ORDER = ['⌥', '⇧', '⌘'];

function splitDisplayText(text: string): string[] {
  // "Ctrl+=" and "Ctrl++" both end with their key; a trailing "+" is the plus key itself
  const parts = text.split('+');
  if (parts.length > 1 && parts[parts.length - 1] === '' && parts[parts.length - 2] === '') {
    parts.splice(parts.length - 2, 2, '+');
  }
  return parts;
}

export function toMacShortcutText(text: string): string {
  if (!isMacPlatform()) return text;
  const parts = splitDisplayText(text);
  const keyPart = parts[parts.length - 1];
  const modifiers = parts.slice(0, -1);
  if (modifiers.length === 0) return keyPart;
  const glyphs = MAC_GLYPH_ORDER.filter((glyph) => modifiers.some((m) => MAC_GLYPH[m] === glyph));
  return `${glyphs.join('')}${keyPart}`;
}

export function shortcutKeyCaps(text: string): string[] {
  if (!isMacPlatform()) return [text];
  const parts = splitDisplayText(text);
  const glyphs = parts.filter((p) => p in MAC_GLYPH).map((p) => MAC_GLYPH[p]);
  glyphs.sort((a, b) => MAC_GLYPH_ORDER.indexOf(a) - MAC_GLYPH_ORDER.indexOf(b));
  return [...glyphs, ...parts.filter((p) => !(p in MAC_GLYPH))];
}

// ------------------------------------------------------------------ bindings

export function effectiveDefaultKey(command: CommandDefinition): KeyBinding | null {
  const binding = command.defaultKey;
  if (!binding) return null;
  if (binding.ctrl && MAC_ALT_H_COMMANDS.has(command.id) && isMacPlatform()) {
    return binding.shift ? { code: binding.code, shift: true, alt: true } : { code: binding.code, alt: true };
  }
  return binding;
}

export function buildShortcutBindings(overrides: ShortcutOverrides = {}): ShortcutBindings {
  const byScope = new Map<CommandScope, Map<string, string>>();
  const byAction = new Map<string, KeyBinding>();
  for (const command of COMMANDS) {
    const binding = Object.prototype.hasOwnProperty.call(overrides, command.id)
      ? overrides[command.id]
      : effectiveDefaultKey(command);
    if (!binding) continue;
    byAction.set(command.id, binding);
    let scoped = byScope.get(command.scope);
    if (!scoped) {
      scoped = new Map();
      byScope.set(command.scope, scoped);
    }
    const text = keyBindingToString(binding);
    if (!scoped.has(text)) scoped.set(text, command.id);
  }
  return { byScope, byAction };
}

let cache: ShortcutBindings | null = null;

export function getShortcutBindings(): ShortcutBindings {
  cache ??= buildShortcutBindings();
  return cache;
}

export function applyShortcutOverrides(overrides: ShortcutOverrides = {}): void {
  cache = buildShortcutBindings(overrides);
}

export function getCommandBinding(id: string): KeyBinding | null {
  return getShortcutBindings().byAction.get(id) ?? null;
}

/** Mode-bound scopes live in `mode`, checked before the global scope. */
export function resolveShortcutCommand(
  bindings: ShortcutBindings,
  event: KeyEventLike,
  mode: AppMode,
): CommandDefinition | null {
  const text = keyEventToString(event);
  let found: string | undefined;
  for (const [scope, modes] of Object.entries(SCOPE_MODES) as [CommandScope, readonly AppMode[]][]) {
    if (scope === 'global' || !modes.includes(mode)) continue;
    const id = bindings.byScope.get(scope)?.get(text);
    // across scopes of one mode the earlier table row wins, as within a scope
    if (id !== undefined && (found === undefined || TABLE_INDEX.get(id)! < TABLE_INDEX.get(found)!)) found = id;
  }
  found ??= bindings.byScope.get('global')?.get(text);
  return found === undefined ? null : (COMMANDS_BY_ID.get(found) ?? null);
}

export function scopesOverlap(a: CommandScope, b: CommandScope): boolean {
  return SCOPE_MODES[a].some((mode) => SCOPE_MODES[b].includes(mode));
}

function commandsSharingKey(id: string, overrides: ShortcutOverrides, scoped: boolean): CommandDefinition[] {
  const command = COMMANDS_BY_ID.get(id);
  if (!command) return [];
  const { byAction } = buildShortcutBindings(overrides);
  const own = byAction.get(id);
  if (!own) return [];
  const text = keyBindingToString(own);
  return COMMANDS.filter((other) => {
    if (other.id === id) return false;
    const binding = byAction.get(other.id);
    if (!binding || keyBindingToString(binding) !== text) return false;
    return !scoped || scopesOverlap(command.scope, other.scope);
  });
}

/**
 * Commands whose key equals the key `binding` would give `id`, where both can be live in one mode.
 * The shortcut editor asks this before it stores `binding` for `id`.
 */
export function findShortcutConflicts(binding: KeyBinding, id: string, overrides: ShortcutOverrides = {}): CommandDefinition[] {
  return commandsSharingKey(id, { ...overrides, [id]: binding }, true);
}

export function findCommandsWithKey(binding: KeyBinding, id: string, overrides: ShortcutOverrides = {}): CommandDefinition[] {
  return commandsSharingKey(id, { ...overrides, [id]: binding }, false);
}

export function shortcutLabelFor(id: string): string | undefined {
  const binding = getCommandBinding(id);
  return binding ? formatKeyBinding(binding) : undefined;
}

export function tooltipWithShortcut(label: string, id: string): string {
  const binding = getCommandBinding(id);
  return binding ? `${label} (${toMacShortcutText(formatKeyBinding(binding))})` : label;
}

// ------------------------------------------------------------------ running

export const BLOCKED_TOAST_MS = 2000;
export const RUN_TOAST_MS = 1500;

/**
 * Runs one command as its key would: a refusing guard shows its warning; otherwise the action
 * runs, and its success message shows only when the action reports a change.
 */
export async function executeCommand(command: CommandDefinition): Promise<void> {
  if (command.canRun && !command.canRun()) {
    if (command.blockedMessageKey) {
      notify(t(command.blockedMessageKey), { severity: 'warning', duration: BLOCKED_TOAST_MS });
    }
    return;
  }
  let result: CommandResult;
  try {
    result = await command.run();
  } catch (error) {
    console.warn(`[commands] ${command.id} failed:`, error);
    return;
  }
  if (command.runMessageKey && result === true) {
    notify(t(command.runMessageKey), { severity: 'success', duration: RUN_TOAST_MS });
  }
}

/**
 * Runs the command `id` as its key would. Menu items and toolbar buttons that stand for a
 * command call this, so keys, menus and buttons share one path.
 */
export function runCommand(id: string): Promise<void> {
  const command = COMMANDS_BY_ID.get(id);
  if (!command) {
    console.warn('[commands] unknown command:', id);
    return Promise.resolve();
  }
  return executeCommand(command);
}

/**
 * The registry's side of the engine's key handler: when the event names a command live in
 * `mode`, its default action is suppressed, the command runs and true is returned.
 */
export function runShortcutKeyEvent(event: KeyboardEvent | (KeyEventLike & { preventDefault?: () => void }), mode: AppMode): boolean {
  const command = resolveShortcutCommand(getShortcutBindings(), event, mode);
  if (!command) return false;
  event.preventDefault?.();
  void executeCommand(command);
  return true;
}
