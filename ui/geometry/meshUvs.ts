import { BufferAttribute, BufferGeometry } from 'three';

/** Per-triangle projection onto the plane of its dominant normal axis, scaled to the box. */
export function boxProjectedUvs(geometry: BufferGeometry): void {
  const pos = geometry.getAttribute('position');
  if (!pos || pos.count === 0) return;
  geometry.computeBoundingBox();
  const b = geometry.boundingBox!;
  const dx = b.max.x - b.min.x || 1, dy = b.max.y - b.min.y || 1, dz = b.max.z - b.min.z || 1;
  const uv = new Float32Array(pos.count * 2);
  const index = geometry.index;
  const triCount = index ? index.count / 3 : pos.count / 3;
  const vi = (k: number) => (index ? index.getX(k) : k);
  for (let t = 0; t < triCount; t++) {
    const a = vi(t * 3), bI = vi(t * 3 + 1), c = vi(t * 3 + 2);
    const ux = pos.getX(bI) - pos.getX(a), uy = pos.getY(bI) - pos.getY(a), uz = pos.getZ(bI) - pos.getZ(a);
    const wx = pos.getX(c) - pos.getX(a), wy = pos.getY(c) - pos.getY(a), wz = pos.getZ(c) - pos.getZ(a);
    const nx = Math.abs(uy * wz - uz * wy), ny = Math.abs(uz * wx - ux * wz), nz = Math.abs(ux * wy - uy * wx);
    for (const v of [a, bI, c]) {
      const x = (pos.getX(v) - b.min.x) / dx, y = (pos.getY(v) - b.min.y) / dy, z = (pos.getZ(v) - b.min.z) / dz;
      if (ny >= nx && ny >= nz) uv.set([x, z], v * 2);
      else if (nx >= nz) uv.set([y, z], v * 2);
      else uv.set([x, y], v * 2);
    }
  }
  geometry.setAttribute('uv', new BufferAttribute(uv, 2));
}

/** Texture coordinates in metres for a non-indexed triangle list (flat xyz array). */
export function dominantAxisUvs(positions: ArrayLike<number>): Float32Array {
  const count = Math.floor(positions.length / 3);
  const uv = new Float32Array(count * 2);
  for (let t = 0; t + 2 < count; t += 3) {
    const p = (k: number, c: number) => positions[(t + k) * 3 + c];
    const ux = p(1, 0) - p(0, 0), uy = p(1, 1) - p(0, 1), uz = p(1, 2) - p(0, 2);
    const wx = p(2, 0) - p(0, 0), wy = p(2, 1) - p(0, 1), wz = p(2, 2) - p(0, 2);
    const nx = Math.abs(uy * wz - uz * wy), ny = Math.abs(uz * wx - ux * wz), nz = Math.abs(ux * wy - uy * wx);
    for (let k = 0; k < 3; k++) {
      const x = p(k, 0), y = p(k, 1), z = p(k, 2);
      const at = (t + k) * 2;
      if (nx >= ny && nx >= nz) { uv[at] = z; uv[at + 1] = y; }
      else if (ny >= nz) { uv[at] = x; uv[at + 1] = z; }
      else { uv[at] = x; uv[at + 1] = y; }
    }
  }
  return uv;
}
