import type { BufferAttribute, BufferGeometry, InterleavedBufferAttribute } from 'three';

export interface MergedPositions {
  positions: Float32Array;
  index: Uint32Array;
}

/**
 * Positions of a geometry (indexed or not) with points closer than `tolerance` merged
 * into one vertex, and the triangle index over them. Only positions are kept.
 */
/**
 * The x, y, z values of a position attribute as one flat list: its own array when it is a
 * plain float list (no copy), else a copy.
 */
export function flatPositions(attribute: BufferAttribute | InterleavedBufferAttribute): ArrayLike<number> {
  const plain = attribute as BufferAttribute;
  if (!(attribute as InterleavedBufferAttribute).isInterleavedBufferAttribute && !plain.normalized && plain.itemSize === 3 && (plain.array instanceof Float32Array || plain.array instanceof Float64Array)) {
    return plain.array;
  }
  const out = new Float32Array(attribute.count * 3);
  for (let i = 0; i < attribute.count; i++) {
    out[i * 3] = attribute.getX(i);
    out[i * 3 + 1] = attribute.getY(i);
    out[i * 3 + 2] = attribute.getZ(i);
  }
  return out;
}

export function mergePositions(geometry: BufferGeometry, tolerance: number): MergedPositions {
  return weld(geometry.getAttribute('position'), geometry.index, tolerance);
}

function versionOf(attribute: BufferAttribute | InterleavedBufferAttribute): number {
  return (attribute as InterleavedBufferAttribute).isInterleavedBufferAttribute ? (attribute as InterleavedBufferAttribute).data.version : (attribute as BufferAttribute).version;
}

// The last weld of each geometry: the normals and the outline of one mesh weld the same
// corners, which for an imported part are millions.
const lastWeld = new WeakMap<BufferGeometry, { tolerance: number; attribute: unknown; version: number; index: unknown; indexVersion: number; welded: Uint32Array }>();

/**
 * For each corner (index entry, or vertex without an index) the id of its merged position.
 * The list is shared between callers until the geometry changes: read it, never change it.
 */
export function weldedCorners(geometry: BufferGeometry, tolerance: number): Uint32Array {
  const pos = geometry.getAttribute('position');
  const src = geometry.index;
  const known = lastWeld.get(geometry);
  if (known && known.tolerance === tolerance && known.attribute === pos && known.version === versionOf(pos) && known.index === src && known.indexVersion === (src?.version ?? 0)) {
    return known.welded;
  }
  const welded = weld(pos, src, tolerance).index;
  lastWeld.set(geometry, { tolerance, attribute: pos, version: versionOf(pos), index: src, indexVersion: src?.version ?? 0, welded });
  return welded;
}

/**
 * Registers the weld of a geometry made with its corners known to share positions (a polygon
 * built from indexed vertices), so normals and outline skip welding its corners one by one.
 * Any list that groups the same corners serves; the ids need not run in corner order.
 */
export function rememberWeld(geometry: BufferGeometry, tolerance: number, welded: Uint32Array): void {
  const pos = geometry.getAttribute('position');
  const src = geometry.index;
  lastWeld.set(geometry, { tolerance, attribute: pos, version: versionOf(pos), index: src, indexVersion: src?.version ?? 0, welded });
}

/** The merged id of each of `count` points given as flat x, y, z values, and the merged points. */
export function weldPoints(p: ArrayLike<number>, count: number, tolerance: number): { ids: Int32Array; positions: Float32Array } {
  const inv = 1 / tolerance;
  const remap = new Int32Array(count);
  // Open addressing over typed arrays: meshes of millions of corners merge without a
  // list per bucket. Quantised coordinates are whole numbers kept exactly in doubles.
  let size = 1024;
  while (size < count * 2) size *= 2;
  const mask = size - 1;
  const table = new Int32Array(size).fill(-1);
  const qs = new Float64Array(count * 3);
  const out = new Float32Array(count * 3);
  let merged = 0;
  for (let i = 0; i < count; i++) {
    const x = p[i * 3], y = p[i * 3 + 1], z = p[i * 3 + 2];
    const qx = Math.round(x * inv), qy = Math.round(y * inv), qz = Math.round(z * inv);
    let slot = (Math.imul(qx | 0, 73856093) ^ Math.imul(qy | 0, 19349663) ^ Math.imul(qz | 0, 83492791)) >>> 0;
    slot = (slot ^ (slot >>> 16)) & mask;
    let id = -1;
    for (;;) {
      const cand = table[slot];
      if (cand < 0) break;
      if (qs[cand * 3] === qx && qs[cand * 3 + 1] === qy && qs[cand * 3 + 2] === qz) {
        id = cand;
        break;
      }
      slot = (slot + 1) & mask;
    }
    if (id < 0) {
      id = merged++;
      out[id * 3] = x;
      out[id * 3 + 1] = y;
      out[id * 3 + 2] = z;
      qs[id * 3] = qx;
      qs[id * 3 + 1] = qy;
      qs[id * 3 + 2] = qz;
      table[slot] = id;
    }
    remap[i] = id;
  }
  return { ids: remap, positions: out.slice(0, merged * 3) };
}

function weld(pos: BufferAttribute | InterleavedBufferAttribute, src: BufferAttribute | null, tolerance: number): MergedPositions {
  const corners = src ? src.count : pos.count;
  const { ids, positions } = weldPoints(flatPositions(pos), pos.count, tolerance);
  const index = new Uint32Array(corners);
  for (let k = 0; k < corners; k++) index[k] = ids[src ? src.getX(k) : k];
  return { positions, index };
}
