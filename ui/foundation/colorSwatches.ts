// The material colour palette: 5 rows of 8; labels are `swatch.<nameKey>`.
export interface ColorSwatch {
  hex: string;
  nameKey: string;
}

const ROWS: string[] = [
  '#ffffff white, #f5ecdc ivory, #fecaca paleRed, #fed7aa paleOrange, #fef08a paleYellow, #bbf7d0 paleGreen, #bfdbfe paleBlue, #e9d5ff palePurple',
  '#d4d4d4 lightGray, #e7d3b3 beige, #f87171 lightRed, #fb923c lightOrange, #facc15 lightYellow, #4ade80 lightGreen, #60a5fa lightBlue, #c084fc lightPurple',
  '#737373 gray, #c9a36a wood, #ef4444 red, #f97316 orange, #eab308 yellow, #22c55e green, #3b82f6 blue, #a855f7 purple',
  '#404040 darkGray, #8a5a2b darkWood, #b91c1c darkRed, #c2410c darkOrange, #a16207 mustard, #15803d darkGreen, #1d4ed8 darkBlue, #7e22ce darkPurple',
  '#1f1f1f black, #5a3a1c brown, #7f1d1d maroon, #7c2d12 brownOrange, #713f12 olive, #14532d forest, #1e3a8a navy, #581c87 violet',
];

export const COLOR_SWATCHES: readonly ColorSwatch[] = ROWS.flatMap((row) =>
  row.split(', ').map((entry) => {
    const [hex, nameKey] = entry.split(' ');
    return { hex, nameKey };
  }),
);

/** "#abc", "abc", "#AABBCC" or "aabbcc" -> "#aabbcc"; anything else null. */
export function normalizeHex(text: string): string | null {
  const body = text.trim().replace(/^#/, '');
  if (/^[0-9a-f]{6}$/i.test(body)) return `#${body.toLowerCase()}`;
  if (/^[0-9a-f]{3}$/i.test(body)) {
    return `#${body
      .toLowerCase()
      .split('')
      .map((c) => c + c)
      .join('')}`;
  }
  return null;
}

/** Black text on light colours, white on dark; anything but #rrggbb counts as light. */
export function textColorOn(hex: string): '#000' | '#fff' {
  if (!/^#[0-9a-f]{6}$/i.test(hex)) return '#000';
  const r = parseInt(hex.slice(1, 3), 16);
  const g = parseInt(hex.slice(3, 5), 16);
  const b = parseInt(hex.slice(5, 7), 16);
  return (299 * r + 587 * g + 114 * b) / 1000 >= 128 ? '#000' : '#fff';
}

export interface Hsv {
  h: number;
  s: number;
  v: number;
}

export function hexToHsv(hex: string): Hsv {
  const n = normalizeHex(hex) ?? '#000000';
  const r = parseInt(n.slice(1, 3), 16) / 255;
  const g = parseInt(n.slice(3, 5), 16) / 255;
  const b = parseInt(n.slice(5, 7), 16) / 255;
  const max = Math.max(r, g, b);
  const d = max - Math.min(r, g, b);
  let h = 0;
  if (d > 0) {
    if (max === r) h = ((g - b) / d) % 6;
    else if (max === g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h *= 60;
    if (h < 0) h += 360;
  }
  return { h, s: max === 0 ? 0 : d / max, v: max };
}

export function hsvToHex({ h, s, v }: Hsv): string {
  const c = v * s;
  const hp = (((h % 360) + 360) % 360) / 60;
  const x = c * (1 - Math.abs((hp % 2) - 1));
  const [r1, g1, b1] =
    hp < 1 ? [c, x, 0] : hp < 2 ? [x, c, 0] : hp < 3 ? [0, c, x] : hp < 4 ? [0, x, c] : hp < 5 ? [x, 0, c] : [c, 0, x];
  const m = v - c;
  const part = (value: number) =>
    Math.round((value + m) * 255)
      .toString(16)
      .padStart(2, '0');
  return `#${part(r1)}${part(g1)}${part(b1)}`;
}
