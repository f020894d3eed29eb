// The 3D texts of every annotation: signed-distance-field text in the preferred font.
import { Color, DoubleSide, Mesh, MeshBasicMaterial, PlaneGeometry, type ColorRepresentation } from 'three';
import { Text } from 'troika-three-text';
import { settingsStore } from '../foundation/settingsStore';
import { formatLength, resolveLengthUnit } from '../foundation/units';

/** Preference values naming a font installed on the machine begin with this. */
export const LOCAL_FONT_PREFIX = 'local:';

export interface Text3dFontFamily {
  id: string;
  label: string;
  regular: string;
  bold: string;
}

/** The bundled fonts; the first is used when the preference names none of them. */
export const TEXT3D_FONT_FAMILIES: readonly Text3dFontFamily[] = [
  {
    id: 'noto-sans-jp',
    label: 'Noto Sans JP',
    regular: '/fonts/NotoSansJP/NotoSansJP-Medium.ttf',
    bold: '/fonts/NotoSansJP/NotoSansJP-Bold.ttf',
  },
];

/** The font file of the preference: the loaded local font, else the named (or first) family. */
export function resolveText3dFontUrl(
  bold = false,
  family: string = settingsStore.getState().text3dFontFamily,
  localUrl: string | null = settingsStore.getState().text3dLocalFontUrl,
): string {
  if (family.startsWith(LOCAL_FONT_PREFIX) && localUrl) return localUrl;
  const row = TEXT3D_FONT_FAMILIES.find((f) => f.id === family) ?? TEXT3D_FONT_FAMILIES[0];
  return bold ? row.bold : row.regular;
}

export type TextAnchorX = 'left' | 'center' | 'right';
export type TextAnchorY = 'top' | 'top-baseline' | 'middle' | 'bottom-baseline' | 'bottom';

export interface TextLabelOptions {
  /** Metres; default 0.02. */
  fontSize?: number;
  color?: ColorRepresentation;
  backgroundColor?: ColorRepresentation | null;
  anchorX?: TextAnchorX;
  anchorY?: TextAnchorY;
  /** Kept in the tag data for the per-frame turning towards the camera. */
  billboard?: boolean;
  /** Wraps lines longer than this (metres) when positive. */
  maxWidth?: number;
  bold?: boolean;
  italic?: boolean;
  /** A font file address in place of the preference's. */
  font?: string;
}

const BACKGROUND_MARGIN = 0.2;

/** A plane behind the laid-out text, sized once the text is laid out. */
function addBackground(text: Text, color: ColorRepresentation): void {
  const plane = new Mesh(
    new PlaneGeometry(1, 1),
    new MeshBasicMaterial({ color: new Color(color), side: DoubleSide, depthWrite: false }),
  );
  plane.userData.isTextBackground = true;
  plane.visible = false;
  plane.position.z = -0.0001;
  plane.raycast = () => {};
  plane.renderOrder = -1;
  text.add(plane);
  text.addEventListener('synccomplete' as never, () => {
    const bounds = text.textRenderInfo?.blockBounds;
    if (!bounds) return;
    const margin = text.fontSize * BACKGROUND_MARGIN;
    const [x0, y0, x1, y1] = bounds;
    plane.scale.set(x1 - x0 + 2 * margin, y1 - y0 + 2 * margin, 1);
    plane.position.set((x0 + x1) / 2, (y0 + y1) / 2, -0.0001);
    plane.visible = true;
  });
}

/** A 3D text; it lays out asynchronously (`syncText` resolves when done). */
export function createTextLabel(text: string, options: TextLabelOptions = {}): Text {
  const label = new Text();
  label.text = text;
  label.fontSize = options.fontSize ?? 0.02;
  label.color = options.color ?? 0x333333;
  label.anchorX = options.anchorX ?? 'center';
  label.anchorY = options.anchorY ?? 'middle';
  label.font = options.font ?? resolveText3dFontUrl(options.bold === true);
  label.fontWeight = options.bold ? 'bold' : 'normal';
  label.fontStyle = options.italic ? 'italic' : 'normal';
  if (options.maxWidth !== undefined && options.maxWidth > 0) {
    label.maxWidth = options.maxWidth;
    label.whiteSpace = 'normal';
    label.overflowWrap = 'break-word';
  }
  label.userData.isTextLabel = true;
  label.userData.billboard = options.billboard === true;
  label.userData.bold = options.bold === true;
  label.userData.italic = options.italic === true;
  if (options.backgroundColor !== undefined && options.backgroundColor !== null) addBackground(label, options.backgroundColor);
  // A text lays itself out when first drawn, but until then its bounds are empty and the view
  // would cull it for good: it is not culled until laid out. Hidden texts are never laid out.
  label.frustumCulled = false;
  const laidOut = (): void => {
    label.frustumCulled = true;
    label.removeEventListener('synccomplete' as never, laidOut);
  };
  label.addEventListener('synccomplete' as never, laidOut);
  return label;
}

export interface DimensionTextOptions extends TextLabelOptions {
  /** Metric decimals; default 1. */
  decimals?: number;
  trimTrailingZeros?: boolean;
}

/** The value text of a length: the symbol, then the length (the unit written only in imperial). */
export function dimensionValueText(length: number, symbol = '', options: Pick<DimensionTextOptions, 'decimals' | 'trimTrailingZeros'> = {}): string {
  const imperial = resolveLengthUnit() === 'imperial';
  return `${symbol}${formatLength(length, { decimals: options.decimals ?? 1, withUnit: imperial, trimTrailingZeros: options.trimTrailingZeros })}`;
}

/** The 3D value text of a dimension, anchored at its bottom centre. */
export function createDimensionText(length: number, symbol = '', options: DimensionTextOptions = {}): Text {
  const { decimals, trimTrailingZeros, ...label } = options;
  return createTextLabel(dimensionValueText(length, symbol, { decimals, trimTrailingZeros }), {
    ...label,
    fontSize: label.fontSize ?? 0.015,
    color: label.color ?? 0x333333,
    anchorX: label.anchorX ?? 'center',
    anchorY: label.anchorY ?? 'bottom',
  });
}

/** Resolves when the text is laid out. */
export function syncText(text: Text): Promise<void> {
  return new Promise((resolve) => text.sync(resolve));
}
