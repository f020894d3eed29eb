// Several part meshes as one: merged in place, centred on the origin, or laid side by side.
import type { DmeshData } from '../geometry/dmesh';
import { vertexBox } from '../geometry/vertexBox';
import type { MeshMaterial, PolygonFace, Vec3 } from '../model/types';

const shifted = (points: readonly Vec3[] | undefined, d: Vec3): Vec3[] | undefined =>
  points?.map((p) => ({ x: p.x - d.x, y: p.y - d.y, z: p.z - d.z }));

/** The mesh (with its snap and box points) moved by −d. */
function moveBy(mesh: DmeshData, d: Vec3): DmeshData {
  const out: DmeshData = { ...mesh, vertices: shifted(mesh.vertices, d) ?? [] };
  if (mesh.snapVertices) out.snapVertices = shifted(mesh.snapVertices, d);
  if (mesh.aabbVertices) out.aabbVertices = shifted(mesh.aabbVertices, d);
  return out;
}

/** The mesh moved so the middle of its vertices' box is the origin (unchanged when it is already). */
export function centerDmeshData(mesh: DmeshData): DmeshData {
  const box = vertexBox(mesh.vertices);
  if (!box) return mesh;
  const mid = { x: (box.min.x + box.max.x) / 2, y: (box.min.y + box.max.y) / 2, z: (box.min.z + box.max.z) / 2 };
  if (Math.abs(mid.x) <= 1e-6 && Math.abs(mid.y) <= 1e-6 && Math.abs(mid.z) <= 1e-6) return mesh;
  return moveBy(mesh, mid);
}

const CARRIED = ['color', 'specular', 'makerName', 'brandName', 'makerUrl', 'remarks'] as const;

/**
 * The meshes as one: vertices in order, faces re-indexed, materials appended with the faces'
 * material indices moved along (a mesh without materials gives faces without one), colour and
 * maker texts from the first mesh that has each, snap points together.
 */
export function mergeDmeshData(list: readonly DmeshData[]): DmeshData {
  if (list.length === 0) throw new Error('mergeDmeshData: empty list');
  const vertices: Vec3[] = [];
  const faces: PolygonFace[] = [];
  const materials: MeshMaterial[] = [];
  const snapVertices: Vec3[] = [];
  const out: DmeshData = { vertices, faces };
  for (const mesh of list) {
    const offset = vertices.length;
    const materialOffset = materials.length;
    const hasMaterials = (mesh.materials?.length ?? 0) > 0;
    for (const v of mesh.vertices) vertices.push({ x: v.x, y: v.y, z: v.z });
    for (const face of mesh.faces) {
      const merged: PolygonFace = { ...face, indices: face.indices.map((i) => i + offset) };
      if (hasMaterials) merged.materialIndex = (face.materialIndex ?? 0) + materialOffset;
      else delete merged.materialIndex;
      faces.push(merged);
    }
    if (hasMaterials) materials.push(...(mesh.materials ?? []));
    if (mesh.snapVertices) snapVertices.push(...mesh.snapVertices);
    for (const key of CARRIED) {
      if (out[key] === undefined && mesh[key] !== undefined) (out as unknown as Record<string, unknown>)[key] = mesh[key];
    }
  }
  if (materials.length > 0) out.materials = materials;
  if (snapVertices.length > 0) out.snapVertices = snapVertices;
  return out;
}

/**
 * The meshes side by side along x, `gap` centimetres apart, in list order, as one centred mesh;
 * meshes without vertices are left out. One mesh is only centred.
 */
export function layoutDmeshDataRow(list: readonly DmeshData[], gap = 2): DmeshData {
  if (list.length === 0) throw new Error('layoutDmeshDataRow: empty list');
  if (list.length === 1) return centerDmeshData(list[0]);
  let cursor = 0;
  const placed: DmeshData[] = [];
  for (const mesh of list) {
    const box = vertexBox(mesh.vertices);
    if (!box) continue;
    placed.push(moveBy(mesh, { x: box.min.x - cursor, y: 0, z: 0 }));
    cursor += box.max.x - box.min.x + gap;
  }
  return centerDmeshData(mergeDmeshData(placed));
}
