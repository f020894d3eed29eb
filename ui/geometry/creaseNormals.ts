import { BufferAttribute, BufferGeometry } from 'three';
import { mergePositions } from './vertexMerge';

// Positions closer than this (metres) count as one point when normals are averaged.
// three's own crease helper hashes at 1e-2 units, which merges millimetre features.
export const CREASE_POSITION_TOLERANCE = 1e-6;

/**
 * A non-indexed copy of `geometry` whose vertex normals average the normals of the
 * triangles meeting at the same position within `angleDeg` of each other.
 * Other attributes and groups are carried over.
 */
export function toCreasedNormalsPrecise(
  geometry: BufferGeometry,
  angleDeg: number,
  tolerance = CREASE_POSITION_TOLERANCE,
): BufferGeometry {
  const src = geometry.index ? geometry.toNonIndexed() : geometry.clone();
  const pos = src.getAttribute('position');
  if (!pos || pos.count === 0) {
    if (!src.getAttribute('normal') && pos) src.computeVertexNormals();
    return src;
  }
  const count = pos.count;
  const triCount = Math.floor(count / 3);
  const cosLimit = Math.cos((angleDeg * Math.PI) / 180);
  const faceN = new Float64Array(triCount * 3);
  const p = new Float64Array(count * 3);
  for (let i = 0; i < count; i++) {
    p[i * 3] = pos.getX(i);
    p[i * 3 + 1] = pos.getY(i);
    p[i * 3 + 2] = pos.getZ(i);
  }
  for (let t = 0; t < triCount; t++) {
    const a = t * 9;
    const ex = p[a + 3] - p[a], ey = p[a + 4] - p[a + 1], ez = p[a + 5] - p[a + 2];
    const fx = p[a + 6] - p[a], fy = p[a + 7] - p[a + 1], fz = p[a + 8] - p[a + 2];
    let nx = ey * fz - ez * fy, ny = ez * fx - ex * fz, nz = ex * fy - ey * fx;
    const len = Math.hypot(nx, ny, nz);
    if (len > 0) { nx /= len; ny /= len; nz /= len; }
    faceN[t * 3] = nx; faceN[t * 3 + 1] = ny; faceN[t * 3 + 2] = nz;
  }
  // Vertices at one position (within the tolerance) form a group.
  const groupOf = mergePositions(src, tolerance).index;
  const groupMembers: number[][] = [];
  for (let i = 0; i < count; i++) (groupMembers[groupOf[i]] ??= []).push(i);
  const normals = new Float32Array(count * 3);
  for (let i = 0; i < count; i++) {
    const t = Math.floor(i / 3);
    const nx = faceN[t * 3], ny = faceN[t * 3 + 1], nz = faceN[t * 3 + 2];
    let sx = 0, sy = 0, sz = 0;
    for (const j of groupMembers[groupOf[i]]) {
      const u = Math.floor(j / 3);
      const mx = faceN[u * 3], my = faceN[u * 3 + 1], mz = faceN[u * 3 + 2];
      if (u === t || nx * mx + ny * my + nz * mz > cosLimit) {
        sx += mx; sy += my; sz += mz;
      }
    }
    const len = Math.hypot(sx, sy, sz);
    if (len * len < 1e-20) {
      normals[i * 3] = nx; normals[i * 3 + 1] = ny; normals[i * 3 + 2] = nz;
    } else {
      normals[i * 3] = sx / len; normals[i * 3 + 1] = sy / len; normals[i * 3 + 2] = sz / len;
    }
  }
  src.setAttribute('normal', new BufferAttribute(normals, 3));
  return src;
}
