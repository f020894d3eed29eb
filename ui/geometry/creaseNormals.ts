import { BufferAttribute, BufferGeometry } from 'three';
import { flatPositions, weldedCorners } from './vertexMerge';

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
  applyCreasedNormals(src, angleDeg, tolerance);
  return src;
}

/** Sets the creased normals of a non-indexed geometry on itself (no copy of a large mesh). */
export function applyCreasedNormals(src: BufferGeometry, angleDeg: number, tolerance = CREASE_POSITION_TOLERANCE): void {
  const pos = src.getAttribute('position');
  if (!pos || pos.count === 0) {
    if (!src.getAttribute('normal') && pos) src.computeVertexNormals();
    return;
  }
  const count = pos.count;
  const triCount = Math.floor(count / 3);
  const cosLimit = Math.cos((angleDeg * Math.PI) / 180);
  const faceN = new Float64Array(triCount * 3);
  const p = flatPositions(pos);
  for (let t = 0; t < triCount; t++) {
    const a = t * 9;
    const ex = p[a + 3] - p[a], ey = p[a + 4] - p[a + 1], ez = p[a + 5] - p[a + 2];
    const fx = p[a + 6] - p[a], fy = p[a + 7] - p[a + 1], fz = p[a + 8] - p[a + 2];
    let nx = ey * fz - ez * fy, ny = ez * fx - ex * fz, nz = ex * fy - ey * fx;
    const len = Math.hypot(nx, ny, nz);
    if (len > 0) { nx /= len; ny /= len; nz /= len; }
    faceN[t * 3] = nx; faceN[t * 3 + 1] = ny; faceN[t * 3 + 2] = nz;
  }
  // Vertices at one position (within the tolerance) form a group, listed in vertex order.
  const groupOf = weldedCorners(src, tolerance);
  let groups = 0;
  for (let i = 0; i < count; i++) if (groupOf[i] + 1 > groups) groups = groupOf[i] + 1;
  const groupStart = new Uint32Array(groups + 1);
  for (let i = 0; i < count; i++) groupStart[groupOf[i] + 1]++;
  for (let g = 0; g < groups; g++) groupStart[g + 1] += groupStart[g];
  const members = new Uint32Array(count);
  const fill = groupStart.slice(0, groups);
  for (let i = 0; i < count; i++) members[fill[groupOf[i]]++] = i;
  const normals = new Float32Array(count * 3);
  for (let i = 0; i < count; i++) {
    const t = Math.floor(i / 3);
    const nx = faceN[t * 3], ny = faceN[t * 3 + 1], nz = faceN[t * 3 + 2];
    let sx = 0, sy = 0, sz = 0;
    const g = groupOf[i];
    for (let m = groupStart[g]; m < groupStart[g + 1]; m++) {
      const u = Math.floor(members[m] / 3);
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
}
