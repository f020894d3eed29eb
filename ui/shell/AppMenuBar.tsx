// The in-window menu bar: File, Edit, Select, View and Help, or one menu button when narrow.
import { Menu as MenuIcon } from 'lucide-react';
import { useStore } from 'zustand';
import { isDesktopHost } from '../platform/desktopHost';
import { useLanguage } from '../foundation/i18nContext';
import { MenuBar, MenuButton, MenuItem, MenuSeparator, MenuSubmenu } from '../foundation/MenuBar';
import { settingsStore } from '../foundation/settingsStore';
import { useNarrowWindow } from '../foundation/widthQueries';
import { editorStore, PERSPECTIVE_FOV, type DrawMode, type PartsLabelDisplayMode, type PerspectiveStrength } from '../model/editorStore';
import { shortcutKeyCaps, shortcutLabelFor } from './commandRegistry';
import { getEngine } from './engineAccess';
import { laterExport, laterStore, useLaterStore } from './laterModules';
import { runMenuAction } from './menuDispatch';
import { recentMenuDisabled } from './selectionFacts';
import { useAppMode, useDisabledItems, useShortcutOverrides } from './useShellState';

interface RecentFileEntry {
  path: string;
  name?: string;
}
type TextSize = 'small' | 'medium' | 'large';

const EMPTY_LIST: RecentFileEntry[] = [];

/** The key caps text of a command for a menu's shortcut column. */
function keyText(commandId: string): string | undefined {
  const label = shortcutLabelFor(commandId);
  return label ? shortcutKeyCaps(label).join('+') : undefined;
}

function ActionItem({ label, command, action, disabled }: { label: string; command?: string; action: string; disabled?: boolean }) {
  return <MenuItem label={label} shortcut={command ? keyText(command) : undefined} disabled={disabled} onSelect={() => void runMenuAction(action)} />;
}

async function openRecent(path: string): Promise<void> {
  const open = await laterExport<(path: string) => unknown>('project', 'openProjectFromPath');
  if (open) await open(path);
}

function FileMenu() {
  const { t } = useLanguage();
  const recent = useLaterStore<{ list?: RecentFileEntry[] }, RecentFileEntry[]>('recentFilesStore', (s) => s.list ?? EMPTY_LIST, EMPTY_LIST);
  const loggedIn = useLaterStore<{ state?: { kind?: string } }, boolean>('authStateStore', (s) => s.state?.kind === 'logged-in', false);
  const k = (name: string) => t(`menu.fileMenu.${name}`);
  return (
    <>
      <ActionItem label={k('welcome')} command="file.welcome" action="menu_open_welcome" />
      <MenuSeparator />
      <ActionItem label={k('new')} command="file.new" action="menu_new" />
      <MenuSeparator />
      <ActionItem label={k('open')} command="file.open" action="menu_open" />
      <MenuSubmenu label={k('recent')} disabled={recentMenuDisabled(isDesktopHost(), recent.length)}>
        {recent.map((file) => (
          <MenuItem key={file.path} label={<span title={file.path}>{file.path}</span>} onSelect={() => void openRecent(file.path)} />
        ))}
        {recent.length > 0 && <MenuSeparator />}
        <MenuItem
          label={k('clearRecent')}
          disabled={recent.length === 0}
          onSelect={() => (laterStore<{ clearRecentFiles?: () => void }>('recentFilesStore')?.getState().clearRecentFiles?.())}
        />
      </MenuSubmenu>
      <MenuSeparator />
      <ActionItem label={k('save')} command="file.save" action="menu_save" />
      <ActionItem label={k('saveAs')} command="file.saveAs" action="menu_save_as" />
      <MenuSeparator />
      <MenuSubmenu label={k('export')}>
        <ActionItem label={k('exportStl')} command="file.exportStl" action="menu_export_stl" />
        <ActionItem label={k('exportMp4')} command="file.exportMp4" action="menu_export_mp4" />
        <ActionItem label={k('exportLaser')} command="file.exportLaser" action="menu_export_laser" />
      </MenuSubmenu>
      {loggedIn && (
        <>
          <MenuSeparator />
          <ActionItem label={k('account')} command="file.account" action="menu_open_account" />
        </>
      )}
      <MenuSeparator />
      <ActionItem label={k('quit')} command="file.quit" action="menu_quit" />
    </>
  );
}

function EditMenu() {
  const { t } = useLanguage();
  const off = useDisabledItems();
  const k = (name: string) => t(`menu.editMenu.${name}`);
  return (
    <>
      <ActionItem label={k('undo')} command="edit.undo" action="menu_undo" disabled={off.undo} />
      <ActionItem label={k('redo')} command="edit.redo" action="menu_redo" disabled={off.redo} />
      <MenuSeparator />
      <ActionItem label={k('selectAll')} command="edit.selectAll" action="menu_select_all" />
      <MenuSeparator />
      <ActionItem label={k('copy')} command="edit.copy" action="menu_copy" disabled={off.copy} />
      <ActionItem label={k('cut')} command="edit.cut" action="menu_cut" disabled={off.cut} />
      <ActionItem label={k('paste')} command="edit.paste" action="menu_paste" />
      <MenuSeparator />
      <ActionItem label={k('checkOverlap')} command="edit.checkOverlap" action="menu_check_overlap" />
      <MenuSeparator />
      <ActionItem label={k('settings')} command="edit.settings" action="menu_open_settings" />
    </>
  );
}

function SelectMenu() {
  const { t } = useLanguage();
  const off = useDisabledItems();
  const k = (name: string) => t(`menu.selectMenu.${name}`);
  return (
    <>
      <ActionItem label={k('group')} command="edit.group" action="menu_group" disabled={off.group} />
      <ActionItem label={k('ungroup')} command="edit.ungroup" action="menu_ungroup" disabled={off.ungroup} />
      <MenuSubmenu label={k('mergeGroup')}>
        <ActionItem label={k('mergeUnion')} command="boolean.union" action="menu_merge_union" disabled={off.mergeUnion} />
        <ActionItem label={k('mergeDifference')} command="boolean.difference" action="menu_merge_difference" disabled={off.mergeDifference} />
        <ActionItem label={k('mergeIntersection')} command="boolean.intersection" action="menu_merge_intersection" disabled={off.mergeIntersection} />
        <ActionItem label={k('unmerge')} command="boolean.unmerge" action="menu_unmerge" disabled={off.unmerge} />
      </MenuSubmenu>
      <MenuSeparator />
      <ActionItem label={k('hideSelected')} command="view.hideSelected" action="menu_hide_selected" disabled={off.hideSelected} />
      <ActionItem label={k('showAll')} command="view.showAll" action="menu_show_all" disabled={off.showAll} />
      <MenuSeparator />
      <ActionItem label={k('focusSelection')} command="view.focusSelection" action="menu_focus_selection" disabled={off.focusSelection} />
      <ActionItem label={k('resetRotation')} command="edit.resetRotation" action="menu_reset_rotation" disabled={off.resetRotation} />
      <MenuSeparator />
      <ActionItem label={k('copyForPartsFigure')} command="edit.copyForPartsFigure" action="menu_copy_for_parts_figure" disabled={off.copyForPartsFigure} />
    </>
  );
}

// Display changes shared by the View menu and the view toolbar.
export const viewActions = {
  setDrawMode(mode: DrawMode) {
    editorStore.getState().setDrawMode(mode);
    getEngine()?.setDrawMode?.(mode);
  },
  toggleShadow() {
    editorStore.getState().toggleShadow();
    getEngine()?.setShadowEnabled?.(editorStore.getState().showShadow);
  },
  toggleFloor() {
    editorStore.getState().toggleFloor();
    getEngine()?.setFloorVisible?.(editorStore.getState().showFloor);
  },
  toggleOutline() {
    const settings = settingsStore.getState();
    settings.setOutlineEnabled(!settings.outlineEnabled);
  },
  setPerspective(strength: PerspectiveStrength) {
    editorStore.getState().setPerspectiveStrength(strength);
    getEngine()?.setFov?.(PERSPECTIVE_FOV[strength]);
  },
  setTextSize(size: TextSize) {
    const store = laterStore<{ setTextSize?: (s: TextSize) => void }>('annotationTextSizeStore');
    if (!store) return;
    store.getState().setTextSize?.(size);
    editorStore.getState().setDirty(true);
  },
  toggleWalkthrough() {
    laterStore<{ toggle?: () => void }>('walkthroughStore')?.getState().toggle?.();
  },
};

const DRAW_MODES: [DrawMode, string][] = [
  ['faceAndEdge', 'styleFaceAndEdge'],
  ['faceAndEdgeAll', 'styleFaceAndEdgeAll'],
  ['faceOnly', 'styleFaceOnly'],
  ['edgeOnly', 'styleEdgeOnly'],
];
const STRENGTHS: [PerspectiveStrength, string][] = [
  ['weak', 'perspectiveWeak'],
  ['medium', 'perspectiveMedium'],
  ['strong', 'perspectiveStrong'],
];
const TEXT_SIZES: [TextSize, string][] = [
  ['small', 'textSizeSmall'],
  ['medium', 'textSizeMedium'],
  ['large', 'textSizeLarge'],
];
const LABEL_MODES: [PartsLabelDisplayMode, string][] = [
  ['none', 'partsLabelNone'],
  ['name', 'partsLabelName'],
  ['id', 'partsLabelId'],
  ['nameAndId', 'partsLabelNameAndId'],
];

function ViewMenu() {
  const { t } = useLanguage();
  const mode = useAppMode();
  const drawMode = useStore(editorStore, (s) => s.drawMode);
  const shadow = useStore(editorStore, (s) => s.showShadow);
  const floor = useStore(editorStore, (s) => s.showFloor);
  const strength = useStore(editorStore, (s) => s.perspectiveStrength);
  const coord = useStore(editorStore, (s) => s.coordSpace);
  const labels = useStore(editorStore, (s) => s.partsLabelDisplayMode);
  const outline = useStore(settingsStore, (s) => s.outlineEnabled);
  const textSize = useLaterStore<{ textSize?: TextSize }, TextSize | null>('annotationTextSizeStore', (s) => s.textSize ?? null, null);
  const walking = useLaterStore<{ active?: boolean }, boolean>('walkthroughStore', (s) => s.active === true, false);
  const k = (name: string) => t(`menu.viewMenu.${name}`);
  return (
    <>
      <MenuSubmenu label={k('style')}>
        {DRAW_MODES.map(([value, key]) => (
          <MenuItem key={value} label={k(key)} checked={drawMode === value} onSelect={() => viewActions.setDrawMode(value)} />
        ))}
      </MenuSubmenu>
      <MenuItem label={k('shadow')} checked={shadow} onSelect={viewActions.toggleShadow} />
      <MenuItem label={k('floor')} checked={floor} onSelect={viewActions.toggleFloor} />
      <MenuItem label={k('outline')} checked={outline} onSelect={viewActions.toggleOutline} />
      <MenuSubmenu label={k('perspective')}>
        {STRENGTHS.map(([value, key]) => (
          <MenuItem key={value} label={k(key)} checked={strength === value} onSelect={() => viewActions.setPerspective(value)} />
        ))}
      </MenuSubmenu>
      <MenuSubmenu label={k('textSize')} disabled={textSize === null}>
        {TEXT_SIZES.map(([value, key]) => (
          <MenuItem key={value} label={k(key)} checked={textSize === value} onSelect={() => viewActions.setTextSize(value)} />
        ))}
      </MenuSubmenu>
      <MenuSubmenu label={k('coord')}>
        <MenuItem label={k('coordWorld')} checked={coord === 'world'} onSelect={() => editorStore.getState().setCoordSpace('world')} />
        <MenuItem label={k('coordLocal')} checked={coord === 'local'} onSelect={() => editorStore.getState().setCoordSpace('local')} />
      </MenuSubmenu>
      <MenuSeparator />
      <MenuSubmenu label={k('partsLabel')}>
        {LABEL_MODES.map(([value, key]) => (
          <MenuItem key={value} label={k(key)} checked={labels === value} onSelect={() => editorStore.getState().setPartsLabelDisplayMode(value)} />
        ))}
      </MenuSubmenu>
      <MenuSeparator />
      <MenuItem label={k('walkthrough')} checked={walking} disabled={mode !== 'design'} onSelect={viewActions.toggleWalkthrough} />
    </>
  );
}

function HelpMenu() {
  const { t } = useLanguage();
  const k = (name: string) => t(`menu.helpMenu.${name}`);
  return (
    <>
      <ActionItem label={k('guide')} command="help.guide" action="menu_open_guide" />
      <ActionItem label={k('quickstart')} command="help.quickstart" action="menu_open_quickstart" />
      <ActionItem label={k('manual')} command="help.manual" action="menu_open_manual" />
      <MenuSeparator />
      <ActionItem label={k('shortcuts')} command="help.shortcuts" action="menu_open_shortcuts" />
      <ActionItem label={k('deflection')} command="help.deflection" action="menu_open_deflection" />
      <MenuSeparator />
      <ActionItem label={k('homepage')} command="help.homepage" action="menu_open_homepage" />
      <MenuSeparator />
      <ActionItem label={k('about')} command="help.about" action="menu_about" />
    </>
  );
}

const MENUS = [
  ['menu.file', FileMenu],
  ['menu.edit', EditMenu],
  ['menu.select', SelectMenu],
  ['menu.view', ViewMenu],
  ['menu.help', HelpMenu],
] as const;

export function AppMenuBar() {
  const { t } = useLanguage();
  const narrow = useNarrowWindow();
  useShortcutOverrides();
  if (narrow) {
    return (
      <MenuBar>
        <MenuButton label="" icon={<MenuIcon size={16} aria-label={t('common.openMenu')} />}>
          {MENUS.map(([key, Items]) => (
            <MenuSubmenu key={key} label={t(key)}>
              <Items />
            </MenuSubmenu>
          ))}
        </MenuButton>
      </MenuBar>
    );
  }
  return (
    <MenuBar>
      {MENUS.map(([key, Items]) => (
        <MenuButton key={key} label={t(key)}>
          <Items />
        </MenuButton>
      ))}
    </MenuBar>
  );
}
