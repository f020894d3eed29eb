// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ACCENT_PALETTE, resolveThemeTokens, themeTokenStyleSheet, THEME_TOKEN_NAMES } from './themeTokens';

function stubSystemScheme(dark: boolean) {
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: dark && query.includes('dark'), media: query }));
}

async function loadTheme() {
  vi.resetModules();
  return import('./theme');
}

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute('data-theme');
  document.documentElement.removeAttribute('data-primary');
  document.documentElement.removeAttribute('data-accent');
  vi.unstubAllGlobals();
});

describe('token resolution', () => {
  it.each([
    ['light', undefined, undefined, { '--color-accent': '#0078d4', '--color-bg-panel': '#fff', '--color-accent2': '#ea580c' }],
    ['dark', undefined, undefined, { '--color-accent': '#0078d4', '--color-bg-panel': '#252526', '--color-statusbar-bg': '#007acc' }],
    ['dark', 'orange', undefined, { '--color-accent': '#f97316', '--color-statusbar-bg': '#c2410c', '--color-bg-app': '#1e1e1e' }],
    ['light', 'slate', 'teal', { '--color-selected-fg': '#0f172a', '--color-accent2': '#0d9488', '--color-accent2-fg': '#f0fdfa' }],
    ['dark', 'sky', 'pink', { '--color-severity-info-bg': '#0ea5e9', '--color-accent2-bg': '#831843', '--color-tooltip-bg': '#3c3c3c' }],
  ] as const)('%s with primary %s and accent %s', (theme, primary, accent, expected) => {
    const tokens = resolveThemeTokens(theme, primary, accent);
    expect(tokens).toMatchObject(expected);
    expect(Object.keys(tokens).sort()).toEqual([...THEME_TOKEN_NAMES].sort());
  });

  it('the style sheet binds every palette value to both themes', () => {
    const css = themeTokenStyleSheet();
    expect(THEME_TOKEN_NAMES).toHaveLength(43);
    for (const { value } of ACCENT_PALETTE) {
      expect(css).toContain(`:root[data-theme="dark"][data-primary="${value}"]`);
      expect(css).toContain(`:root[data-accent="${value}"]:not([data-theme="dark"])`);
    }
  });
});

describe('themeStore', () => {
  it('starts dark on a dark system without stored choices and writes all three keys', async () => {
    stubSystemScheme(true);
    const { themeStore } = await loadTheme();
    expect(themeStore.getState()).toMatchObject({ theme: 'dark', primaryColor: 'sky', accentColor: 'orange' });
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    expect(localStorage.getItem('tarvo4.theme')).toBe('dark');
    expect(localStorage.getItem('tarvo4.primaryColor')).toBe('sky');
    expect(localStorage.getItem('tarvo4.accentColor')).toBe('orange');
    expect(document.getElementById('varnel-theme-tokens')?.textContent).toContain('--color-bg-app');
  });

  it('falls back to defaults for invalid stored values', async () => {
    stubSystemScheme(false);
    localStorage.setItem('tarvo4.theme', 'sepia');
    localStorage.setItem('tarvo4.primaryColor', 'green');
    localStorage.setItem('tarvo4.accentColor', 'teal');
    const { themeStore } = await loadTheme();
    expect(themeStore.getState()).toMatchObject({ theme: 'light', primaryColor: 'sky', accentColor: 'teal' });
    expect(document.documentElement.hasAttribute('data-theme')).toBe(false);
  });

  it('setters skip unchanged values and recolour the page', async () => {
    stubSystemScheme(false);
    const { themeStore } = await loadTheme();
    const seen = vi.fn();
    themeStore.subscribe(seen);
    themeStore.getState().setPrimaryColor('sky');
    expect(seen).not.toHaveBeenCalled();
    themeStore.getState().setPrimaryColor('orange');
    themeStore.getState().toggleTheme();
    expect(document.documentElement.getAttribute('data-primary')).toBe('orange');
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    expect(localStorage.getItem('tarvo4.primaryColor')).toBe('orange');
  });
});
