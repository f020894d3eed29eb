// The libraries the application root loads once it is on screen. Each load fails alone with its
// warning; a load whose subsystem is not built yet is skipped.
import { LOCAL_FONT_PREFIX } from '../annotations/annotationText';
import { isDesktopHost } from '../platform/desktopHost';
import { i18n, regionOf } from '../foundation/i18n';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore, toolGuideText } from '../model/editorStore';
import { loadUserParts as loadUserPartFiles } from '../catalog/userPartsPersistence';
import { userPartsStore } from '../catalog/userPartsStore';
import { loadUserSets } from '../catalog/standardPersistence';
import { standardSetStore } from '../catalog/standardSetStore';
import { PRESET_STANDARD_SET_IDS } from '../catalog/standardTypes';
import { dialogVisibilityStore } from '../project/dialogVisibilityStore';
import { ensureUserDocumentsDir } from '../project/projectFile';
import { EditorEngine } from '../viewport/EditorEngine';
import { loadMenuDispatcher } from './commandRegistry';
import { cliFileArgument, getCliMatches } from './hostWindow';
import { laterExport, laterStore } from './laterModules';

type Alive = () => boolean;
type AnyFn = (...args: never[]) => unknown;

export { LOCAL_FONT_PREFIX };

async function callLater<F extends AnyFn>(folder: string, name: string, ...args: Parameters<F>): Promise<{ found: boolean; value?: Awaited<ReturnType<F>> }> {
  const fn = await laterExport<F>(folder, name);
  if (typeof fn !== 'function') return { found: false };
  return { found: true, value: (await fn(...args)) as Awaited<ReturnType<F>> };
}

function syncStandardSet(): void {
  standardSetStore.getState().syncActiveSetWithLanguage(regionOf());
}

export async function ensureDocumentsFolder(): Promise<void> {
  await ensureUserDocumentsDir();
}

export async function loadDiagramFonts(): Promise<void> {
  const manager = await laterExport<{ LoadJP?: () => unknown; getInstance?: () => { LoadJP?: () => unknown } }>('cutlist', 'FontManager');
  if (!manager) return;
  const target = typeof manager.LoadJP === 'function' ? manager : manager.getInstance?.();
  await target?.LoadJP?.();
}

export async function loadStandardSets(alive: Alive): Promise<void> {
  try {
    const userSets = await loadUserSets();
    if (!alive()) return;
    if (userSets.length > 0) {
      const store = standardSetStore.getState();
      const builtIn = store.sets.filter((set) => (PRESET_STANDARD_SET_IDS as readonly string[]).includes(set.id));
      store.restoreSets([...builtIn, ...userSets]);
    }
    syncStandardSet();
  } catch (error) {
    console.warn('[App] ユーザー定義規格セットの読み込みに失敗:', error);
  }
}

/** Follows language changes; returns the unsubscribe. */
export function installLanguageListener(): () => void {
  const onChange = () => {
    syncStandardSet();
    const editor = editorStore.getState();
    if (editor.statusMessage) editor.setStatusMessage(toolGuideText(editor.toolMode));
    if (settingsStore.getState().lengthUnit === 'auto') {
      try {
        void Promise.resolve(EditorEngine.getInstance().rebuildAllMeshes()).catch(() => {});
      } catch {
        // a rebuild failure leaves the old meshes
      }
    }
  };
  i18n.on('languageChanged', onChange);
  return () => i18n.off('languageChanged', onChange);
}

export async function loadUserParts(alive: Alive): Promise<void> {
  try {
    const parts = await loadUserPartFiles();
    if (!alive() || parts.length === 0) return;
    userPartsStore.getState().restoreParts(parts);
  } catch (error) {
    console.warn('[App] ユーザー取り込みパーツの読み込みに失敗:', error);
  }
}

export async function loadPaintShelf(alive: Alive): Promise<void> {
  try {
    const result = await callLater<() => Promise<unknown>>('paint', 'loadShelf');
    if (!alive() || !result.found || !result.value) return;
    laterStore<{ restoreShelf?: (shelf: unknown) => void }>('paintShelfStore')?.getState().restoreShelf?.(result.value);
  } catch (error) {
    console.warn('[App] 塗料棚の読み込みに失敗:', error);
  }
}

export async function loadLocalTextFont(alive: Alive): Promise<void> {
  const family = settingsStore.getState().text3dFontFamily;
  if (!family.startsWith(LOCAL_FONT_PREFIX)) return;
  const name = family.slice(LOCAL_FONT_PREFIX.length);
  try {
    const supported = await laterExport<() => boolean>('settings', 'isLocalFontAccessSupported');
    if (typeof supported !== 'function' || !supported()) return;
    const result = await callLater<(name: string) => Promise<string | null>>('settings', 'loadLocalFontUrl', name);
    if (!alive() || !result.found) return;
    if (result.value) {
      settingsStore.getState().setText3dLocalFontUrl(result.value);
      void Promise.resolve(EditorEngine.getInstance().rebuildAllMeshes()).catch(() => {});
    } else {
      console.warn('[App] ローカルフォントが見つかりません:', name);
    }
  } catch (error) {
    console.warn('[App] ローカルフォントの読み込みに失敗:', error);
  }
}

export async function openCommandLineProject(alive: Alive): Promise<void> {
  if (!isDesktopHost()) return;
  try {
    const path = cliFileArgument(await getCliMatches());
    if (!alive() || !path) return;
    dialogVisibilityStore.getState().closeWelcome();
    const { openProjectFromPath } = await loadMenuDispatcher();
    await openProjectFromPath(path);
  } catch (error) {
    console.warn('[App] 起動時ファイル引数の処理に失敗:', error);
  }
}
