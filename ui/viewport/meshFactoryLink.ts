// Gives the mesh factory the viewport's materials and textures.
import type { Texture } from 'three';
import { setMeshFactoryHooks } from '../geometry/materialHooks';
import { createLegacyTexture, createPaintedMaterial, createPbrTextureSet, type MaterialPaint } from './materials';

let linked = false;

export function linkMaterialsToMeshFactory(): void {
  if (linked) return;
  linked = true;
  setMeshFactoryHooks({
    createPaintedMaterial: (paint, texture, color, keepTexture, opacity, normalMap, roughnessMap) =>
      createPaintedMaterial((paint as MaterialPaint | null) ?? null, texture, color, keepTexture, opacity, {
        normalMap: normalMap ?? null,
        roughnessMap: roughnessMap ?? null,
      }),
    // The factory sets the repeat it needs on the clones itself.
    createPbrTextureSet: (textureId: number) => createPbrTextureSet(textureId),
    createLegacyTexture: (textureId: number): Texture | null => createLegacyTexture(textureId),
  });
}
