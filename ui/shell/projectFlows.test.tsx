// @vitest-environment happy-dom
// The shell's ways into the document flows: the recent files of the File menu, a project given
// on the command line, and a file dropped on the 3D view. Inside a stand-in host.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '../foundation/i18n';
import { LanguageProvider } from '../foundation/i18nContext';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { click, mount, unmountAll } from '../foundation/testUtils';
import { editorStore } from '../model/editorStore';
import { layerStore } from '../model/layerStore';
import { objectStore } from '../model/objectStore';
import { createBoardPlain } from '../model/records';
import type { ObjectPlain } from '../model/types';
import { dialogVisibilityStore } from '../project/dialogVisibilityStore';
import { RECENT_FILES_KEY, recentFilesStore } from '../project/recentFilesStore';
import { installTestHost, type TestHost } from '../project/testHost';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, freshEngine } from '../viewport/testEngine';
import { AppMenuBar } from './AppMenuBar';
import { openDroppedProject, projectDropSteps } from './projectDrop';
import { openCommandLineProject } from './startupLoads';

const V0 = { x: 0, y: 0, z: 0 };

let host: TestHost;
/** The file given on the command line, or none. */
let commandLineFile: string | null = null;
let bench = '';

/** The stand-in host, also answering the command line. */
function installHost(): TestHost {
  const installed = installTestHost();
  const bridge = window.__VARNEL_HOST__!;
  window.__VARNEL_HOST__ = {
    ...bridge,
    invoke: (cmd, args) =>
      cmd === 'cli.matches'
        ? Promise.resolve({ args: commandLineFile ? { file: { value: commandLineFile, occurrences: 1 } } : {}, subcommand: null })
        : bridge.invoke(cmd, args),
  };
  return installed;
}
let toasts: ToastStore;
let unregisterToasts: () => void;

function projectText(objects: ObjectPlain[], rootName: string): string {
  const root = { id: 0, name: rootName, visible: true, locked: false, color: { r: 1, g: 0, b: 0 }, colorMode: false, parentId: null };
  return JSON.stringify({ version: 1, camera: { position: { x: 3, y: 2.5, z: 3 }, target: V0 }, objects, layers: [root] });
}

const names = () => objectStore.getState().objects.map((m) => m.toPlain().name);
const rootName = () => layerStore.getState().layers.find((l) => l.id === 0)!.name;
const flush = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));

beforeEach(() => {
  void i18n.changeLanguage('en');
  window.innerWidth = 1400;
  freshEngine();
  toasts = createToastStore();
  unregisterToasts = registerToastStore(toasts);
  localStorage.clear();
  recentFilesStore.getState().clearRecentFiles();
  dialogVisibilityStore.getState().setLastSavedPath(null);
  commandLineFile = null;
  host = installHost();
  bench = join(host.documentDir, 'Bench.tarvo4');
  writeFileSync(bench, projectText([createBoardPlain({ name: 'Seat', position: { x: 0, y: 0.4, z: 0 } })], 'Bench'));
});

afterEach(() => {
  unmountAll();
  host.dispose();
  unregisterToasts();
  vi.restoreAllMocks();
  EditorEngine.resetInstance();
  document.body.innerHTML = '';
});

function openFileMenu(): void {
  mount(
    <LanguageProvider>
      <AppMenuBar />
    </LanguageProvider>,
  );
  click([...document.querySelectorAll<HTMLElement>('.vk-menubar__button')].find((b) => b.textContent === 'File') ?? null);
  click(menuItem('Recent projects'));
}

function menuItem(label: string): HTMLElement | null {
  return [...document.querySelectorAll<HTMLElement>('.vk-menu__item')].find((el) => el.querySelector('.vk-menu__label')?.textContent === label) ?? null;
}

describe('recent files in the File menu', () => {
  it('lists the recent files and opens the one chosen, which binds the document', async () => {
    recentFilesStore.getState().addRecentFile(join(host.documentDir, 'Other.tarvo4'));
    recentFilesStore.getState().addRecentFile(bench);
    openFileMenu();
    expect(menuItem(bench)).toBeTruthy();
    expect(menuItem(join(host.documentDir, 'Other.tarvo4'))).toBeTruthy();
    click(menuItem(bench));
    await vi.waitFor(() => expect(names()).toEqual(['Seat']), { timeout: 5000 });
    expect(rootName()).toBe('Bench');
    expect(dialogVisibilityStore.getState().lastSavedPath).toBe(bench);
  });

  it('clears the history, stored too', async () => {
    recentFilesStore.getState().addRecentFile(bench);
    openFileMenu();
    click(menuItem('Clear history'));
    await flush();
    expect(recentFilesStore.getState().list).toEqual([]);
    expect(localStorage.getItem(RECENT_FILES_KEY)).toBe('[]');
  });
});

describe('a project given on the command line', () => {
  it('opens in place of the welcome dialog, bound to its file and listed as recent', async () => {
    commandLineFile = bench;
    dialogVisibilityStore.getState().openWelcome();
    await openCommandLineProject(() => true);
    expect(dialogVisibilityStore.getState().welcomeOpen).toBe(false);
    expect(names()).toEqual(['Seat']);
    expect(dialogVisibilityStore.getState().lastSavedPath).toBe(bench);
    expect(recentFilesStore.getState().list.map((e) => e.path)).toEqual([bench]);
    expect(editorStore.getState().isDirty).toBe(false);
  });
});

describe('a project dropped on the view', () => {
  it('replaces the document and leaves the file it was bound to', async () => {
    addPart('board', { x: 0, y: 0.5, z: 0 });
    editorStore.getState().setDirty(false);
    dialogVisibilityStore.getState().setLastSavedPath('/p/Old.tarvo4');
    const file = new File([projectText([createBoardPlain({ name: 'Dropped' })], 'Drop')], 'Drop.tarvo4');
    expect(await openDroppedProject(file, await projectDropSteps())).toBe(true);
    expect(names()).toEqual(['Dropped']);
    expect(dialogVisibilityStore.getState().lastSavedPath).toBeNull();
    expect(toasts.getState().items.map((i) => i.message)).toEqual(['Project loaded']);
  });
});
