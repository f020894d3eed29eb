import { Color, Material, MeshStandardMaterial, SRGBColorSpace, Texture } from 'three';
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
 * What the mesh factory needs from the viewport (materials, textures), the paint
 * store and the font manager. Those subsystems install their own implementations;
 * the defaults give plain coloured materials, no textures and no font.
 */
export interface MeshFactoryHooks {
  resolvePaint(paintId: string | undefined): unknown | null;
  createPaintedMaterial(
    paint: unknown | null,
    texture: Texture | null,
    color: ColorRGB,
    keepTexture: boolean,
    opacity: number | undefined,
    normalMap?: Texture | null,
    roughnessMap?: Texture | null,
  ): Material;
  createPbrTextureSet(textureId: number, width: number, length: number): PbrTextureSet | null;
  createLegacyTexture(textureId: number, width: number, length: number): Texture | null;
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
  createPaintedMaterial: (_paint, texture, color, keepTexture, opacity, normalMap, roughnessMap) => {
    const m = new MeshStandardMaterial({ color: colorOf(color), roughness: 0.8, metalness: 0 });
    if (texture && keepTexture) m.map = texture;
    if (normalMap) m.normalMap = normalMap;
    if (roughnessMap) m.roughnessMap = roughnessMap;
    applyOpacity(m, opacity);
    return m;
  },
  createPbrTextureSet: () => null,
  createLegacyTexture: () => null,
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
