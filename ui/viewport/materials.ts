// Materials of the part meshes: the object's colour, its texture and the
// paint of each face turned into physically based materials.
import { Color, MeshStandardMaterial, SRGBColorSpace, Vector2, type Material, type Texture } from 'three';
import type { ColorRGB } from '../model/types';
import { proceduralNormalMap } from './proceduralNormal';
import { applySaturationReduction, SATURATION_MIX } from './saturation';

export {
  TEXTURE_NAMES,
  createLegacyTexture,
  createPbrTextureSet,
  textureImageUrl,
  setMaxAnisotropy,
  isSharedTexture,
  type PbrTextureSet,
  type TextureName,
} from './textures';
export { applySaturationReduction, SATURATION_MIX } from './saturation';
export { proceduralNormalMap } from './proceduralNormal';

export const PAINT_FINISHES = ['flat', 'smooth', 'rough', 'wood', 'transparent'] as const;
export type PaintFinish = (typeof PAINT_FINISHES)[number];

/** What the materials need of a paint (the paint records themselves belong to the paint subsystem). */
export interface MaterialPaint {
  color: ColorRGB;
  /** One of `PAINT_FINISHES`; any other text reads as "flat". */
  finish: string;
}

export const FINISH_PARAMS: Record<PaintFinish, { roughness: number; metalness: number; opacity: number }> = {
  flat: { roughness: 0.85, metalness: 0, opacity: 1 },
  smooth: { roughness: 0.3, metalness: 0.05, opacity: 1 },
  rough: { roughness: 0.7, metalness: 0.6, opacity: 1 },
  wood: { roughness: 0.85, metalness: 0, opacity: 1 },
  transparent: { roughness: 0.2, metalness: 0, opacity: 0.6 },
};

export const UNPAINTED_COLOR_FACTOR = 0.7;
export const UNPAINTED_ROUGHNESS = 0.7;
export const ROUGH_FINISH_NORMAL_SCALE = 0.4;

export interface PaintMaterialParams {
  color: ColorRGB;
  roughness: number;
  metalness: number;
  opacity: number;
  transparent: boolean;
  map: Texture | null;
}

export interface PbrMaps {
  normalMap?: Texture | null;
  roughnessMap?: Texture | null;
}

function finishOf(paint: MaterialPaint): PaintFinish {
  return (PAINT_FINISHES as readonly string[]).includes(paint.finish) ? (paint.finish as PaintFinish) : 'flat';
}

function opacityFactor(opacity: number | null | undefined): number {
  if (typeof opacity !== 'number' || !Number.isFinite(opacity)) return 1;
  return Math.min(1, Math.max(0, opacity));
}

/**
 * Material values of one face without making a material (paint previews).
 * A face counts as textured only when it keeps its texture and there is one.
 */
export function paintMaterialParams(
  paint: MaterialPaint | null | undefined,
  texture: Texture | null | undefined,
  color: ColorRGB,
  textured: boolean,
  opacity?: number | null,
): PaintMaterialParams {
  const a = opacityFactor(opacity);
  const hasTexture = textured && !!texture;
  if (!paint) {
    const f = hasTexture ? 1 : UNPAINTED_COLOR_FACTOR;
    return {
      color: { r: color.r * f, g: color.g * f, b: color.b * f },
      roughness: UNPAINTED_ROUGHNESS,
      metalness: 0,
      opacity: a,
      transparent: a < 1,
      map: hasTexture ? texture! : null,
    };
  }
  const finish = finishOf(paint);
  const row = FINISH_PARAMS[finish];
  const finalOpacity = row.opacity * a;
  return {
    color: { r: paint.color.r, g: paint.color.g, b: paint.color.b },
    roughness: row.roughness,
    metalness: row.metalness,
    opacity: finalOpacity,
    transparent: finalOpacity < 1,
    map: finish === 'wood' && hasTexture ? texture! : null,
  };
}

/** The material of one face group. */
export function createPaintedMaterial(
  paint: MaterialPaint | null | undefined,
  texture: Texture | null | undefined,
  color: ColorRGB,
  textured: boolean,
  opacity?: number | null,
  pbrMaps?: PbrMaps | null,
): MeshStandardMaterial {
  const p = paintMaterialParams(paint, texture, color, textured, opacity);
  const material = new MeshStandardMaterial({
    color: new Color().setRGB(p.color.r, p.color.g, p.color.b, SRGBColorSpace),
    roughness: p.roughness,
    metalness: p.metalness,
    opacity: p.opacity,
    transparent: p.transparent,
    depthWrite: !p.transparent,
    map: p.map,
    polygonOffset: true,
    polygonOffsetFactor: 1,
    polygonOffsetUnits: 1,
  });
  const finish = paint ? finishOf(paint) : null;
  if ((finish === null || finish === 'wood') && pbrMaps) {
    if (pbrMaps.normalMap) material.normalMap = pbrMaps.normalMap;
    if (pbrMaps.roughnessMap) material.roughnessMap = pbrMaps.roughnessMap;
  }
  if (finish === 'rough') {
    material.normalMap = proceduralNormalMap();
    material.normalScale = new Vector2(ROUGH_FINISH_NORMAL_SCALE, ROUGH_FINISH_NORMAL_SCALE);
  }
  applySaturationReduction(material, SATURATION_MIX);
  return material;
}

// Set while the edge tool is the tool mode; the models read the same flag to drop their selection tint.
export { isEdgeToolActive, setEdgeToolActive } from '../model/appearance';

/** The texture slots a part material may own. */
const TEXTURE_SLOTS = [
  'map',
  'normalMap',
  'roughnessMap',
  'metalnessMap',
  'aoMap',
  'emissiveMap',
  'bumpMap',
  'alphaMap',
  'displacementMap',
  'lightMap',
] as const;

/**
 * Disposes a material or a material array with the textures they own;
 * cached base images and other shared textures stay.
 */
export function disposeMaterials(material: Material | Material[] | null | undefined, isShared: (t: Texture) => boolean): void {
  if (!material) return;
  const list = Array.isArray(material) ? material : [material];
  const seen = new Set<Texture>();
  for (const m of list) {
    const slots = m as unknown as Record<string, unknown>;
    for (const slot of TEXTURE_SLOTS) {
      const texture = slots[slot] as Texture | null | undefined;
      if (texture && (texture as Texture).isTexture && !seen.has(texture) && !isShared(texture)) {
        seen.add(texture);
        texture.dispose();
      }
    }
    m.dispose();
  }
}
