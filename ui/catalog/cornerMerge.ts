// Corners of triangle files (STL above all) repeat every shared point once per triangle;
// merging the ones at exactly the same position into one vertex keeps a part a third of
// its size and within the vertex limit of stored records.
import type { Vec3 } from '../model/types';

const EMPTY = -1;

/**
 * Gives each position (as 32-bit floats, the precision the mesh is drawn at) one vertex id;
 * -0 and 0 are one position.
 */
export class CornerMerger {
  private keys: Uint32Array;
  private table: Int32Array;
  private mask: number;
  private count = 0;
  private readonly scratch = new Float32Array(3);
  private readonly scratchBits = new Uint32Array(this.scratch.buffer);

  constructor(expectedVertices = 1024) {
    let size = 1024;
    while (size < expectedVertices * 2) size *= 2;
    this.table = new Int32Array(size).fill(EMPTY);
    this.mask = size - 1;
    this.keys = new Uint32Array(Math.max(3, expectedVertices * 3));
  }

  get vertexCount(): number {
    return this.count;
  }

  /** The vertex id of the position, made when it is new. */
  add(x: number, y: number, z: number): number {
    const f = this.scratch;
    f[0] = x + 0;
    f[1] = y + 0;
    f[2] = z + 0;
    const b = this.scratchBits;
    // -0 + 0 is 0 in doubles, but a float32 can still round to -0
    const b0 = b[0] === 0x80000000 ? 0 : b[0];
    const b1 = b[1] === 0x80000000 ? 0 : b[1];
    const b2 = b[2] === 0x80000000 ? 0 : b[2];
    let slot = (Math.imul(b0, 0x9e3779b1) ^ Math.imul(b1, 0x85ebca77) ^ Math.imul(b2, 0xc2b2ae3d)) >>> 0;
    slot = (slot ^ (slot >>> 15)) & this.mask;
    const keys = this.keys;
    for (;;) {
      const id = this.table[slot];
      if (id === EMPTY) break;
      const k = id * 3;
      if (keys[k] === b0 && keys[k + 1] === b1 && keys[k + 2] === b2) return id;
      slot = (slot + 1) & this.mask;
    }
    const id = this.count++;
    if (id * 3 + 3 > this.keys.length) {
      const grown = new Uint32Array(this.keys.length * 2);
      grown.set(this.keys);
      this.keys = grown;
    }
    this.keys[id * 3] = b0;
    this.keys[id * 3 + 1] = b1;
    this.keys[id * 3 + 2] = b2;
    this.table[slot] = id;
    if (this.count * 2 > this.table.length) this.grow();
    return id;
  }

  private grow(): void {
    const size = this.table.length * 2;
    const table = new Int32Array(size).fill(EMPTY);
    const mask = size - 1;
    const keys = this.keys;
    for (let id = 0; id < this.count; id++) {
      const k = id * 3;
      let slot = (Math.imul(keys[k], 0x9e3779b1) ^ Math.imul(keys[k + 1], 0x85ebca77) ^ Math.imul(keys[k + 2], 0xc2b2ae3d)) >>> 0;
      slot = (slot ^ (slot >>> 15)) & mask;
      while (table[slot] !== EMPTY) slot = (slot + 1) & mask;
      table[slot] = id;
    }
    this.table = table;
    this.mask = mask;
  }

  /** The merged positions as a flat list of floats. */
  positions(): Float32Array {
    return new Float32Array(this.keys.buffer, 0, this.count * 3).slice();
  }

  /** The merged positions as points. */
  vertices(): Vec3[] {
    const p = new Float32Array(this.keys.buffer, 0, this.count * 3);
    const out: Vec3[] = new Array<Vec3>(this.count);
    for (let i = 0; i < this.count; i++) out[i] = { x: p[i * 3], y: p[i * 3 + 1], z: p[i * 3 + 2] };
    return out;
  }
}
