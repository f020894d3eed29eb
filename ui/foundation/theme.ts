import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';
import {
  isAccentColor,
  themeTokenStyleSheet,
  VIEWPORT_COLORS,
  type AccentColor,
  type ThemeName,
  type ViewportColors,
} from './themeTokens';

export { ACCENT_PALETTE, VIEWPORT_COLORS, resolveThemeTokens, type AccentColor, type ThemeName } from './themeTokens';

export const THEME_STORAGE_KEY = 'tarvo4.theme';
export const PRIMARY_COLOR_STORAGE_KEY = 'tarvo4.primaryColor';
export const ACCENT_COLOR_STORAGE_KEY = 'tarvo4.accentColor';
export const DEFAULT_PRIMARY_COLOR: AccentColor = 'sky';
export const DEFAULT_ACCENT_COLOR: AccentColor = 'orange';

// The 3D engine reads these colours and follows the theme store by itself.
let currentViewportColors: ViewportColors = VIEWPORT_COLORS.light;

/** The viewport colours of the theme now applied. */
export function currentThemeViewportColors(): ViewportColors {
  return currentViewportColors;
}

function readStored(key: string): string | null {
  try {
    return globalThis.localStorage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function writeStored(key: string, value: string): void {
  try {
    globalThis.localStorage?.setItem(key, value);
  } catch {
    // preferences are best effort
  }
}

export function systemPrefersDark(): boolean {
  try {
    return globalThis.matchMedia?.('(prefers-color-scheme: dark)').matches === true;
  } catch {
    return false;
  }
}

export interface InitialTheme {
  theme: ThemeName;
  primaryColor: AccentColor;
  accentColor: AccentColor;
}

/** Reads the stored choices; anything invalid gives its default (the system scheme for the theme). */
export function readInitialTheme(
  read: (key: string) => string | null = readStored,
  prefersDark: () => boolean = systemPrefersDark,
): InitialTheme {
  const theme = read(THEME_STORAGE_KEY);
  const primary = read(PRIMARY_COLOR_STORAGE_KEY);
  const accent = read(ACCENT_COLOR_STORAGE_KEY);
  return {
    theme: theme === 'light' || theme === 'dark' ? theme : prefersDark() ? 'dark' : 'light',
    primaryColor: isAccentColor(primary) ? primary : DEFAULT_PRIMARY_COLOR,
    accentColor: isAccentColor(accent) ? accent : DEFAULT_ACCENT_COLOR,
  };
}

const STYLE_ELEMENT_ID = 'varnel-theme-tokens';

/** Adds the token style sheet to the document once. */
export function installThemeStyles(): void {
  if (typeof document === 'undefined' || document.getElementById(STYLE_ELEMENT_ID)) return;
  const style = document.createElement('style');
  style.id = STYLE_ELEMENT_ID;
  style.textContent = themeTokenStyleSheet();
  document.head.prepend(style);
}

/** Sets the root attributes, recolours the viewport and stores the three choices. */
export function applyTheme(theme: ThemeName, primaryColor: AccentColor, accentColor: AccentColor): void {
  if (typeof document !== 'undefined') {
    const root = document.documentElement;
    if (theme === 'dark') root.setAttribute('data-theme', 'dark');
    else root.removeAttribute('data-theme');
    root.setAttribute('data-primary', primaryColor);
    root.setAttribute('data-accent', accentColor);
  }
  currentViewportColors = VIEWPORT_COLORS[theme];
  writeStored(THEME_STORAGE_KEY, theme);
  writeStored(PRIMARY_COLOR_STORAGE_KEY, primaryColor);
  writeStored(ACCENT_COLOR_STORAGE_KEY, accentColor);
}

export interface ThemeState extends InitialTheme {
  setTheme: (theme: ThemeName) => void;
  toggleTheme: () => void;
  setPrimaryColor: (color: AccentColor) => void;
  setAccentColor: (color: AccentColor) => void;
}

export function createThemeStore(initial: InitialTheme) {
  return createStore<ThemeState>()((set, get) => ({
    ...initial,
    setTheme(theme) {
      if (theme !== 'light' && theme !== 'dark') return;
      const state = get();
      if (theme === state.theme) return;
      applyTheme(theme, state.primaryColor, state.accentColor);
      set({ theme });
    },
    toggleTheme() {
      const state = get();
      const theme: ThemeName = state.theme === 'dark' ? 'light' : 'dark';
      applyTheme(theme, state.primaryColor, state.accentColor);
      set({ theme });
    },
    setPrimaryColor(color) {
      const state = get();
      if (!isAccentColor(color) || color === state.primaryColor) return;
      applyTheme(state.theme, color, state.accentColor);
      set({ primaryColor: color });
    },
    setAccentColor(color) {
      const state = get();
      if (!isAccentColor(color) || color === state.accentColor) return;
      applyTheme(state.theme, state.primaryColor, color);
      set({ accentColor: color });
    },
  }));
}

export const themeStore = createThemeStore(readInitialTheme());
installThemeStyles();
{
  const { theme, primaryColor, accentColor } = themeStore.getState();
  applyTheme(theme, primaryColor, accentColor);
}

export function useTheme<T>(selector: (state: ThemeState) => T): T {
  return useStore(themeStore, selector);
}

/** The product logo drawn for the current theme. */
export function useThemeLogo(): string {
  const theme = useTheme((state) => state.theme);
  return theme === 'dark' ? '/v4-main-logo-b.png' : '/v4-main-logo-w.png';
}
