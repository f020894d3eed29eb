// The materials of a loaded model as stored mesh materials: colours in the page's sRGB
// values, transparency as alpha modes, and texture images as PNG data addresses.
import { Color, DoubleSide, SRGBColorSpace, type Material, type Texture } from 'three';
import type { MeshMaterial } from '../model/types';
import { PLAIN_LIMITS } from '../model/plainValidation';

interface SourceMaterial extends Material {
  color?: Color;
  metalness?: number;
  roughness?: number;
  map?: Texture | null;
  normalMap?: Texture | null;
  metalnessMap?: Texture | null;
  roughnessMap?: Texture | null;
}

type DrawableImage = CanvasImageSource & { width: number; height: number };

function isDrawable(image: unknown): image is DrawableImage {
  return typeof image === 'object' && image !== null && typeof (image as { width?: unknown }).width === 'number' && typeof (image as { height?: unknown }).height === 'number';
}

/** A texture's image drawn at its own size as PNG; nothing for an empty image or a failure. */
export function textureToPngDataUrl(texture: Texture | null | undefined): string | undefined {
  const image: unknown = texture?.image;
  if (!isDrawable(image) || image.width <= 0 || image.height <= 0) return undefined;
  try {
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no 2D context');
    context.drawImage(image, 0, 0);
    const url = canvas.toDataURL('image/png');
    if (url.length > PLAIN_LIMITS.maxDataUrlChars) throw new Error(`image too large (${image.width} × ${image.height})`);
    return url;
  } catch (error) {
    console.warn('[meshImporter] テクスチャ dataURL 化に失敗:', error);
    return undefined;
  }
}

/** The stored form of a material, or null for one without a colour. */
export function convertMaterial(source: Material): MeshMaterial | null {
  const m = source as SourceMaterial;
  if (!(m.color instanceof Color)) return null;
  const srgb = m.color.getRGB({ r: 0, g: 0, b: 0 }, SRGBColorSpace);
  // rounded: the linear-to-sRGB step leaves 0.9999999999999999 for a full channel
  const clamp = (v: number) => Math.min(1, Math.max(0, Math.round(v * 1e6) / 1e6));
  const out: MeshMaterial = { baseColor: { r: clamp(srgb.r), g: clamp(srgb.g), b: clamp(srgb.b) } };
  if (m.name) out.name = m.name.slice(0, PLAIN_LIMITS.maxName);
  if (m.side === DoubleSide) out.doubleSided = true;
  if (typeof m.metalness === 'number' && Number.isFinite(m.metalness)) out.metallic = m.metalness;
  if (typeof m.roughness === 'number' && Number.isFinite(m.roughness)) out.roughness = m.roughness;
  if (m.transparent) {
    out.alphaMode = 'BLEND';
    if (Number.isFinite(m.opacity) && m.opacity < 1) out.opacity = m.opacity;
  } else if (Number.isFinite(m.alphaTest) && m.alphaTest > 0) {
    out.alphaMode = 'MASK';
    out.alphaCutoff = m.alphaTest;
  }
  const base = textureToPngDataUrl(m.map);
  if (base) out.baseColorTextureDataUrl = base;
  const normal = textureToPngDataUrl(m.normalMap);
  if (normal) out.normalMapDataUrl = normal;
  const metallicRoughness = textureToPngDataUrl(m.metalnessMap ?? m.roughnessMap);
  if (metallicRoughness) out.metallicRoughnessMapDataUrl = metallicRoughness;
  return out;
}

/** True when a material is drawn see-through (outlines then look wrong). */
export function hasTransparentMaterial(materials: readonly MeshMaterial[] | undefined): boolean {
  return (materials ?? []).some((m) => m.alphaMode === 'BLEND' || m.alphaMode === 'MASK');
}
