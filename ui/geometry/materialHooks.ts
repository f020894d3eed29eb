import { Color, Material, SRGBColorSpace, type Texture } from 'three';
import type { Font } from 'three/examples/jsm/loaders/FontLoader.js';
import type { ColorRGB } from '../model/types';
import { FONT_JP_PATH, loadTypefaceFont } from './typefaceFonts';

export interface PbrTextureSet {
  map: Texture;
  normalMap: Texture;
  roughnessMap: Texture;
  physicalSize: { long: number; short: number };
}

/**
 * What the mesh factory needs from the paint store and the font manager. Neither
 * belongs to the geometry subsystem, so the page sets them once at start-up; the
 * defaults give no paints and fetch the Japanese font on first use.
 */
/** What the materials need of a paint. */
export interface PaintLike {
  color: ColorRGB;
  finish: string;
}

export interface MeshFactoryHooks {
  resolvePaint(paintId: string | undefined): PaintLike | null;
  /** The Japanese-capable font for extruded text, when loaded. */
  getFontJP(): Font | null;
}

export function colorOf(c: ColorRGB | undefined): Color {
  return new Color().setRGB(c?.r ?? 0.5, c?.g ?? 0.5, c?.b ?? 0.5, SRGBColorSpace);
}

export function applyOpacity(material: Material, opacity: number | undefined): void {
  if (typeof opacity === 'number' && Number.isFinite(opacity) && opacity < 1) {
    material.transparent = true;
    material.depthWrite = false;
    material.opacity = Math.max(0, opacity);
  }
}

const defaults: MeshFactoryHooks = {
  resolvePaint: () => null,
  getFontJP: () => defaultFontJP(),
};

// Until the font manager installs its own, the Japanese font is fetched on first use;
// text drawn before it arrives is a box and is redrawn on the next rebuild.
let fontJP: Font | null = null;
let fontJPRequested = false;
function defaultFontJP(): Font | null {
  if (fontJP || fontJPRequested || typeof document === 'undefined') return fontJP;
  fontJPRequested = true;
  loadTypefaceFont(FONT_JP_PATH).then(
    (font) => { fontJP = font; },
    (err) => { fontJPRequested = false; console.error('[meshFactory] failed to load', FONT_JP_PATH, err); },
  );
  return null;
}

let hooks: MeshFactoryHooks = { ...defaults };

export function setMeshFactoryHooks(next: Partial<MeshFactoryHooks>): void {
  hooks = { ...hooks, ...next };
}

export function resetMeshFactoryHooks(): void {
  hooks = { ...defaults };
}

export function meshFactoryHooks(): MeshFactoryHooks {
  return hooks;
}
