// Parts for the snapping and picking tests: real three.js boxes placed and
// sized like the editor's meshes, and models that give chosen snap points.
import { BoxGeometry, Mesh, MeshBasicMaterial, Quaternion, Vector3, type Object3D } from 'three';
import type { PickLookup, PickModel } from './pickHover';
import type { SnapModel, SnapModelOf } from './snapPoints';

type V = [number, number, number];

export function part(id: string, size: V, position: V, quaternion?: Quaternion): Mesh {
  const mesh = new Mesh(new BoxGeometry(Math.max(size[0], 1e-6), Math.max(size[1], 1e-6), Math.max(size[2], 1e-6)), new MeshBasicMaterial());
  mesh.position.set(...position);
  if (quaternion) mesh.quaternion.copy(quaternion);
  mesh.userData.objectId = id;
  mesh.userData.objectSize = new Vector3(...size);
  mesh.updateMatrixWorld(true);
  return mesh;
}

export const turnY = (deg: number): Quaternion => new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), (deg * Math.PI) / 180);

/** Models that give fixed world points (and no resize sources of their own). */
export function pointModels(points: Record<string, V[]>): SnapModelOf {
  return (id) => {
    const list = points[id];
    if (!list) return null;
    const model: SnapModel = { getSnapVertices: () => list.map((p) => new Vector3(...p)), getResizeSnapSources: () => null };
    return model;
  };
}

/** Box models for picking: the 26 box points, the 12 box edges, no recursive test. */
export function boxLookup(meshes: readonly Object3D[], locked: readonly string[] = [], recursive: readonly string[] = []): PickLookup {
  const byId = new Map(meshes.map((m) => [m.userData.objectId as string, m]));
  return {
    isLocked: (id) => locked.includes(id),
    modelOf: (id) => {
      const mesh = byId.get(id);
      if (!mesh) return null;
      const s = mesh.userData.objectSize as Vector3;
      const corner = (x: number, y: number, z: number) => new Vector3((x * s.x) / 2, (y * s.y) / 2, (z * s.z) / 2).applyMatrix4(mesh.matrixWorld);
      const model: PickModel = {
        size: s,
        getSnapVertices: () => [],
        getResizeSnapSources: () => null,
        needsRecursiveRaycast: () => recursive.includes(id),
        getSnapEdges: () => {
          const edges: [Vector3, Vector3][] = [];
          for (const [a, b] of [[0, 1], [1, 2], [0, 2]] as const) {
            for (const u of [-1, 1]) for (const v of [-1, 1]) {
              const p = [0, 0, 0];
              const q = [0, 0, 0];
              const c = 3 - a - b;
              p[a] = u;
              q[a] = u;
              p[b] = v;
              q[b] = v;
              p[c] = -1;
              q[c] = 1;
              edges.push([corner(p[0], p[1], p[2]), corner(q[0], q[1], q[2])]);
            }
          }
          return edges;
        },
      };
      return model;
    },
  };
}
