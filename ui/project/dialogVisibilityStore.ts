// Which application dialog is open, and the file the document is bound to. Menus, toolbars and
// the menu-action dispatcher open dialogs here; each dialog host follows its own flag.
import { createStore } from 'zustand/vanilla';
import { SETTINGS_KEYS } from '../foundation/settingsKeys';
import { readPreference } from '../model/preferenceStorage';

export interface DialogVisibilityState {
  lastSavedPath: string | null;
  aboutOpen: boolean;
  stlExportOpen: boolean;
  mp4ExportOpen: boolean;
  laserExportOpen: boolean;
  settingsOpen: boolean;
  /** The settings tab to show when the settings open, or null. */
  pendingSettingsTab: string | null;
  shortcutsOpen: boolean;
  deflectionOpen: boolean;
  accountOpen: boolean;
  welcomeOpen: boolean;
  setLastSavedPath(path: string | null): void;
  openAbout(): void;
  closeAbout(): void;
  openStlExport(): void;
  closeStlExport(): void;
  openMp4Export(): void;
  closeMp4Export(): void;
  openLaserExport(): void;
  closeLaserExport(): void;
  openSettings(tab?: string): void;
  closeSettings(): void;
  openShortcuts(): void;
  closeShortcuts(): void;
  openDeflection(): void;
  closeDeflection(): void;
  openAccount(): void;
  closeAccount(): void;
  openWelcome(): void;
  closeWelcome(): void;
  /** A project given on the command line opens instead of the welcome dialog. */
  suppressWelcomeForFileOpen(): void;
}

/** The welcome dialog opens at start unless the user turned that off ("false"). */
export function welcomeOpenAtStart(): boolean {
  return readPreference(SETTINGS_KEYS.welcomeShowOnStartup) !== 'false';
}

export const dialogVisibilityStore = createStore<DialogVisibilityState>()((set) => ({
  lastSavedPath: null,
  aboutOpen: false,
  stlExportOpen: false,
  mp4ExportOpen: false,
  laserExportOpen: false,
  settingsOpen: false,
  pendingSettingsTab: null,
  shortcutsOpen: false,
  deflectionOpen: false,
  accountOpen: false,
  welcomeOpen: welcomeOpenAtStart(),
  setLastSavedPath: (path) => set({ lastSavedPath: path }),
  openAbout: () => set({ aboutOpen: true }),
  closeAbout: () => set({ aboutOpen: false }),
  openStlExport: () => set({ stlExportOpen: true }),
  closeStlExport: () => set({ stlExportOpen: false }),
  openMp4Export: () => set({ mp4ExportOpen: true }),
  closeMp4Export: () => set({ mp4ExportOpen: false }),
  openLaserExport: () => set({ laserExportOpen: true }),
  closeLaserExport: () => set({ laserExportOpen: false }),
  openSettings: (tab) => set({ settingsOpen: true, pendingSettingsTab: tab ?? null }),
  closeSettings: () => set({ settingsOpen: false, pendingSettingsTab: null }),
  openShortcuts: () => set({ shortcutsOpen: true }),
  closeShortcuts: () => set({ shortcutsOpen: false }),
  openDeflection: () => set({ deflectionOpen: true }),
  closeDeflection: () => set({ deflectionOpen: false }),
  openAccount: () => set({ accountOpen: true }),
  closeAccount: () => set({ accountOpen: false }),
  openWelcome: () => set({ welcomeOpen: true }),
  closeWelcome: () => set({ welcomeOpen: false }),
  suppressWelcomeForFileOpen: () => set({ welcomeOpen: false }),
}));
