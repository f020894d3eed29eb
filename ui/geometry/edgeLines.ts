import { BufferAttribute, BufferGeometry } from 'three';
import { mergePositions } from './vertexMerge';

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
  const { positions, index: welded } = mergePositions(geometry, tolerance);
  const nIds = positions.length / 3;
  const cosLimit = Math.cos((angleDeg * Math.PI) / 180);
  const normals = new Float64Array(triCount * 3);
  // edge key -> first triangle and its corner vertices, or -1 once matched
  const edges = new Map<number, number>();
  const edgeEnds: number[] = [];
  const lines: number[] = [];
  const push = (a: number, b: number) => lines.push(pos.getX(a), pos.getY(a), pos.getZ(a), pos.getX(b), pos.getY(b), pos.getZ(b));
  for (let t = 0; t < triCount; t++) {
    const a = vi(t * 3), b = vi(t * 3 + 1), c = vi(t * 3 + 2);
    const ux = pos.getX(b) - pos.getX(a), uy = pos.getY(b) - pos.getY(a), uz = pos.getZ(b) - pos.getZ(a);
    const wx = pos.getX(c) - pos.getX(a), wy = pos.getY(c) - pos.getY(a), wz = pos.getZ(c) - pos.getZ(a);
    let nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
    const len = Math.hypot(nx, ny, nz);
    if (len > 0) { nx /= len; ny /= len; nz /= len; }
    normals[t * 3] = nx; normals[t * 3 + 1] = ny; normals[t * 3 + 2] = nz;
    const ids = [welded[t * 3], welded[t * 3 + 1], welded[t * 3 + 2]];
    if (ids[0] === ids[1] || ids[1] === ids[2] || ids[0] === ids[2]) continue;
    const corners = [a, b, c];
    for (let k = 0; k < 3; k++) {
      const i0 = ids[k], i1 = ids[(k + 1) % 3];
      const key = i0 < i1 ? i0 * nIds + i1 : i1 * nIds + i0;
      const seen = edges.get(key);
      if (seen === undefined) {
        edges.set(key, edgeEnds.length);
        edgeEnds.push(t, corners[k], corners[(k + 1) % 3]);
      } else if (seen >= 0) {
        const other = edgeEnds[seen];
        const d = nx * normals[other * 3] + ny * normals[other * 3 + 1] + nz * normals[other * 3 + 2];
        if (d <= cosLimit) push(edgeEnds[seen + 1], edgeEnds[seen + 2]);
        edges.set(key, -1);
      }
    }
  }
  for (const v of edges.values()) if (v >= 0) push(edgeEnds[v + 1], edgeEnds[v + 2]);
  out.setAttribute('position', new BufferAttribute(new Float32Array(lines), 3));
  return out;
}
