// A part's mesh (centimetres) as a drawable polygon object in metres, as the scene draws it.
import type { Material, Mesh, Object3D, Texture } from 'three';
import type { DmeshData } from '../geometry/dmesh';
import { createPolygonMesh } from '../geometry/meshFactory';
import { createPolygonPlain } from '../model/records';
import type { ColorRGB, Vec3 } from '../model/types';

export const DEFAULT_PART_COLOR: ColorRGB = { r: 0.7, g: 0.7, b: 0.75 };

/** The polygon object of a mesh at `position` (metres). */
export function createPartObject(
  mesh: Pick<DmeshData, 'vertices' | 'faces' | 'materials' | 'color' | 'noOutline'>,
  options: { color?: ColorRGB; position?: Vec3; noOutline?: boolean; modelName?: string } = {},
): Mesh {
  // the record is made without the mesh and given it after, so a large mesh is not copied
  const plain = createPolygonPlain(options.modelName ?? '', [], [], {
    color: { ...(options.color ?? mesh.color ?? DEFAULT_PART_COLOR) },
    position: { ...(options.position ?? { x: 0, y: 0, z: 0 }) },
    ...(mesh.materials && mesh.materials.length > 0 ? { materials: mesh.materials } : {}),
    ...(options.noOutline || mesh.noOutline ? { noOutline: true } : {}),
  });
  return createPolygonMesh({ ...plain, vertices: mesh.vertices, faces: mesh.faces } as typeof plain);
}

function texturesOf(root: Object3D): Texture[] {
  const found: Texture[] = [];
  root.traverse((o) => {
    const material = (o as Mesh).material as Material | Material[] | undefined;
    for (const m of Array.isArray(material) ? material : material ? [material] : []) {
      for (const value of Object.values(m)) if ((value as Texture | null)?.isTexture) found.push(value as Texture);
    }
  });
  return found;
}

/** Resolves once every texture of the object has its image, or after `timeoutMs`. */
export function texturesSettled(root: Object3D, timeoutMs = 5000): Promise<void> {
  const textures = texturesOf(root);
  if (textures.length === 0) return Promise.resolve();
  const started = Date.now();
  return new Promise((resolve) => {
    const check = () => {
      const ready = textures.every((t) => {
        const image = t.image as { complete?: boolean } | null | undefined;
        return image !== null && image !== undefined && image.complete !== false;
      });
      if (ready || Date.now() - started > timeoutMs) resolve();
      else setTimeout(check, 20);
    };
    check();
  });
}
