// The user's preferences for the whole page, read once at load and written through
// on every change. Each preference has its own `tarvo4.*` key in local storage.
import { create } from 'zustand';
import { subscribeWithSelector } from 'zustand/middleware';
import { i18n, t } from './i18n';
import { notify } from './notify';
import {
  AUTOSAVE_GENERATIONS_RANGE,
  AUTOSAVE_INTERVAL_RANGE,
  AUTOSAVE_SIZE_MB_RANGE,
  BILLBOARD_MODES,
  DEFAULT_DIR_MODES,
  GRAPHICS_QUALITIES,
  GRID_PITCH_DEFAULT_MM,
  GRID_PITCH_MAX_MM,
  GRID_PITCH_MIN_MM,
  GRID_SUBDIV_OPTIONS,
  PAPER_SIZES,
  PIXEL_RATIO_STEPS,
  SETTINGS_KEYS,
  SFX_VOLUME_DEFAULT,
  UI_ZOOM_LEVELS,
  UNIT_PREFERENCES,
  VIEW_NAV_STYLES,
  type AnnotationBillboardMode,
  type DefaultDirMode,
  type GraphicsQuality,
  type GridSubDiv,
  type PaperSize,
  type UiZoom,
  type UnitPreference,
  type ViewNavStyle,
} from './settingsKeys';
import {
  normalizeKeyBinding,
  normalizeShortcutOverrides,
  parseShortcutOverrides,
  pushShortcutOverrides,
  serializeShortcutOverrides,
  type KeyBinding,
  type ShortcutOverrides,
} from './shortcutOverrides';

export * from './settingsKeys';
export type { KeyBinding, ShortcutOverrides } from './shortcutOverrides';
export { registerShortcutOverridesConsumer } from './shortcutOverrides';

export interface SettingsValues {
  snapEnabled: boolean;
  outlineEnabled: boolean;
  overlapCheckOnSave: boolean;
  gridPitchMm: number;
  gridSubDiv: GridSubDiv;
  gridSnapEnabled: boolean;
  lightFollowEnabled: boolean;
  annotationBillboardMode: AnnotationBillboardMode;
  text3dFontFamily: string;
  text3dLocalFontUrl: string | null;
  text3dLocalFontDisplayName: string;
  uiZoom: UiZoom;
  sfxEnabled: boolean;
  sfxVolume: number;
  lengthUnit: UnitPreference;
  weightUnit: UnitPreference;
  volumeUnit: UnitPreference;
  lastPaperSize: PaperSize;
  welcomeShowOnStartup: boolean;
  graphicsQuality: GraphicsQuality;
  manualPixelRatioStep: number;
  viewNavStyle: ViewNavStyle | null;
  autoSaveEnabled: boolean;
  autoSaveIntervalMin: number;
  autoSaveMaxGenerations: number;
  autoSaveMaxSizeMb: number;
  defaultDirMode: DefaultDirMode;
  customDefaultDir: string;
  shortcutOverrides: ShortcutOverrides;
}

export interface SettingsActions {
  setSnapEnabled: (value: boolean) => void;
  setOutlineEnabled: (value: boolean) => void;
  setOverlapCheckOnSave: (value: boolean) => void;
  setGridPitchMm: (value: number) => void;
  setGridSubDiv: (value: number) => void;
  setGridSnapEnabled: (value: boolean) => void;
  setLightFollowEnabled: (value: boolean) => void;
  setAnnotationBillboardMode: (value: AnnotationBillboardMode) => void;
  setText3dFontFamily: (value: string) => void;
  setText3dLocalFontUrl: (value: string | null) => void;
  setText3dLocalFontDisplayName: (value: string) => void;
  setUiZoom: (value: number) => void;
  setSfxEnabled: (value: boolean) => void;
  setSfxVolume: (value: number) => void;
  setLengthUnit: (value: UnitPreference) => void;
  setWeightUnit: (value: UnitPreference) => void;
  setVolumeUnit: (value: UnitPreference) => void;
  setLastPaperSize: (value: PaperSize) => void;
  setWelcomeShowOnStartup: (value: boolean) => void;
  setGraphicsQuality: (value: GraphicsQuality) => void;
  setManualPixelRatioStep: (value: number) => void;
  setViewNavStyle: (value: ViewNavStyle | null) => void;
  setAutoSaveEnabled: (value: boolean) => void;
  setAutoSaveIntervalMin: (value: number) => void;
  setAutoSaveMaxGenerations: (value: number) => void;
  setAutoSaveMaxSizeMb: (value: number) => void;
  setDefaultDirMode: (value: DefaultDirMode) => void;
  setCustomDefaultDir: (value: string) => void;
  /** `binding` null means "no key"; leaving it out removes the entry (default key again). */
  setShortcutOverride: (commandId: string, binding?: KeyBinding | null) => void;
  setShortcutOverrides: (overrides: ShortcutOverrides) => void;
  resetShortcutOverrides: () => void;
}

export type SettingsState = SettingsValues & SettingsActions;

/** The persistent string map the preferences live in (local storage in the page). */
export interface PreferencesStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export interface SettingsEnvironment {
  storage?: PreferencesStorage | null;
  /** Device pixel ratio for the default quality step; read from the window when absent. */
  devicePixelRatio?: number;
  /** Language for the default paper size; read from the translation service when absent. */
  language?: string;
}

// ---------------------------------------------------------------- derived defaults

function currentLanguageCode(language?: string): string {
  let lang = language ?? i18n.language ?? '';
  if (!lang) lang = globalThis.navigator?.language ?? '';
  return lang.slice(0, 2).toLowerCase();
}

/** "letter" for an English interface, "a4" otherwise. */
export function defaultPaperSize(language?: string): PaperSize {
  return currentLanguageCode(language) === 'en' ? 'letter' : 'a4';
}

function windowPixelRatio(): number | undefined {
  const dpr = (globalThis as { devicePixelRatio?: unknown }).devicePixelRatio;
  return typeof dpr === 'number' ? dpr : undefined;
}

/** Index of the largest pixel-ratio step not above the device ratio (capped at 2). */
export function defaultPixelRatioStep(devicePixelRatio?: number): number {
  let dpr = devicePixelRatio ?? windowPixelRatio() ?? 1;
  if (!Number.isFinite(dpr) || dpr <= 0) dpr = 1;
  const limit = Math.min(dpr, 2) + 0.000001;
  let best = 0;
  PIXEL_RATIO_STEPS.forEach((ratio, index) => {
    if (ratio <= limit) best = index;
  });
  return best;
}

/** Whether an annotation faces the camera: all of them, or those with their own flag. */
export function isBillboardActive(mode: AnnotationBillboardMode, objectFlag?: boolean | null): boolean {
  return mode === 'all' || objectFlag === true;
}

// ---------------------------------------------------------------- normalisation

function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value));
}

function oneOf<T>(list: readonly T[], value: unknown): value is T {
  return (list as readonly unknown[]).includes(value);
}

export function normalizeGridPitchMm(value: number): number {
  return Number.isFinite(value) ? clamp(value, GRID_PITCH_MIN_MM, GRID_PITCH_MAX_MM) : GRID_PITCH_DEFAULT_MM;
}

export function normalizeSfxVolume(value: number): number {
  return Number.isFinite(value) ? clamp(value, 0, 1) : SFX_VOLUME_DEFAULT;
}

export function normalizeUiZoom(value: number): UiZoom {
  return oneOf(UI_ZOOM_LEVELS, value) ? value : 1;
}

function roundedClamp(value: number, range: readonly [number, number, number]): number {
  const [min, max, fallback] = range;
  return Number.isFinite(value) ? clamp(Math.round(value), min, max) : fallback;
}

export function normalizeManualPixelRatioStep(value: number, devicePixelRatio?: number): number {
  return Number.isFinite(value)
    ? clamp(Math.round(value), 0, PIXEL_RATIO_STEPS.length - 1)
    : defaultPixelRatioStep(devicePixelRatio);
}

export const normalizeAutoSaveIntervalMin = (value: number) => roundedClamp(value, AUTOSAVE_INTERVAL_RANGE);
export const normalizeAutoSaveMaxGenerations = (value: number) => roundedClamp(value, AUTOSAVE_GENERATIONS_RANGE);
export const normalizeAutoSaveMaxSizeMb = (value: number) => roundedClamp(value, AUTOSAVE_SIZE_MB_RANGE);

// ---------------------------------------------------------------- storage access

function defaultStorage(): PreferencesStorage | null {
  try {
    const storage = (globalThis as { localStorage?: PreferencesStorage }).localStorage;
    return storage && typeof storage.getItem === 'function' ? storage : null;
  } catch {
    return null;
  }
}

const DECIMAL = /^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$/;

function readRaw(storage: PreferencesStorage | null, key: string): string | null {
  if (!storage) return null;
  try {
    const value = storage.getItem(key);
    return typeof value === 'string' ? value : null;
  } catch {
    return null;
  }
}

function readNumber(storage: PreferencesStorage | null, key: string): number | null {
  const raw = readRaw(storage, key);
  if (raw === null) return null;
  const text = raw.trim();
  if (!DECIMAL.test(text)) return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

function readBoolean(storage: PreferencesStorage | null, key: string, fallback: boolean): boolean {
  const raw = readRaw(storage, key);
  if (raw === 'true') return true;
  if (raw === 'false') return false;
  return fallback;
}

function readChoice<T extends string>(
  storage: PreferencesStorage | null,
  key: string,
  list: readonly T[],
  fallback: T,
): T {
  const raw = readRaw(storage, key);
  return oneOf(list, raw) ? raw : fallback;
}

function writeRaw(storage: PreferencesStorage | null, key: string, value: string | null): void {
  if (!storage) return;
  try {
    if (value === null) storage.removeItem(key);
    else storage.setItem(key, value);
  } catch {
    // full or unavailable storage: the preference stays in memory for this run
  }
}

/** Reads every preference; bad or missing values give the defaults. */
export function readSettingsValues(
  storage: PreferencesStorage | null,
  env: { devicePixelRatio?: number; language?: string } = {},
): SettingsValues {
  const K = SETTINGS_KEYS;
  const num = (key: string) => readNumber(storage, key);
  const pitch = num(K.gridPitchMm);
  const subDiv = num(K.gridSubDiv);
  const zoom = num(K.uiZoom);
  const volume = num(K.sfxVolume);
  const step = num(K.manualPixelRatioStep);
  const interval = num(K.autoSaveIntervalMin);
  const generations = num(K.autoSaveMaxGenerations);
  const sizeMb = num(K.autoSaveMaxSizeMb);
  const fontFamily = readRaw(storage, K.text3dFontFamily);
  const navStyle = readRaw(storage, K.viewNavStyle);
  return {
    snapEnabled: readBoolean(storage, K.snapEnabled, true),
    outlineEnabled: readBoolean(storage, K.outlineEnabled, false),
    overlapCheckOnSave: readBoolean(storage, K.overlapCheckOnSave, true),
    gridPitchMm: pitch === null ? GRID_PITCH_DEFAULT_MM : normalizeGridPitchMm(pitch),
    gridSubDiv: oneOf(GRID_SUBDIV_OPTIONS, subDiv) ? subDiv : 5,
    gridSnapEnabled: readBoolean(storage, K.gridSnapEnabled, false),
    lightFollowEnabled: readBoolean(storage, K.lightFollowEnabled, false),
    annotationBillboardMode: readChoice(storage, K.annotationBillboardMode, BILLBOARD_MODES, 'individual'),
    text3dFontFamily: fontFamily !== null && fontFamily.length > 0 ? fontFamily : '',
    text3dLocalFontUrl: null,
    text3dLocalFontDisplayName: readRaw(storage, K.text3dLocalFontDisplayName) ?? '',
    uiZoom: oneOf(UI_ZOOM_LEVELS, zoom) ? zoom : 1,
    sfxEnabled: readBoolean(storage, K.sfxEnabled, true),
    sfxVolume: volume === null ? SFX_VOLUME_DEFAULT : normalizeSfxVolume(volume),
    lengthUnit: readChoice(storage, K.lengthUnit, UNIT_PREFERENCES, 'auto'),
    weightUnit: readChoice(storage, K.weightUnit, UNIT_PREFERENCES, 'auto'),
    volumeUnit: readChoice(storage, K.volumeUnit, UNIT_PREFERENCES, 'auto'),
    lastPaperSize: readChoice(storage, K.lastPaperSize, PAPER_SIZES, defaultPaperSize(env.language)),
    welcomeShowOnStartup: readBoolean(storage, K.welcomeShowOnStartup, true),
    graphicsQuality: readChoice(storage, K.graphicsQuality, GRAPHICS_QUALITIES, 'auto'),
    manualPixelRatioStep: normalizeManualPixelRatioStep(step ?? Number.NaN, env.devicePixelRatio),
    viewNavStyle: oneOf(VIEW_NAV_STYLES, navStyle) ? navStyle : null,
    autoSaveEnabled: readBoolean(storage, K.autoSaveEnabled, true),
    autoSaveIntervalMin: normalizeAutoSaveIntervalMin(interval ?? Number.NaN),
    autoSaveMaxGenerations: normalizeAutoSaveMaxGenerations(generations ?? Number.NaN),
    autoSaveMaxSizeMb: normalizeAutoSaveMaxSizeMb(sizeMb ?? Number.NaN),
    defaultDirMode: readChoice(storage, K.defaultDirMode, DEFAULT_DIR_MODES, 'last'),
    customDefaultDir: readRaw(storage, K.customDefaultDir) ?? '',
    shortcutOverrides: parseShortcutOverrides(readRaw(storage, K.shortcutOverrides)),
  };
}

// ---------------------------------------------------------------- the store

function releaseBlobUrl(url: string | null): void {
  if (typeof url !== 'string' || !url.startsWith('blob:')) return;
  try {
    globalThis.URL?.revokeObjectURL?.(url);
  } catch {
    // nothing to release
  }
}

function showSnapToast(enabled: boolean): void {
  notify(t(enabled ? 'notify.snapEnabled' : 'notify.snapDisabled'), { severity: 'info' });
}

/** Builds a preferences store over the given storage; the page uses the one `settingsStore`. */
export function createSettingsStore(env: SettingsEnvironment = {}) {
  const storage = env.storage === undefined ? defaultStorage() : env.storage;
  const initial = readSettingsValues(storage, env);

  const store = create<SettingsState>()(
    subscribeWithSelector((set, get) => {
      // Compare, update state, then write: nothing happens when the value is unchanged.
      function commit<K extends keyof SettingsValues>(
        key: K,
        value: SettingsValues[K],
        stored: string | null,
      ): boolean {
        if (Object.is(get()[key], value)) return false;
        set({ [key]: value } as unknown as Partial<SettingsState>);
        writeRaw(storage, SETTINGS_KEYS[key as keyof typeof SETTINGS_KEYS], stored);
        return true;
      }

      const bool =
        <K extends keyof SettingsValues>(key: K) =>
        (value: boolean) => {
          if (typeof value !== 'boolean') return;
          commit(key, value as SettingsValues[K], value ? 'true' : 'false');
        };

      const choice =
        <K extends keyof SettingsValues>(key: K, list: readonly string[]) =>
        (value: string) => {
          if (!list.includes(value)) return;
          commit(key, value as SettingsValues[K], value);
        };

      const text =
        <K extends keyof SettingsValues>(key: K) =>
        (value: string) => {
          if (typeof value !== 'string') return;
          commit(key, value as SettingsValues[K], value);
        };

      const numeric =
        <K extends keyof SettingsValues>(key: K, normalize: (value: number) => number) =>
        (value: number) => {
          const next = normalize(Number(value));
          commit(key, next as SettingsValues[K], String(next));
        };

      const saveOverrides = (overrides: ShortcutOverrides) => {
        set({ shortcutOverrides: overrides });
        writeRaw(storage, SETTINGS_KEYS.shortcutOverrides, serializeShortcutOverrides(overrides));
        pushShortcutOverrides(overrides);
      };

      return {
        ...initial,

        setSnapEnabled(value) {
          if (typeof value !== 'boolean') return;
          if (!commit('snapEnabled', value, value ? 'true' : 'false')) return;
          showSnapToast(value);
        },
        setOutlineEnabled: bool('outlineEnabled'),
        setOverlapCheckOnSave: bool('overlapCheckOnSave'),
        setGridPitchMm: numeric('gridPitchMm', normalizeGridPitchMm),
        setGridSubDiv(value) {
          // Only the offered divisions are kept; anything else would read back as 5.
          if (!oneOf(GRID_SUBDIV_OPTIONS, value)) return;
          commit('gridSubDiv', value, String(value));
        },
        setGridSnapEnabled: bool('gridSnapEnabled'),
        setLightFollowEnabled: bool('lightFollowEnabled'),
        setAnnotationBillboardMode: choice('annotationBillboardMode', BILLBOARD_MODES),
        setText3dFontFamily: text('text3dFontFamily'),
        setText3dLocalFontUrl(value) {
          const next = typeof value === 'string' ? value : null;
          const previous = get().text3dLocalFontUrl;
          if (previous === next) return;
          releaseBlobUrl(previous);
          set({ text3dLocalFontUrl: next });
        },
        setText3dLocalFontDisplayName: text('text3dLocalFontDisplayName'),
        setUiZoom(value) {
          const next = normalizeUiZoom(Number(value));
          commit('uiZoom', next, String(next));
        },
        setSfxEnabled: bool('sfxEnabled'),
        setSfxVolume: numeric('sfxVolume', normalizeSfxVolume),
        setLengthUnit: choice('lengthUnit', UNIT_PREFERENCES),
        setWeightUnit: choice('weightUnit', UNIT_PREFERENCES),
        setVolumeUnit: choice('volumeUnit', UNIT_PREFERENCES),
        setLastPaperSize: choice('lastPaperSize', PAPER_SIZES),
        setWelcomeShowOnStartup: bool('welcomeShowOnStartup'),
        setGraphicsQuality: choice('graphicsQuality', GRAPHICS_QUALITIES),
        setManualPixelRatioStep: numeric('manualPixelRatioStep', (value) =>
          normalizeManualPixelRatioStep(value, env.devicePixelRatio),
        ),
        setViewNavStyle(value) {
          if (value !== null && !oneOf(VIEW_NAV_STYLES, value)) return;
          commit('viewNavStyle', value, value);
        },
        setAutoSaveEnabled: bool('autoSaveEnabled'),
        setAutoSaveIntervalMin: numeric('autoSaveIntervalMin', normalizeAutoSaveIntervalMin),
        setAutoSaveMaxGenerations: numeric('autoSaveMaxGenerations', normalizeAutoSaveMaxGenerations),
        setAutoSaveMaxSizeMb: numeric('autoSaveMaxSizeMb', normalizeAutoSaveMaxSizeMb),
        setDefaultDirMode: choice('defaultDirMode', DEFAULT_DIR_MODES),
        setCustomDefaultDir: text('customDefaultDir'),

        setShortcutOverride(commandId, binding) {
          if (typeof commandId !== 'string' || commandId.length === 0 || commandId === '__proto__') return;
          const next: ShortcutOverrides = { ...get().shortcutOverrides };
          if (binding === null) {
            next[commandId] = null;
          } else {
            const normalized = binding === undefined ? null : normalizeKeyBinding(binding);
            if (normalized) next[commandId] = normalized;
            else delete next[commandId];
          }
          saveOverrides(next);
        },
        setShortcutOverrides(overrides) {
          saveOverrides(normalizeShortcutOverrides(overrides));
        },
        resetShortcutOverrides() {
          saveOverrides({});
        },
      };
    }),
  );

  return store;
}

export type SettingsStore = ReturnType<typeof createSettingsStore>;

/** The page's preferences; also usable as a React hook with a selector. */
export const settingsStore: SettingsStore = createSettingsStore();
export const useSettingsStore = settingsStore;

/** Hands the stored shortcut overrides to the command registry; the page entry calls it once. */
export function applyShortcutOverridesFromSettings(): void {
  pushShortcutOverrides(settingsStore.getState().shortcutOverrides);
}
