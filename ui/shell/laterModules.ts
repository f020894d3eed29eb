// Modules of subsystems that are not built yet. The shell calls their entry points by the names
// they export; a module that is not there yet simply yields nothing, and its part of the
// interface stays empty until it lands. A subsystem that lands is imported directly instead and
// its folder leaves these lists (laterModules.test.ts fails until it does).
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import { useStore, type StoreApi } from 'zustand';
import { createStore } from 'zustand/vanilla';

type AnyModule = Record<string, unknown>;

// Stores are small and read during render, so they load with the shell.
const storeModules = import.meta.glob<AnyModule>(
  [
    '../account/*Store.ts',
    '../cutlist/*Store.ts',
    '../motion/*Store.ts',
    '../paint/*Store.ts',
    '../output/*Store.ts',
    '!**/*.test.ts',
    '!**/*.bench.ts',
  ],
  { eager: true },
);

function baseName(path: string): string {
  return path.slice(path.lastIndexOf('/') + 1).replace(/\.tsx?$/, '');
}

function isStore(value: unknown): value is StoreApi<unknown> {
  return (
    typeof value === 'object' &&
    value !== null &&
    typeof (value as StoreApi<unknown>).getState === 'function' &&
    typeof (value as StoreApi<unknown>).subscribe === 'function'
  );
}

// Stores found so far, by export name; modules loaded later add theirs.
const storeRegistry = createStore<{ stores: Record<string, StoreApi<unknown>> }>()(() => ({ stores: {} }));

export function registerStoresOf(module: AnyModule): void {
  const found: Record<string, StoreApi<unknown>> = {};
  for (const [name, value] of Object.entries(module)) {
    if (/Store$/.test(name) && isStore(value) && storeRegistry.getState().stores[name] !== value) found[name] = value;
  }
  if (Object.keys(found).length > 0) {
    storeRegistry.setState((state) => ({ stores: { ...state.stores, ...found } }));
  }
}

for (const module of Object.values(storeModules)) registerStoresOf(module);

/** The store exported as `name` by a later subsystem, or null while there is none. */
export function laterStore<T>(name: string): StoreApi<T> | null {
  return (storeRegistry.getState().stores[name] as StoreApi<T> | undefined) ?? null;
}

const EMPTY_STORE = createStore(() => ({}));

/**
 * A value of a later subsystem's store for an element, or `fallback` while that store is absent.
 * The selector must give a stable value (a primitive or a kept reference).
 */
export function useLaterStore<T, U>(name: string, selector: (state: T) => U, fallback: U): U {
  const store = useStore(storeRegistry, (state) => state.stores[name] ?? null) as StoreApi<T> | null;
  return useStore((store ?? EMPTY_STORE) as StoreApi<T>, store ? selector : () => fallback);
}

// Functions are loaded when first called (after the first paint).
const functionModules = import.meta.glob<AnyModule>([
  '../paint/*.ts',
  '../cutlist/*.ts',
  '../welcome/*.ts',
  '../settings/*.ts',
  '../output/*.ts',
  '../motion/*.ts',
  '!**/*.test.ts',
  '!**/*.bench.ts',
]);

const functionCache = new Map<string, Promise<unknown>>();

/**
 * The function (or class) exported as `name` from `folder`, or null while no module there
 * exports it. A module named after the export is tried first.
 */
export function laterExport<T>(folder: string, name: string): Promise<T | null> {
  const cacheKey = `${folder}/${name}`;
  let pending = functionCache.get(cacheKey) as Promise<T | null> | undefined;
  if (!pending) {
    pending = (async () => {
      const prefix = `../${folder}/`;
      const paths = Object.keys(functionModules).filter((p) => p.startsWith(prefix));
      paths.sort((a, b) => Number(baseName(b) === name) - Number(baseName(a) === name));
      for (const path of paths) {
        try {
          const module = await functionModules[path]();
          registerStoresOf(module);
          if (module[name] !== undefined) return module[name] as T;
        } catch (error) {
          console.warn(`[App] module ${path} failed to load:`, error);
        }
      }
      return null;
    })();
    functionCache.set(cacheKey, pending);
  }
  return pending;
}

// Elements of later subsystems, each in a file named after it.
const componentModules = import.meta.glob<AnyModule>([
  '../panels/PropertyPanel.tsx',
  '../panels/LayerTreePanel.tsx',
  '../panels/DeflectionDialog.tsx',
  '../paint/PaintPanel.tsx',
  '../motion/SnapAlbumPanel.tsx',
  '../motion/MovableSimulationPanel.tsx',
  '../cutlist/CutListView.tsx',
  '../cutlist/CutListGrandTotal.tsx',
  '../cutlist/CutListSummaryPanel.tsx',
  '../cutlist/CutListPdfPreviewDialog.tsx',
  '../output/PrintModeView.tsx',
  '../output/StlExportDialogHost.tsx',
  '../output/Mp4ExportDialogHost.tsx',
  '../output/LaserExportDialogHost.tsx',
  '../settings/SettingsDialog.tsx',
  '../settings/ShortcutEditorDialog.tsx',
  '../settings/ViewNavPrompt.tsx',
  '../welcome/AboutDialog.tsx',
  '../welcome/WelcomeDialog.tsx',
  '../welcome/UpdateAvailableDialog.tsx',
  '../account/AccountDialogHost.tsx',
]);

// eslint-disable-next-line @typescript-eslint/no-explicit-any
const componentCache = new Map<string, LazyExoticComponent<ComponentType<any>> | null>();

/** The element exported as `name` by a later subsystem, loaded on first render; null while absent. */
export function laterComponent<P>(name: string): LazyExoticComponent<ComponentType<P>> | null {
  if (!componentCache.has(name)) {
    const path = Object.keys(componentModules).find((p) => baseName(p) === name);
    const load = path ? componentModules[path] : undefined;
    componentCache.set(
      name,
      load
        ? lazy(async () => {
            const module = await load();
            const component = module[name] ?? module.default;
            return { default: (typeof component === 'function' || typeof component === 'object' ? component : () => null) as ComponentType<P> };
          })
        : null,
    );
  }
  return componentCache.get(name) as LazyExoticComponent<ComponentType<P>> | null;
}

/** Every file the lists above find today; empty while no later subsystem has landed. */
export function laterModulePaths(): string[] {
  return [...Object.keys(storeModules), ...Object.keys(functionModules), ...Object.keys(componentModules)].sort();
}
