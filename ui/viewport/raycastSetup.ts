// Ray tests of every mesh go through bounding-volume trees when a geometry
// has one built; otherwise they fall back to the per-triangle test.
import { BufferGeometry, Mesh, type InstancedBufferGeometry, type Object3D } from 'three';
import { MeshBVH, acceleratedRaycast, computeBoundsTree, disposeBoundsTree } from 'three-mesh-bvh';

let installed = false;

export function installAcceleratedRaycast(): void {
  if (installed) return;
  installed = true;
  BufferGeometry.prototype.computeBoundsTree = computeBoundsTree;
  BufferGeometry.prototype.disposeBoundsTree = disposeBoundsTree;
  Mesh.prototype.raycast = acceleratedRaycast;
}

function dropTree(this: BufferGeometry): void {
  this.boundsTree = undefined;
  this.removeEventListener('dispose', dropTree);
}

/**
 * Builds the tree of every pickable triangle geometry under `root` that has
 * none yet (a geometry shared by several meshes gets one); the tree goes when
 * its geometry is disposed.
 */
export function buildBoundsTrees(root: Object3D): void {
  root.traverse((o) => {
    const mesh = o as Mesh;
    if (!mesh.isMesh || o.userData?.isEdgeLine) return;
    const geometry = mesh.geometry;
    const position = geometry?.getAttribute('position');
    if (!geometry || !position || position.count < 3 || geometry.boundsTree) return;
    // Instanced geometries (screen-space lines, glyphs) are not triangle lists of their own.
    if ((geometry as InstancedBufferGeometry).isInstancedBufferGeometry) return;
    // Indirect: the geometry's own index (and triangle order) stays as built.
    geometry.boundsTree = new MeshBVH(geometry, { indirect: true });
    geometry.addEventListener('dispose', dropTree);
  });
}
