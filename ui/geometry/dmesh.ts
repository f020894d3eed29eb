import type { ColorRGB, MeshMaterial, PolygonFace, Vec3 } from '../model/types';

/** A parsed .dmesh mesh. Vertices, snap and box points are centimetres; size and offset metres. */
export interface DmeshData {
  vertices: Vec3[];
  faces: PolygonFace[];
  weight?: number;
  price?: number;
  size?: Vec3;
  color?: ColorRGB;
  specular?: number;
  snapVertices?: Vec3[];
  aabbVertices?: Vec3[];
  makerName?: string;
  brandName?: string;
  makerUrl?: string;
  remarks?: string;
  subPartsNames?: string[];
  offset?: Vec3;
  /** Only on user parts (imported meshes). */
  materials?: MeshMaterial[];
  noOutline?: boolean;
}

export const DMESH_EMPTY_ERROR = 'parseDmesh: vertices または faces セクションが空です';

const SECTIONS = new Set(['Info', 'Size', 'Color', 'Specular', 'Vertex', 'Face', 'Snap', 'AABB', 'Maker', 'Remarks', 'SubParts', 'Offset']);

interface BodyLine {
  text: string;
  lineNo: number;
}

const splitWords = (text: string) => text.split(/\s+/).filter((w) => w.length > 0);

function numbers(text: string): number[] | null {
  const words = splitWords(text);
  const out: number[] = [];
  for (const w of words) {
    const v = Number(w);
    if (!Number.isFinite(v)) return null;
    out.push(v);
  }
  return out;
}

/** Largest magnitude a 32-bit float holds: points go into float buffers. */
const FLOAT32_MAX = 3.4028234663852886e38;
const isCoordinate = (v: number) => Number.isFinite(v) && Math.abs(v) <= FLOAT32_MAX;

function point(text: string): Vec3 | null {
  const words = splitWords(text);
  if (words.length < 3) return null;
  const v = words.slice(0, 3).map(Number);
  if (!v.every(isCoordinate)) return null;
  return { x: v[0], y: v[1], z: v[2] };
}

function faceIndices(text: string): number[] | null {
  const words = splitWords(text);
  if (words.length < 3) return null;
  const out: number[] = [];
  for (const w of words) {
    const v = parseInt(w, 10);
    if (!Number.isFinite(v)) return null;
    out.push(v);
  }
  return out;
}

/**
 * Parses .dmesh text. Unreadable optional lines are skipped; a vertex line that cannot be
 * read (also one beyond the 32-bit float range) is an error, because skipping it would
 * shift every later index of the faces, and so is a face naming a vertex that is not there.
 */
export function parseDmesh(text: string): DmeshData {
  const sections = new Map<string, BodyLine[]>();
  const lines = text.split('\n');
  let current: string | null = null;
  let skipping = false;
  let body: BodyLine[] = [];
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i].replace(/^\uFEFF/, '').trim();
    if (line === '') continue;
    if (current !== null || skipping) {
      if (line === '}') {
        if (current !== null && !sections.has(current)) sections.set(current, body);
        current = null;
        skipping = false;
        body = [];
      } else if (current !== null) {
        body.push({ text: line, lineNo: i + 1 });
      }
      continue;
    }
    if (line.endsWith('{')) {
      const name = line.slice(0, -1).trimEnd();
      if (SECTIONS.has(name) && line === `${name} {`) current = name;
      else skipping = true;
      body = [];
    }
  }

  const data: DmeshData = { vertices: [], faces: [] };
  for (const { text: t, lineNo } of sections.get('Vertex') ?? []) {
    const p = point(t);
    if (!p) throw new Error(`parseDmesh: line ${lineNo}: unreadable vertex "${t}"`);
    data.vertices.push(p);
  }
  if (data.vertices.length === 0) throw new Error(DMESH_EMPTY_ERROR);
  // A face that names a missing vertex would draw garbage or stop the mesh build later.
  for (const { text: t, lineNo } of sections.get('Face') ?? []) {
    const idx = faceIndices(t);
    if (!idx) continue;
    if (idx.some((i) => i < 0 || i >= data.vertices.length)) throw new Error(`parseDmesh: line ${lineNo}: face index outside the vertices "${t}"`);
    data.faces.push({ indices: idx });
  }
  if (data.vertices.length === 0 || data.faces.length === 0) throw new Error(DMESH_EMPTY_ERROR);

  const first = (name: string) => sections.get(name)?.[0]?.text;
  const info = first('Info');
  if (info !== undefined) {
    const words = splitWords(info).map(Number);
    if (words.length > 0 && Number.isFinite(words[0])) data.weight = words[0];
    if (words.length > 1 && Number.isFinite(words[1])) data.price = words[1];
  }
  const size = first('Size');
  if (size !== undefined) {
    const p = point(size);
    if (p) data.size = p;
  }
  const offset = first('Offset');
  if (offset !== undefined) {
    const p = point(offset);
    if (p) data.offset = p;
  }
  for (const { text: t } of sections.get('Color') ?? []) {
    const words = splitWords(t);
    const vals = words.length === 5 ? words.slice(1) : words.length === 4 ? words : null;
    if (!vals) continue;
    const v = vals.map(Number);
    if (!v.every(Number.isFinite)) continue;
    data.color = { r: v[0], g: v[1], b: v[2] };
    break;
  }
  const spec = first('Specular');
  if (spec !== undefined) {
    const v = numbers(spec);
    if (v && v.length > 0) data.specular = v[0];
  }
  if (sections.has('Snap')) data.snapVertices = sections.get('Snap')!.map((l) => point(l.text)).filter((p): p is Vec3 => p !== null);
  if (sections.has('AABB')) data.aabbVertices = sections.get('AABB')!.map((l) => point(l.text)).filter((p): p is Vec3 => p !== null);
  const maker = first('Maker');
  if (maker !== undefined) {
    const [m, b, u] = splitWords(maker);
    if (m !== undefined) data.makerName = m;
    if (b !== undefined) data.brandName = b;
    if (u !== undefined) data.makerUrl = u;
  }
  if (sections.has('Remarks')) data.remarks = sections.get('Remarks')!.map((l) => l.text).join('\n');
  const subs = (sections.get('SubParts') ?? []).map((l) => l.text).filter((s) => s.length > 0);
  if (subs.length > 0) data.subPartsNames = subs;
  return data;
}

/** The model name of a sub-part of the part `modelName`. */
export function subPartModelName(modelName: string, subPartName: string): string {
  const slash = modelName.lastIndexOf('/');
  return slash < 0 ? `SubParts/${subPartName}.dmesh` : `${modelName.slice(0, slash)}/SubParts/${subPartName}.dmesh`;
}
