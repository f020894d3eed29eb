import type { BufferGeometry } from 'three';

export interface MergedPositions {
  positions: Float32Array;
  index: Uint32Array;
}

/**
 * Positions of a geometry (indexed or not) with points closer than `tolerance` merged
 * into one vertex, and the triangle index over them. Only positions are kept.
 */
export function mergePositions(geometry: BufferGeometry, tolerance: number): MergedPositions {
  const pos = geometry.getAttribute('position');
  const src = geometry.index;
  const corners = src ? src.count : pos.count;
  const inv = 1 / tolerance;
  const remap = new Int32Array(pos.count).fill(-1);
  const out: number[] = [];
  const qs: number[] = [];
  const buckets = new Map<number, number[]>();
  for (let i = 0; i < pos.count; i++) {
    const x = pos.getX(i), y = pos.getY(i), z = pos.getZ(i);
    const qx = Math.round(x * inv), qy = Math.round(y * inv), qz = Math.round(z * inv);
    const h = ((qx * 73856093) ^ (qy * 19349663) ^ (qz * 83492791)) | 0;
    let list = buckets.get(h);
    if (!list) buckets.set(h, (list = []));
    let id = -1;
    for (const cand of list) {
      if (qs[cand * 3] === qx && qs[cand * 3 + 1] === qy && qs[cand * 3 + 2] === qz) { id = cand; break; }
    }
    if (id < 0) {
      id = out.length / 3;
      out.push(x, y, z);
      qs.push(qx, qy, qz);
      list.push(id);
    }
    remap[i] = id;
  }
  const index = new Uint32Array(corners);
  for (let k = 0; k < corners; k++) index[k] = remap[src ? src.getX(k) : k];
  return { positions: new Float32Array(out), index };
}
