// Colour tokens of the interface: base values per theme, then the overrides chosen by
// the primary colour and by the second accent colour.

export type ThemeName = 'light' | 'dark';

export const ACCENT_PALETTE = [
  { value: 'blue', label: 'ブルー', swatch: '#2563eb' },
  { value: 'sky', label: 'スカイ', swatch: '#0284c7' },
  { value: 'cyan', label: 'シアン', swatch: '#0891b2' },
  { value: 'indigo', label: 'インディゴ', swatch: '#4f46e5' },
  { value: 'violet', label: 'バイオレット', swatch: '#7c3aed' },
  { value: 'purple', label: 'パープル', swatch: '#9333ea' },
  { value: 'fuchsia', label: 'フクシア', swatch: '#c026d3' },
  { value: 'pink', label: 'ピンク', swatch: '#db2777' },
  { value: 'rose', label: 'ローズ', swatch: '#e11d48' },
  { value: 'orange', label: 'オレンジ', swatch: '#ea580c' },
  { value: 'teal', label: 'ティール', swatch: '#0d9488' },
  { value: 'slate', label: 'スレート', swatch: '#475569' },
] as const;

export type AccentColor = (typeof ACCENT_PALETTE)[number]['value'];

export function isAccentColor(value: unknown): value is AccentColor {
  return ACCENT_PALETTE.some((entry) => entry.value === value);
}

/** [token, light, dark] */
const BASE: readonly (readonly [string, string, string])[] = [
  ['--color-bg-app', '#f5f5f5', '#1e1e1e'],
  ['--color-bg-panel', '#fff', '#252526'],
  ['--color-bg-toolbar', '#f5f5f5', '#2d2d2d'],
  ['--color-bg-button', '#fff', '#3e3e3e'],
  ['--color-bg-button-hover', '#e0e0e0', '#505050'],
  ['--color-bg-input', '#fff', '#1e1e1e'],
  ['--color-bg-hover', '#f0f0f0', '#2a2d2e'],
  ['--color-fg-primary', '#222', '#e0e0e0'],
  ['--color-fg-secondary', '#555', '#ccc'],
  ['--color-fg-muted', '#888', '#888'],
  ['--color-fg-heading', '#666', '#999'],
  ['--color-fg-disabled', '#bbb', '#555'],
  ['--color-border', '#d0d0d0', '#3e3e3e'],
  ['--color-border-subtle', '#e0e0e0', '#2f2f2f'],
  ['--color-border-input', 'silver', '#555'],
  ['--color-accent', '#0078d4', '#0078d4'],
  ['--color-accent-fg', '#fff', '#fff'],
  ['--color-selected-bg', '#cde6f7', '#094771'],
  ['--color-selected-fg', '#0a2540', '#fff'],
  ['--color-accent2', '#ea580c', '#f97316'],
  ['--color-accent2-bg', '#ffedd5', '#7c2d12'],
  ['--color-accent2-fg', '#fff7ed', '#fff7ed'],
  ['--color-statusbar-bg', '#0078d4', '#007acc'],
  ['--color-statusbar-fg', '#fff', '#fff'],
  ['--color-statusbar-selected', '#d4ecff', '#a0d8ef'],
  ['--color-warn-muted', '#b08030', '#c0a060'],
  ['--color-viewport-bg', '#e8e8e8', '#2d2d30'],
  ['--color-viewport-vignette-center', '#0000', '#0000'],
  ['--color-viewport-vignette-edge', '#0000002e', '#0006'],
  ['--color-shadow', '#00000026', '#00000080'],
  ['--color-severity-info-bg', '#0078d4', '#0078d4'],
  ['--color-severity-info-fg', '#fff', '#fff'],
  ['--color-severity-success-bg', '#107c10', '#13a10e'],
  ['--color-severity-success-fg', '#fff', '#fff'],
  ['--color-severity-warning-bg', '#f2a900', '#d18616'],
  ['--color-severity-warning-fg', '#1e1e1e', '#1e1e1e'],
  ['--color-severity-error-bg', '#d83b01', '#e74856'],
  ['--color-severity-error-fg', '#fff', '#fff'],
  ['--color-tooltip-bg', '#2d2d30', '#3c3c3c'],
  ['--color-tooltip-fg', '#f5f5f5', '#f5f5f5'],
  ['--scrollbar-thumb', '#0000002e', '#ffffff2e'],
  ['--scrollbar-thumb-hover', '#00000052', '#ffffff52'],
  ['--scrollbar-thumb-active', '#00000073', '#ffffff73'],
];

export const THEME_TOKEN_NAMES: readonly string[] = BASE.map(([name]) => name);

export const BASE_TOKENS: Record<ThemeName, Readonly<Record<string, string>>> = {
  light: Object.fromEntries(BASE.map(([name, light]) => [name, light])),
  dark: Object.fromEntries(BASE.map(([name, , dark]) => [name, dark])),
};

const PRIMARY_TOKENS = [
  '--color-accent',
  '--color-selected-bg',
  '--color-selected-fg',
  '--color-statusbar-bg',
  '--color-statusbar-selected',
  '--color-severity-info-bg',
] as const;

/** accent, selected-bg, selected-fg, statusbar-bg, statusbar-selected, severity-info-bg */
const PRIMARY_LIGHT: Record<AccentColor, readonly string[]> = {
  blue: ['#2563eb', '#dbeafe', '#1e3a8a', '#2563eb', '#dbeafe', '#2563eb'],
  sky: ['#0284c7', '#e0f2fe', '#0c4a6e', '#0284c7', '#e0f2fe', '#0284c7'],
  cyan: ['#0891b2', '#cffafe', '#164e63', '#0891b2', '#cffafe', '#0891b2'],
  indigo: ['#4f46e5', '#e0e7ff', '#312e81', '#4f46e5', '#e0e7ff', '#4f46e5'],
  violet: ['#7c3aed', '#ede9fe', '#4c1d95', '#7c3aed', '#ede9fe', '#7c3aed'],
  purple: ['#9333ea', '#f3e8ff', '#581c87', '#9333ea', '#f3e8ff', '#9333ea'],
  fuchsia: ['#c026d3', '#fae8ff', '#701a75', '#c026d3', '#fae8ff', '#c026d3'],
  pink: ['#db2777', '#fce7f3', '#831843', '#db2777', '#fce7f3', '#db2777'],
  rose: ['#e11d48', '#ffe4e6', '#881337', '#e11d48', '#ffe4e6', '#e11d48'],
  orange: ['#ea580c', '#ffedd5', '#7c2d12', '#ea580c', '#ffedd5', '#ea580c'],
  teal: ['#0d9488', '#ccfbf1', '#134e4a', '#0d9488', '#ccfbf1', '#0d9488'],
  slate: ['#475569', '#e2e8f0', '#0f172a', '#475569', '#e2e8f0', '#475569'],
};

const PRIMARY_DARK: Record<AccentColor, readonly string[]> = {
  blue: ['#3b82f6', '#1e3a8a', '#eff6ff', '#1d4ed8', '#bfdbfe', '#3b82f6'],
  sky: ['#0ea5e9', '#0c4a6e', '#f0f9ff', '#0369a1', '#bae6fd', '#0ea5e9'],
  cyan: ['#06b6d4', '#164e63', '#ecfeff', '#0e7490', '#a5f3fc', '#06b6d4'],
  indigo: ['#6366f1', '#312e81', '#eef2ff', '#4338ca', '#c7d2fe', '#6366f1'],
  violet: ['#8b5cf6', '#4c1d95', '#f5f3ff', '#6d28d9', '#ddd6fe', '#8b5cf6'],
  purple: ['#a855f7', '#581c87', '#faf5ff', '#7e22ce', '#e9d5ff', '#a855f7'],
  fuchsia: ['#d946ef', '#701a75', '#fdf4ff', '#a21caf', '#f5d0fe', '#d946ef'],
  pink: ['#ec4899', '#831843', '#fdf2f8', '#be185d', '#fbcfe8', '#ec4899'],
  rose: ['#f43f5e', '#881337', '#fff1f2', '#be123c', '#fecdd3', '#f43f5e'],
  orange: ['#f97316', '#7c2d12', '#fff7ed', '#c2410c', '#fed7aa', '#f97316'],
  teal: ['#14b8a6', '#134e4a', '#f0fdfa', '#0f766e', '#99f6e4', '#14b8a6'],
  slate: ['#64748b', '#1e293b', '#f8fafc', '#334155', '#cbd5e1', '#64748b'],
};

const ACCENT2_TOKENS = ['--color-accent2', '--color-accent2-bg', '--color-accent2-fg'] as const;

/** light accent2, -bg, -fg, then dark accent2, -bg, -fg */
const ACCENT2: Record<AccentColor, readonly string[]> = {
  blue: ['#2563eb', '#dbeafe', '#eff6ff', '#3b82f6', '#1e3a8a', '#eff6ff'],
  sky: ['#0284c7', '#e0f2fe', '#f0f9ff', '#0ea5e9', '#0c4a6e', '#f0f9ff'],
  cyan: ['#0891b2', '#cffafe', '#ecfeff', '#06b6d4', '#164e63', '#ecfeff'],
  indigo: ['#4f46e5', '#e0e7ff', '#eef2ff', '#6366f1', '#312e81', '#eef2ff'],
  violet: ['#7c3aed', '#ede9fe', '#f5f3ff', '#8b5cf6', '#4c1d95', '#f5f3ff'],
  purple: ['#9333ea', '#f3e8ff', '#faf5ff', '#a855f7', '#581c87', '#faf5ff'],
  fuchsia: ['#c026d3', '#fae8ff', '#fdf4ff', '#d946ef', '#701a75', '#fdf4ff'],
  pink: ['#db2777', '#fce7f3', '#fdf2f8', '#ec4899', '#831843', '#fdf2f8'],
  rose: ['#e11d48', '#ffe4e6', '#fff1f2', '#f43f5e', '#881337', '#fff1f2'],
  orange: ['#ea580c', '#ffedd5', '#fff7ed', '#f97316', '#7c2d12', '#fff7ed'],
  teal: ['#0d9488', '#ccfbf1', '#f0fdfa', '#14b8a6', '#134e4a', '#f0fdfa'],
  slate: ['#475569', '#e2e8f0', '#f8fafc', '#64748b', '#1e293b', '#f8fafc'],
};

export function primaryOverrides(theme: ThemeName, primary: AccentColor): Record<string, string> {
  const values = (theme === 'dark' ? PRIMARY_DARK : PRIMARY_LIGHT)[primary];
  return Object.fromEntries(PRIMARY_TOKENS.map((name, i) => [name, values[i]]));
}

export function accentOverrides(theme: ThemeName, accent: AccentColor): Record<string, string> {
  const values = ACCENT2[accent].slice(theme === 'dark' ? 3 : 0, theme === 'dark' ? 6 : 3);
  return Object.fromEntries(ACCENT2_TOKENS.map((name, i) => [name, values[i]]));
}

/** The value every token takes for a combination of the three root attributes. */
export function resolveThemeTokens(theme: ThemeName, primary?: AccentColor, accent?: AccentColor): Record<string, string> {
  return {
    ...BASE_TOKENS[theme],
    ...(primary ? primaryOverrides(theme, primary) : {}),
    ...(accent ? accentOverrides(theme, accent) : {}),
  };
}

function block(selector: string, tokens: Record<string, string>): string {
  const body = Object.entries(tokens)
    .map(([name, value]) => `  ${name}: ${value};`)
    .join('\n');
  return `${selector} {\n${body}\n}`;
}

/** The style sheet that binds the tokens to the root attributes. */
export function themeTokenStyleSheet(): string {
  const parts = [block(':root', BASE_TOKENS.light), block(':root[data-theme="dark"]', BASE_TOKENS.dark)];
  for (const { value } of ACCENT_PALETTE) {
    parts.push(block(`:root[data-primary="${value}"]:not([data-theme="dark"])`, primaryOverrides('light', value)));
    parts.push(block(`:root[data-theme="dark"][data-primary="${value}"]`, primaryOverrides('dark', value)));
    parts.push(block(`:root[data-accent="${value}"]:not([data-theme="dark"])`, accentOverrides('light', value)));
    parts.push(block(`:root[data-theme="dark"][data-accent="${value}"]`, accentOverrides('dark', value)));
  }
  parts.push(':root { color-scheme: light; }', ':root[data-theme="dark"] { color-scheme: dark; }');
  return parts.join('\n');
}

/** Colours of the 3D view for each theme: 0xRRGGBB, axis colours as RGB fractions. */
export interface ViewportColors {
  background: number;
  gridMain: number;
  gridSub: number;
  axisX: readonly [number, number, number];
  axisZ: readonly [number, number, number];
}

export const VIEWPORT_COLORS: Record<ThemeName, ViewportColors> = {
  light: { background: 0xe8e8e8, gridMain: 0xc0c0c0, gridSub: 0xdcdcdc, axisX: [1, 0.2, 0.2], axisZ: [0.2, 0.4, 1] },
  dark: { background: 0x2d2d30, gridMain: 0x555555, gridSub: 0x3a3a3a, axisX: [0.4, 0.08, 0.08], axisZ: [0.08, 0.16, 0.4] },
};
