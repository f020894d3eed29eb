// Storage keys and shared constants of the user preferences.

export const SETTINGS_KEYS = {
  snapEnabled: 'tarvo4.snapEnabled',
  outlineEnabled: 'tarvo4.outlineEnabled',
  overlapCheckOnSave: 'tarvo4.overlapCheckOnSave',
  gridPitchMm: 'tarvo4.gridPitchMm',
  gridSubDiv: 'tarvo4.gridSubDiv',
  gridSnapEnabled: 'tarvo4.gridSnapEnabled',
  lightFollowEnabled: 'tarvo4.lightFollowEnabled',
  annotationBillboardMode: 'tarvo4.annotationBillboardMode',
  text3dFontFamily: 'tarvo4.text3dFontFamily',
  text3dLocalFontDisplayName: 'tarvo4.text3dLocalFontDisplayName',
  uiZoom: 'tarvo4.uiZoom',
  sfxEnabled: 'tarvo4.sfxEnabled',
  sfxVolume: 'tarvo4.sfxVolume',
  lengthUnit: 'tarvo4.lengthUnit',
  weightUnit: 'tarvo4.weightUnit',
  volumeUnit: 'tarvo4.volumeUnit',
  lastPaperSize: 'tarvo4.paperSize',
  welcomeShowOnStartup: 'tarvo4.welcomeShowOnStartup',
  graphicsQuality: 'tarvo4.graphicsQuality',
  manualPixelRatioStep: 'tarvo4.manualPixelRatioStep',
  viewNavStyle: 'tarvo4.viewNavStyle',
  autoSaveEnabled: 'tarvo4.autoSaveEnabled',
  autoSaveIntervalMin: 'tarvo4.autoSaveIntervalMin',
  autoSaveMaxGenerations: 'tarvo4.autoSaveMaxGenerations',
  autoSaveMaxSizeMb: 'tarvo4.autoSaveMaxSizeMb',
  defaultDirMode: 'tarvo4.defaultDirMode',
  customDefaultDir: 'tarvo4.customDefaultDir',
  shortcutOverrides: 'tarvo4.shortcutOverrides',
} as const;

export type SettingsStorageKey = (typeof SETTINGS_KEYS)[keyof typeof SETTINGS_KEYS];

export const UI_ZOOM_LEVELS = [0.9, 1, 1.1, 1.25] as const;
export const GRID_SUBDIV_OPTIONS = [2, 4, 5, 10] as const;
export const GRID_PITCH_MIN_MM = 25;
export const GRID_PITCH_MAX_MM = 5000;
export const GRID_PITCH_PRESETS_METRIC_MM = [250, 500, 1000, 2000, 5000] as const;
/** 1 in, 2 in, 6 in, 1 ft, 2 ft. */
export const GRID_PITCH_PRESETS_IMPERIAL_MM = [25.4, 50.8, 152.4, 304.8, 609.6] as const;
export const PAPER_SIZES = ['a4', 'letter'] as const;
export const PIXEL_RATIO_STEPS = [0.75, 1, 1.25, 1.5, 1.75, 2] as const;
export const AUTOSAVE_MAX_SIZE_MB_LIMIT = 5000;

export const UNIT_PREFERENCES = ['auto', 'metric', 'imperial'] as const;
export const BILLBOARD_MODES = ['individual', 'all'] as const;
export const GRAPHICS_QUALITIES = ['auto', 'manual'] as const;
export const VIEW_NAV_STYLES = ['trackpad', 'mouse'] as const;
export const DEFAULT_DIR_MODES = ['last', 'appDir', 'custom'] as const;

export type UiZoom = (typeof UI_ZOOM_LEVELS)[number];
export type GridSubDiv = (typeof GRID_SUBDIV_OPTIONS)[number];
export type PaperSize = (typeof PAPER_SIZES)[number];
export type UnitPreference = (typeof UNIT_PREFERENCES)[number];
export type UnitSystem = 'metric' | 'imperial';
export type AnnotationBillboardMode = (typeof BILLBOARD_MODES)[number];
export type GraphicsQuality = (typeof GRAPHICS_QUALITIES)[number];
export type ViewNavStyle = (typeof VIEW_NAV_STYLES)[number];
export type DefaultDirMode = (typeof DEFAULT_DIR_MODES)[number];

/** Numeric ranges of the clamped preferences: [min, max, default]. */
export const SFX_VOLUME_DEFAULT = 0.5;
export const GRID_PITCH_DEFAULT_MM = 1000;
export const AUTOSAVE_INTERVAL_RANGE = [1, 30, 10] as const;
export const AUTOSAVE_GENERATIONS_RANGE = [1, 20, 5] as const;
export const AUTOSAVE_SIZE_MB_RANGE = [50, AUTOSAVE_MAX_SIZE_MB_LIMIT, 500] as const;
