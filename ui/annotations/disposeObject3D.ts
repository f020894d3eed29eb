// Previews are built for the moment: their geometries and materials go with them.
import type { Material, Mesh, Object3D } from 'three';

/** Frees the geometries and materials under an object. */
export function disposeObject3D(object: Object3D): void {
  object.traverse((o) => {
    const m = o as Mesh;
    m.geometry?.dispose();
    const mat = m.material as Material | Material[] | undefined;
    if (Array.isArray(mat)) mat.forEach((x) => x.dispose());
    else mat?.dispose();
  });
}
