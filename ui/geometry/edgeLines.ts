import { BufferAttribute, BufferGeometry } from 'three';
import { flatPositions, weldedCorners } from './vertexMerge';

/**
 * Line segments along the edges where two triangles meet at more than `angleDeg`,
 * plus edges with a single triangle. Like three's EdgesGeometry, but points within
 * `tolerance` metres count as one (three's rounds at 0.1 mm and is slower).
 */
export function edgeLineGeometry(geometry: BufferGeometry, angleDeg: number, tolerance = 1e-6): BufferGeometry {
  const out = new BufferGeometry();
  const pos = geometry.getAttribute('position');
  if (!pos || pos.count === 0) {
    out.setAttribute('position', new BufferAttribute(new Float32Array(0), 3));
    return out;
  }
  const index = geometry.index;
  const triCount = Math.floor((index ? index.count : pos.count) / 3);
  const vi = (k: number) => (index ? index.getX(k) : k);
  // one id per distinct position within the tolerance
  const welded = weldedCorners(geometry, tolerance);
  const cosLimit = Math.cos((angleDeg * Math.PI) / 180);
  const normals = new Float64Array(triCount * 3);
  // Edges by their two ids in an open-addressed table (meshes of millions of triangles):
  // each edge keeps its first triangle and corner vertices until a second one matches it.
  let size = 1024;
  while (size < triCount * 6) size *= 2;
  const mask = size - 1;
  const table = new Int32Array(size).fill(-1);
  const edgeLow = new Int32Array(triCount * 3);
  const edgeHigh = new Int32Array(triCount * 3);
  const edgeTri = new Int32Array(triCount * 3);
  const edgeFrom = new Int32Array(triCount * 3);
  const edgeTo = new Int32Array(triCount * 3);
  const matched = new Uint8Array(triCount * 3);
  let edgeCount = 0;
  const lines: number[] = [];
  const p = flatPositions(pos);
  const push = (a: number, b: number) => lines.push(p[a * 3], p[a * 3 + 1], p[a * 3 + 2], p[b * 3], p[b * 3 + 1], p[b * 3 + 2]);
  for (let t = 0; t < triCount; t++) {
    const a = vi(t * 3), b = vi(t * 3 + 1), c = vi(t * 3 + 2);
    const ux = p[b * 3] - p[a * 3], uy = p[b * 3 + 1] - p[a * 3 + 1], uz = p[b * 3 + 2] - p[a * 3 + 2];
    const wx = p[c * 3] - p[a * 3], wy = p[c * 3 + 1] - p[a * 3 + 1], wz = p[c * 3 + 2] - p[a * 3 + 2];
    let nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
    const len = Math.hypot(nx, ny, nz);
    if (len > 0) { nx /= len; ny /= len; nz /= len; }
    normals[t * 3] = nx; normals[t * 3 + 1] = ny; normals[t * 3 + 2] = nz;
    const id0 = welded[t * 3], id1 = welded[t * 3 + 1], id2 = welded[t * 3 + 2];
    if (id0 === id1 || id1 === id2 || id0 === id2) continue;
    for (let k = 0; k < 3; k++) {
      const i0 = k === 0 ? id0 : k === 1 ? id1 : id2;
      const i1 = k === 0 ? id1 : k === 1 ? id2 : id0;
      const from = k === 0 ? a : k === 1 ? b : c;
      const to = k === 0 ? b : k === 1 ? c : a;
      const lo = i0 < i1 ? i0 : i1, hi = i0 < i1 ? i1 : i0;
      let slot = (Math.imul(lo, 0x9e3779b1) ^ Math.imul(hi, 0x85ebca77)) >>> 0;
      slot = (slot ^ (slot >>> 15)) & mask;
      let seen = -1;
      for (;;) {
        const e = table[slot];
        if (e < 0) break;
        if (edgeLow[e] === lo && edgeHigh[e] === hi) {
          seen = e;
          break;
        }
        slot = (slot + 1) & mask;
      }
      if (seen < 0) {
        const e = edgeCount++;
        edgeLow[e] = lo; edgeHigh[e] = hi; edgeTri[e] = t; edgeFrom[e] = from; edgeTo[e] = to;
        table[slot] = e;
      } else if (!matched[seen]) {
        const other = edgeTri[seen];
        const d = nx * normals[other * 3] + ny * normals[other * 3 + 1] + nz * normals[other * 3 + 2];
        if (d <= cosLimit) push(edgeFrom[seen], edgeTo[seen]);
        matched[seen] = 1;
      }
    }
  }
  for (let e = 0; e < edgeCount; e++) if (!matched[e]) push(edgeFrom[e], edgeTo[e]);
  out.setAttribute('position', new BufferAttribute(new Float32Array(lines), 3));
  return out;
}
