// Freeing what a mesh owns: geometries, every material (arrays included) and
// the textures cloned for it. Cached base images stay.
import type { BufferGeometry, Material, Object3D } from 'three';
import { disposeMaterials } from './materials';
import { isSharedTexture } from './textures';

export function disposeObjectTree(root: Object3D): void {
  const geometries = new Set<BufferGeometry>();
  root.traverse((o) => {
    const holder = o as unknown as { geometry?: BufferGeometry; material?: Material | Material[] };
    if (holder.geometry && !geometries.has(holder.geometry)) {
      geometries.add(holder.geometry);
      holder.geometry.dispose();
    }
    if (holder.material) disposeMaterials(holder.material, isSharedTexture);
    const outline = o.userData?.outlineGeometry as BufferGeometry | undefined;
    if (outline && !geometries.has(outline)) {
      geometries.add(outline);
      outline.dispose();
    }
  });
}
