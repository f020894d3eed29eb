// Model files made in code for tests and benchmarks: STL (text and binary), OBJ, glTF with
// its buffer beside it, and GLB.
type Point = [number, number, number];
export type Triangle = [Point, Point, Point];

/** The twelve triangles of an axis-aligned box from `min` to `max`, wound outwards. */
export function boxTriangles(min: Point, max: Point): Triangle[] {
  const [x0, y0, z0] = min;
  const [x1, y1, z1] = max;
  const p = (i: number): Point => [i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0];
  const quads = [[0, 2, 3, 1], [4, 5, 7, 6], [0, 1, 5, 4], [2, 6, 7, 3], [0, 4, 6, 2], [1, 3, 7, 5]];
  return quads.flatMap(([a, b, c, d]) => [[p(a), p(b), p(c)], [p(a), p(c), p(d)]] as Triangle[]);
}

export function asciiStl(triangles: readonly Triangle[]): Uint8Array {
  const lines = ['solid test'];
  for (const t of triangles) {
    lines.push(' facet normal 0 0 0', '  outer loop');
    for (const [x, y, z] of t) lines.push(`   vertex ${x} ${y} ${z}`);
    lines.push('  endloop', ' endfacet');
  }
  lines.push('endsolid test');
  return new TextEncoder().encode(lines.join('\n'));
}

export function binaryStl(triangles: readonly Triangle[]): Uint8Array {
  const bytes = new Uint8Array(84 + triangles.length * 50);
  const view = new DataView(bytes.buffer);
  view.setUint32(80, triangles.length, true);
  triangles.forEach((t, i) => {
    const at = 84 + i * 50 + 12;
    t.forEach((corner, c) => corner.forEach((v, k) => view.setFloat32(at + c * 12 + k * 4, v, true)));
  });
  return bytes;
}

/** A grid of `columns` × `rows` quads (two triangles each) in the x-y plane, as a binary STL. */
export function gridStl(columns: number, rows: number, cell = 1): Uint8Array {
  const count = columns * rows * 2;
  const bytes = new Uint8Array(84 + count * 50);
  const view = new DataView(bytes.buffer);
  view.setUint32(80, count, true);
  let at = 84;
  const put = (x: number, y: number) => {
    view.setFloat32(at, x * cell, true);
    view.setFloat32(at + 4, y * cell, true);
    view.setFloat32(at + 8, 0, true);
    at += 12;
  };
  for (let j = 0; j < rows; j++) {
    for (let i = 0; i < columns; i++) {
      at += 12;
      put(i, j); put(i + 1, j); put(i + 1, j + 1);
      at += 2 + 12;
      put(i, j); put(i + 1, j + 1); put(i, j + 1);
      at += 2;
    }
  }
  return bytes;
}

export function objFile(text: string): Uint8Array {
  return new TextEncoder().encode(text);
}

/** One triangle mesh of `positions` with one material, as glTF JSON plus its binary buffer. */
export function gltfParts(
  positions: readonly number[],
  material: Record<string, unknown>,
  options: { extensionsUsed?: string[]; extensionsRequired?: string[]; images?: Record<string, unknown>[]; translation?: Point } = {},
): { json: Record<string, unknown>; bin: Uint8Array } {
  const bin = new Uint8Array(new Float32Array(positions).buffer);
  const min = [0, 1, 2].map((k) => Math.min(...positions.filter((_, i) => i % 3 === k)));
  const max = [0, 1, 2].map((k) => Math.max(...positions.filter((_, i) => i % 3 === k)));
  const json: Record<string, unknown> = {
    asset: { version: '2.0' },
    scene: 0,
    scenes: [{ nodes: [0] }],
    nodes: [{ mesh: 0, ...(options.translation ? { translation: options.translation } : {}) }],
    meshes: [{ primitives: [{ attributes: { POSITION: 0 }, material: 0 }] }],
    materials: [material],
    accessors: [{ bufferView: 0, componentType: 5126, count: positions.length / 3, type: 'VEC3', min, max }],
    bufferViews: [{ buffer: 0, byteOffset: 0, byteLength: bin.length }],
    buffers: [{ byteLength: bin.length, uri: 'model.bin' }],
  };
  if (options.extensionsUsed) json.extensionsUsed = options.extensionsUsed;
  if (options.extensionsRequired) json.extensionsRequired = options.extensionsRequired;
  if (options.images) json.images = options.images;
  return { json, bin };
}

export function gltfText(json: Record<string, unknown>): Uint8Array {
  return new TextEncoder().encode(JSON.stringify(json));
}

/** The same model as one GLB file (the buffer inside). */
export function glbFile(json: Record<string, unknown>, bin: Uint8Array): Uint8Array {
  const inner = { ...json, buffers: [{ byteLength: bin.length }] };
  let jsonBytes = new TextEncoder().encode(JSON.stringify(inner));
  const jsonPad = (4 - (jsonBytes.length % 4)) % 4;
  jsonBytes = Uint8Array.from([...jsonBytes, ...new Array<number>(jsonPad).fill(0x20)]);
  const binPad = (4 - (bin.length % 4)) % 4;
  const total = 12 + 8 + jsonBytes.length + 8 + bin.length + binPad;
  const out = new Uint8Array(total);
  const view = new DataView(out.buffer);
  view.setUint32(0, 0x46546c67, true);
  view.setUint32(4, 2, true);
  view.setUint32(8, total, true);
  view.setUint32(12, jsonBytes.length, true);
  view.setUint32(16, 0x4e4f534a, true);
  out.set(jsonBytes, 20);
  const binAt = 20 + jsonBytes.length;
  view.setUint32(binAt, bin.length + binPad, true);
  view.setUint32(binAt + 4, 0x004e4942, true);
  out.set(bin, binAt + 8);
  return out;
}
