// The in-window menu bar: File, Edit, Select, View and Help, or one menu button when narrow.
import { Menu as MenuIcon } from 'lucide-react';
import { useStore } from 'zustand';
import { annotationTextSizeStore, type AnnotationTextSize } from '../annotations/annotationTextSizeStore';
import { isDesktopHost } from '../platform/desktopHost';
import { useLanguage } from '../foundation/i18nContext';
import { MenuBar, MenuButton, MenuItem, MenuSeparator, MenuSubmenu } from '../foundation/MenuBar';
import { settingsStore } from '../foundation/settingsStore';
import { useNarrowWindow } from '../foundation/widthQueries';
import { editorStore, PERSPECTIVE_FOV, type DrawMode, type PartsLabelDisplayMode, type PerspectiveStrength } from '../model/editorStore';
import { EditorEngine } from '../viewport/EditorEngine';
import { walkthroughStore } from '../viewport/walkthrough';
import { recentFilesStore } from '../project/recentFilesStore';
import { loadMenuDispatcher, runCommand, shortcutKeyCaps, shortcutLabelFor } from './commandRegistry';
import { useLaterStore } from './laterModules';
import { recentMenuDisabled } from './selectionFacts';
import { useAppMode, useDisabledItems, useShortcutOverrides } from './useShellState';

type TextSize = AnnotationTextSize;

/** The key caps text of a command for a menu's shortcut column. */
function keyText(commandId: string): string | undefined {
  const label = shortcutLabelFor(commandId);
  return label ? shortcutKeyCaps(label).join('+') : undefined;
}

/** A menu item that runs a registry command, as its key and its toolbar button do. */
function CommandItem({ label, command, disabled }: { label: string; command: string; disabled?: boolean }) {
  return <MenuItem label={label} shortcut={keyText(command)} disabled={disabled} onSelect={() => void runCommand(command)} />;
}

async function openRecent(path: string): Promise<void> {
  const { openProjectFromPath } = await loadMenuDispatcher();
  await openProjectFromPath(path);
}

function FileMenu() {
  const { t } = useLanguage();
  const recent = useStore(recentFilesStore, (s) => s.list);
  const loggedIn = useLaterStore<{ state?: { kind?: string } }, boolean>('authStateStore', (s) => s.state?.kind === 'logged-in', false);
  const k = (name: string) => t(`menu.fileMenu.${name}`);
  return (
    <>
      <CommandItem label={k('welcome')} command="file.welcome" />
      <MenuSeparator />
      <CommandItem label={k('new')} command="file.new" />
      <MenuSeparator />
      <CommandItem label={k('open')} command="file.open" />
      <MenuSubmenu label={k('recent')} disabled={recentMenuDisabled(isDesktopHost(), recent.length)}>
        {recent.map((file) => (
          <MenuItem key={file.path} label={<span title={file.path}>{file.path}</span>} onSelect={() => void openRecent(file.path)} />
        ))}
        {recent.length > 0 && <MenuSeparator />}
        <MenuItem
          label={k('clearRecent')}
          disabled={recent.length === 0}
          onSelect={() => recentFilesStore.getState().clearRecentFiles()}
        />
      </MenuSubmenu>
      <MenuSeparator />
      <CommandItem label={k('save')} command="file.save" />
      <CommandItem label={k('saveAs')} command="file.saveAs" />
      <MenuSeparator />
      <MenuSubmenu label={k('export')}>
        <CommandItem label={k('exportStl')} command="file.exportStl" />
        <CommandItem label={k('exportMp4')} command="file.exportMp4" />
        <CommandItem label={k('exportLaser')} command="file.exportLaser" />
      </MenuSubmenu>
      {loggedIn && (
        <>
          <MenuSeparator />
          <CommandItem label={k('account')} command="file.account" />
        </>
      )}
      <MenuSeparator />
      <CommandItem label={k('quit')} command="file.quit" />
    </>
  );
}

function EditMenu() {
  const { t } = useLanguage();
  const off = useDisabledItems();
  const k = (name: string) => t(`menu.editMenu.${name}`);
  return (
    <>
      <CommandItem label={k('undo')} command="edit.undo" disabled={off.undo} />
      <CommandItem label={k('redo')} command="edit.redo" disabled={off.redo} />
      <MenuSeparator />
      <CommandItem label={k('selectAll')} command="edit.selectAll" />
      <MenuSeparator />
      <CommandItem label={k('copy')} command="edit.copy" disabled={off.copy} />
      <CommandItem label={k('cut')} command="edit.cut" disabled={off.cut} />
      <CommandItem label={k('paste')} command="edit.paste" />
      <MenuSeparator />
      <CommandItem label={k('checkOverlap')} command="edit.checkOverlap" />
      <MenuSeparator />
      <CommandItem label={k('settings')} command="edit.settings" />
    </>
  );
}

function SelectMenu() {
  const { t } = useLanguage();
  const off = useDisabledItems();
  const k = (name: string) => t(`menu.selectMenu.${name}`);
  return (
    <>
      <CommandItem label={k('group')} command="edit.group" disabled={off.group} />
      <CommandItem label={k('ungroup')} command="edit.ungroup" disabled={off.ungroup} />
      <MenuSubmenu label={k('mergeGroup')}>
        <CommandItem label={k('mergeUnion')} command="boolean.union" disabled={off.mergeUnion} />
        <CommandItem label={k('mergeDifference')} command="boolean.difference" disabled={off.mergeDifference} />
        <CommandItem label={k('mergeIntersection')} command="boolean.intersection" disabled={off.mergeIntersection} />
        <CommandItem label={k('unmerge')} command="boolean.unmerge" disabled={off.unmerge} />
      </MenuSubmenu>
      <MenuSeparator />
      <CommandItem label={k('hideSelected')} command="view.hideSelected" disabled={off.hideSelected} />
      <CommandItem label={k('showAll')} command="view.showAll" disabled={off.showAll} />
      <MenuSeparator />
      <CommandItem label={k('focusSelection')} command="view.focusSelection" disabled={off.focusSelection} />
      <CommandItem label={k('resetRotation')} command="edit.resetRotation" disabled={off.resetRotation} />
      <MenuSeparator />
      <CommandItem label={k('copyForPartsFigure')} command="edit.copyForPartsFigure" disabled={off.copyForPartsFigure} />
    </>
  );
}

// Display changes shared by the View menu and the view toolbar.
export const viewActions = {
  setDrawMode(mode: DrawMode) {
    editorStore.getState().setDrawMode(mode);
    EditorEngine.getInstance().setDrawMode(mode);
  },
  toggleShadow() {
    editorStore.getState().toggleShadow();
    EditorEngine.getInstance().setShadowEnabled(editorStore.getState().showShadow);
  },
  toggleFloor() {
    editorStore.getState().toggleFloor();
    EditorEngine.getInstance().setFloorVisible(editorStore.getState().showFloor);
  },
  toggleOutline() {
    const settings = settingsStore.getState();
    settings.setOutlineEnabled(!settings.outlineEnabled);
  },
  setPerspective(strength: PerspectiveStrength) {
    editorStore.getState().setPerspectiveStrength(strength);
    EditorEngine.getInstance().setFov(PERSPECTIVE_FOV[strength]);
  },
  setTextSize(size: TextSize) {
    annotationTextSizeStore.getState().setTextSize(size);
    editorStore.getState().setDirty(true);
  },
  toggleWalkthrough() {
    walkthroughStore.getState().toggle();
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
  const textSize = useStore(annotationTextSizeStore, (s) => s.textSize);
  const walking = useStore(walkthroughStore, (s) => s.active);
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
      <MenuSubmenu label={k('textSize')}>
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
      <CommandItem label={k('guide')} command="help.guide" />
      <CommandItem label={k('quickstart')} command="help.quickstart" />
      <CommandItem label={k('manual')} command="help.manual" />
      <MenuSeparator />
      <CommandItem label={k('shortcuts')} command="help.shortcuts" />
      <CommandItem label={k('deflection')} command="help.deflection" />
      <MenuSeparator />
      <CommandItem label={k('homepage')} command="help.homepage" />
      <MenuSeparator />
      <CommandItem label={k('about')} command="help.about" />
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
