import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { afterEach, describe, expect, it } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import {
  TEXT3D_FONT_FAMILIES,
  createDimensionText,
  createTextLabel,
  dimensionValueText,
  resolveText3dFontUrl,
} from './annotationText';

const MEDIUM = '/fonts/NotoSansJP/NotoSansJP-Medium.ttf';
const BOLD = '/fonts/NotoSansJP/NotoSansJP-Bold.ttf';

afterEach(() => settingsStore.getState().setLengthUnit('auto'));

describe('resolveText3dFontUrl', () => {
  it.each([
    ['noto-sans-jp', null, false, MEDIUM],
    ['noto-sans-jp', null, true, BOLD],
    ['', null, false, MEDIUM],
    ['no-such-family', null, true, BOLD],
    ['local:Foo-Bold', 'blob:local-font', false, 'blob:local-font'],
    ['local:Foo-Bold', 'blob:local-font', true, 'blob:local-font'],
    // a local font not loaded (yet) falls back to the bundled one
    ['local:Foo-Bold', null, false, MEDIUM],
  ])('%s with local url %s, bold %s -> %s', (family, localUrl, bold, url) => {
    expect(resolveText3dFontUrl(bold, family, localUrl)).toBe(url);
  });

  it('the bundled fonts are shipped with the page', () => {
    for (const row of TEXT3D_FONT_FAMILIES) {
      for (const file of [row.regular, row.bold]) {
        const bytes = readFileSync(fileURLToPath(new URL(`../public${file}`, import.meta.url)));
        // TrueType outlines (troika reads TTF, OTF and WOFF, not collections)
        expect(bytes.readUInt32BE(0)).toBe(0x00010000);
      }
    }
  });
});

describe('dimensionValueText', () => {
  it.each([
    ['metric', 0.6, '', 1, true, '600'],
    ['metric', 0.12345, '', 1, true, '123.5'],
    ['metric', 0.6, '', 1, false, '600.0'],
    ['metric', 0.6, 'W', 1, true, 'W600'],
    ['metric', 0, '', 1, true, '0'],
    ['imperial', 0.0254, '', 1, true, '1"'],
    ['imperial', 0.3048, 'H', 1, true, 'H12"'],
  ] as const)('%s %s with symbol "%s" -> %s', (unit, length, symbol, decimals, trim, text) => {
    settingsStore.getState().setLengthUnit(unit);
    expect(dimensionValueText(length, symbol, { decimals, trimTrailingZeros: trim })).toBe(text);
  });
});

describe('createTextLabel', () => {
  it('defaults: 20 mm, grey, centred, regular face, no billboard', () => {
    const label = createTextLabel('abc');
    expect([label.text, label.fontSize, label.color, label.anchorX, label.anchorY, label.font]).toEqual(['abc', 0.02, 0x333333, 'center', 'middle', MEDIUM]);
    expect(label.userData).toMatchObject({ isTextLabel: true, billboard: false });
    label.dispose();
  });

  it('takes the given options; bold picks the bold face; wraps only with a positive width', () => {
    const label = createTextLabel('x', { fontSize: 0.05, color: 0xff0000, anchorX: 'left', anchorY: 'top', billboard: true, bold: true, maxWidth: 0.3 });
    expect([label.fontSize, label.color, label.anchorX, label.anchorY, label.font, label.maxWidth, label.whiteSpace]).toEqual([0.05, 0xff0000, 'left', 'top', BOLD, 0.3, 'normal']);
    expect(label.userData.billboard).toBe(true);
    const unwrapped = createTextLabel('x', { maxWidth: 0 });
    expect(unwrapped.maxWidth).toBe(Infinity);
    expect(createTextLabel('x', { font: '/other.ttf', bold: true }).font).toBe('/other.ttf');
  });

  it('is not culled until laid out (its bounds are empty before), then culled as usual', () => {
    const label = createTextLabel('abc');
    expect(label.frustumCulled).toBe(false);
    label.dispatchEvent({ type: 'synccomplete' } as never);
    expect(label.frustumCulled).toBe(true);
  });

  it('a dimension text defaults to 15 mm anchored at its bottom centre', () => {
    settingsStore.getState().setLengthUnit('metric');
    const text = createDimensionText(0.9, '', { trimTrailingZeros: true });
    expect([text.text, text.fontSize, text.anchorX, text.anchorY, text.color]).toEqual(['900', 0.015, 'center', 'bottom', 0x333333]);
  });
});
