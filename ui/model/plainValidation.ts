// Records from files and the clipboard are outside input: each one is checked
// like a file read before it may become a model.
import { clampPlainToBounds } from './plainBounds';
import { EDGE_CUT_MODE_VALUES, TYPE_FIELDS, type FieldKind, type FieldSpec } from './plainFields';
import { cloneData, normalizeCutAngles, writePlain } from './plainWriter';
import { createBooleanPlain, createDefaultPlainOfType, createPicturePlain, createPolygonPlain, defaultObjectName, newObjectId } from './records';
import type { ObjectPlain, ObjectType } from './types';
import { FACE_KEYS, OBJECT_TYPES, SLANT_CUT_AXES } from './types';

export const PLAIN_LIMITS = {
  maxObjects: 100_000,
  maxVertices: 2_000_000,
  maxFaces: 2_000_000,
  maxFaceIndices: 1024,
  maxListEntries: 1000,
  maxMaterials: 256,
  maxOriginalModels: 1000,
  maxMergedDepth: 8,
  /** Base64 characters of a picture (about 48 MB of image data). */
  maxPictureChars: 64 * 1024 * 1024,
  maxDataUrlChars: 32 * 1024 * 1024,
  maxGeometryValues: 30_000_000,
  maxName: 2000,
  maxId: 200,
} as const;

export interface ReadIssue {
  index: number;
  id?: string;
  message: string;
}

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);
const isNum = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
/** Largest magnitude a 32-bit float holds: vertex values beyond it draw as infinities. */
const FLOAT32_MAX = 3.4028234663852886e38;
const isFloat32 = (v: unknown): v is number => isNum(v) && Math.abs(v) <= FLOAT32_MAX;

class Invalid extends Error {}

function num(v: unknown): number {
  if (!isNum(v)) throw new Invalid('not a finite number');
  return v;
}

function vec(v: unknown): { x: number; y: number; z: number } {
  if (!isObj(v)) throw new Invalid('not a vector');
  return { x: num(v.x), y: num(v.y), z: num(v.z) };
}

/** A mesh vertex: it goes into a 32-bit float buffer. */
function vertex(v: unknown): { x: number; y: number; z: number } {
  const p = vec(v);
  if (!isFloat32(p.x) || !isFloat32(p.y) || !isFloat32(p.z)) throw new Invalid('vertex beyond the 32-bit float range');
  return p;
}

function unit(v: unknown): number {
  const n = num(v);
  if (n < 0 || n > 1) throw new Invalid('outside 0..1');
  return n;
}

function list(v: unknown, max: number): unknown[] {
  if (!Array.isArray(v)) throw new Invalid('not a list');
  if (v.length > max) throw new Invalid(`list longer than ${max}`);
  return v;
}

function str(v: unknown, max: number): string {
  if (typeof v !== 'string') throw new Invalid('not a string');
  if (v.length > max) throw new Invalid(`text longer than ${max}`);
  return v;
}

/** A check for an integer of at least `min`, failing with `message`. */
function intAtLeast(min: number, message: string): (v: unknown) => number {
  return (v) => {
    if (!Number.isSafeInteger(v) || (v as number) < min) throw new Invalid(message);
    return v as number;
  };
}

const faceIndex = intAtLeast(0, 'face index is not a non-negative integer');

/** The vertex indices of a face record. */
function faceIndices(face: Obj): number[] {
  return list(face.indices, PLAIN_LIMITS.maxFaceIndices).map(faceIndex);
}

function optionalStr(v: unknown, max: number): string | undefined {
  return v === undefined ? undefined : str(v, max);
}

function checkValue(kind: FieldKind, v: unknown, depth: number, issues: string[]): unknown {
  switch (kind.k) {
    case 'number':
      return num(v);
    case 'int':
      if (!Number.isSafeInteger(v)) throw new Invalid('not an integer');
      return v;
    case 'unit':
      return unit(v);
    case 'string':
      return str(v, kind.max ?? PLAIN_LIMITS.maxPictureChars);
    case 'bool':
      if (typeof v !== 'boolean') throw new Invalid('not a boolean');
      return v;
    case 'enum':
      if (typeof v !== 'string' || !kind.values.includes(v)) throw new Invalid('value not allowed');
      return v;
    case 'vec3':
      return vec(v);
    case 'colorRGBA': {
      if (!isObj(v)) throw new Invalid('not a colour');
      return { r: unit(v.r), g: unit(v.g), b: unit(v.b), a: unit(v.a) };
    }
    case 'standardRef': {
      if (!isObj(v)) throw new Invalid('not a standard reference');
      return {
        setId: str(v.setId, PLAIN_LIMITS.maxId),
        standardId: str(v.standardId, PLAIN_LIMITS.maxId),
        name: str(v.name, PLAIN_LIMITS.maxName),
        snapshotAt: str(v.snapshotAt, 100),
      };
    }
    case 'cutAngles':
      list(v, 64);
      return normalizeCutAngles(v);
    case 'edgeCuts':
      return list(v, PLAIN_LIMITS.maxListEntries).map((e) => {
        if (!isObj(e)) throw new Invalid('edge cut is not a record');
        const edgeIndex = e.edgeIndex;
        if (!Number.isInteger(edgeIndex) || (edgeIndex as number) < 0 || (edgeIndex as number) > 11) throw new Invalid('edge index outside 0..11');
        if (typeof e.mode !== 'string' || !(EDGE_CUT_MODE_VALUES as readonly string[]).includes(e.mode)) throw new Invalid('edge cut mode not allowed');
        return { edgeIndex, mode: e.mode, faceADist: num(e.faceADist), faceBDist: num(e.faceBDist) };
      });
    case 'slantCuts':
      return list(v, PLAIN_LIMITS.maxListEntries).map((e) => {
        if (!isObj(e)) throw new Invalid('slant cut is not a record');
        if (!Number.isInteger(e.end) || (e.end as number) < 0 || (e.end as number) > 3) throw new Invalid('slant cut end outside 0..3');
        if (typeof e.axis !== 'string' || !(SLANT_CUT_AXES as readonly string[]).includes(e.axis)) throw new Invalid('slant cut axis not allowed');
        return { end: e.end, axis: e.axis, angleDeg: num(e.angleDeg) };
      });
    case 'vec3List':
      return list(v, PLAIN_LIMITS.maxVertices).map(vertex);
    case 'polygonFaces':
      return list(v, PLAIN_LIMITS.maxFaces).map((face) => {
        if (!isObj(face)) throw new Invalid('face is not a record');
        const out: Obj = { indices: faceIndices(face) };
        if (face.materialIndex !== undefined) {
          if (!Number.isSafeInteger(face.materialIndex)) throw new Invalid('material index is not an integer');
          out.materialIndex = face.materialIndex;
        }
        if (face.uvs !== undefined) {
          out.uvs = list(face.uvs, PLAIN_LIMITS.maxFaceIndices).map((uv) => {
            if (!isObj(uv)) throw new Invalid('uv is not a record');
            return { u: num(uv.u), v: num(uv.v) };
          });
        }
        return out;
      });
    case 'booleanFaces':
      return list(v, PLAIN_LIMITS.maxFaces).map((face) => {
        if (!isObj(face)) throw new Invalid('face is not a record');
        const out: Obj = { indices: faceIndices(face) };
        if (face.vertexNormals !== undefined) out.vertexNormals = list(face.vertexNormals, PLAIN_LIMITS.maxFaceIndices).map(vec);
        return out;
      });
    case 'meshMaterials':
      return list(v, PLAIN_LIMITS.maxMaterials).map((m) => {
        if (!isObj(m)) throw new Invalid('material is not a record');
        const out: Obj = {};
        if (m.name !== undefined) out.name = str(m.name, PLAIN_LIMITS.maxName);
        if (m.baseColor !== undefined) {
          if (!isObj(m.baseColor)) throw new Invalid('base colour is not a colour');
          out.baseColor = { r: unit(m.baseColor.r), g: unit(m.baseColor.g), b: unit(m.baseColor.b) };
        }
        for (const key of ['metallic', 'roughness', 'alphaCutoff', 'opacity']) if (m[key] !== undefined) out[key] = num(m[key]);
        if (m.doubleSided !== undefined) out.doubleSided = m.doubleSided === true;
        if (m.alphaMode !== undefined) {
          if (m.alphaMode !== 'OPAQUE' && m.alphaMode !== 'MASK' && m.alphaMode !== 'BLEND') throw new Invalid('alpha mode not allowed');
          out.alphaMode = m.alphaMode;
        }
        for (const key of ['baseColorTextureDataUrl', 'normalMapDataUrl', 'metallicRoughnessMapDataUrl']) {
          const url = optionalStr(m[key], PLAIN_LIMITS.maxDataUrlChars);
          if (url === undefined) continue;
          if (!url.startsWith('data:image/')) throw new Invalid('texture is not an image data address');
          out[key] = url;
        }
        return out;
      });
    case 'sourceMaterials':
      return list(v, PLAIN_LIMITS.maxListEntries).map((m) => {
        if (!isObj(m)) throw new Invalid('source material is not a record');
        if (m.type !== 'lumber' && m.type !== 'board' && m.type !== 'plywood') throw new Invalid('source material type not allowed');
        if (!isObj(m.color)) throw new Invalid('source material colour missing');
        const out: Obj = { type: m.type, standardSize: vec(m.standardSize), color: { r: unit(m.color.r), g: unit(m.color.g), b: unit(m.color.b) } };
        if (m.commentText !== undefined) out.commentText = str(m.commentText, PLAIN_LIMITS.maxName);
        if (m.specificGravity !== undefined) out.specificGravity = num(m.specificGravity);
        if (m.textureId !== undefined) out.textureId = textureIdOf(m.textureId);
        return out;
      });
    case 'plainList': {
      if (depth >= PLAIN_LIMITS.maxMergedDepth) throw new Invalid('merged records nested too deeply');
      const out: ObjectPlain[] = [];
      list(v, PLAIN_LIMITS.maxOriginalModels).forEach((raw, i) => {
        const inner = readOne(raw, depth + 1);
        if (inner.plain) out.push(inner.plain.id ? inner.plain : { ...inner.plain, id: newObjectId() });
        else throw new Invalid(`source ${i}: ${inner.error}`);
        for (const m of inner.repairs) issues.push(`source ${i}: ${m}`);
      });
      if (out.length === 0) throw new Invalid('no source records');
      return out;
    }
    case 'mergedGeometry': {
      if (!isObj(v)) throw new Invalid('not a geometry holder');
      if (v.meshGeometry === undefined) return {};
      return { meshGeometry: checkGeometry(v.meshGeometry) };
    }
  }
}

function numberArray(v: unknown, max: number, integer: boolean): number[] {
  const values = list(v, max);
  for (const n of values) {
    if (!isFloat32(n) || (integer && (!Number.isSafeInteger(n) || n < 0))) throw new Invalid('geometry holds a bad number');
  }
  return values as number[];
}

function checkGeometry(g: unknown): unknown {
  if (!isObj(g) || !isObj(g.data) || !isObj(g.data.attributes)) throw new Invalid('mesh geometry malformed');
  const attributes: Obj = {};
  let count = 0;
  for (const name of ['position', 'normal', 'uv']) {
    const a = (g.data.attributes as Obj)[name];
    if (a === undefined) continue;
    if (!isObj(a) || !Number.isInteger(a.itemSize) || (a.itemSize as number) < 1 || (a.itemSize as number) > 4) throw new Invalid(`attribute ${name} malformed`);
    const array = numberArray(a.array, PLAIN_LIMITS.maxGeometryValues, false);
    if (array.length % (a.itemSize as number) !== 0) throw new Invalid(`attribute ${name} has a partial item`);
    count = Math.max(count, array.length / (a.itemSize as number));
    attributes[name] = { itemSize: a.itemSize, type: 'Float32Array', array, normalized: false };
  }
  if (!attributes.position) throw new Invalid('mesh geometry without positions');
  const data: Obj = { attributes };
  if (g.data.index !== undefined) {
    if (!isObj(g.data.index)) throw new Invalid('index malformed');
    const array = numberArray(g.data.index.array, PLAIN_LIMITS.maxGeometryValues, true);
    const vertexCount = ((attributes.position as Obj).array as number[]).length / 3;
    if (array.length % 3 !== 0) throw new Invalid('index count is not a multiple of three');
    if (array.some((i) => i >= vertexCount)) throw new Invalid('index beyond the vertices');
    data.index = { type: typeof g.data.index.type === 'string' ? g.data.index.type : 'Uint32Array', array };
  }
  if (Array.isArray(g.data.groups)) {
    data.groups = list(g.data.groups, PLAIN_LIMITS.maxListEntries).map((grp) => {
      if (!isObj(grp)) throw new Invalid('group malformed');
      const out: Obj = { start: num(grp.start), count: num(grp.count) };
      if (grp.materialIndex !== undefined) out.materialIndex = num(grp.materialIndex);
      return out;
    });
  }
  if (isObj(g.data.boundingSphere)) {
    const bs = g.data.boundingSphere;
    data.boundingSphere = { center: numberArray(bs.center, 3, false), radius: num(bs.radius) };
  }
  return {
    metadata: { version: 4.7, type: 'BufferGeometry', generator: 'BufferGeometry.toJSON' },
    uuid: typeof g.uuid === 'string' && g.uuid.length <= PLAIN_LIMITS.maxId ? g.uuid : newObjectId(),
    type: 'BufferGeometry',
    data,
  };
}

function textureIdOf(v: unknown): number {
  if (!Number.isInteger(v) || (v as number) < 0 || (v as number) > 7) throw new Invalid('texture id outside 0..7');
  return v as number;
}

/** Defaults that repair a damaged field (essential fields have none). */
function defaultsOf(type: ObjectType): Obj {
  const made =
    createDefaultPlainOfType(type) ??
    (type === 'picture'
      ? createPicturePlain('', 'image/png', 1)
      : type === 'polygon'
        ? createPolygonPlain('', [], [])
        : type === 'boolean'
          ? createBooleanPlain([], [], [])
          : { size: { x: 0.1, y: 0.1, z: 0.1 }, color: { r: 0.5, g: 0.5, b: 0.5 }, mergedGeometry: {} });
  return made as unknown as Obj;
}

interface ReadOne {
  plain: ObjectPlain | null;
  error?: string;
  repairs: string[];
}

function readOne(raw: unknown, depth: number): ReadOne {
  const repairs: string[] = [];
  if (!isObj(raw)) return { plain: null, error: 'not a record', repairs };
  const type = raw.type;
  if (typeof type !== 'string' || !(OBJECT_TYPES as readonly string[]).includes(type)) {
    return { plain: null, error: `unknown type ${JSON.stringify(String(type)).slice(0, 40)}`, repairs };
  }
  const objectType = type as ObjectType;
  const defaults = defaultsOf(objectType);
  const out: Obj = { type };

  const take = (name: string, check: (v: unknown) => unknown, fallback: unknown, required: boolean): void => {
    const v = raw[name];
    if (v === undefined) {
      if (required) {
        if (fallback === undefined) throw new Invalid(`${name} missing`);
        out[name] = cloneData(fallback);
        repairs.push(`${name} missing, default used`);
      }
      return;
    }
    try {
      out[name] = check(v);
    } catch (error) {
      if (fallback === undefined) {
        if (!required) {
          repairs.push(`${name} dropped: ${(error as Error).message}`);
          return;
        }
        throw new Invalid(`${name}: ${(error as Error).message}`);
      }
      out[name] = cloneData(fallback);
      repairs.push(`${name} replaced by its default: ${(error as Error).message}`);
    }
  };

  try {
    // A missing or damaged id is given later, by the list reader.
    out.id = typeof raw.id === 'string' && raw.id.length > 0 && raw.id.length <= PLAIN_LIMITS.maxId ? raw.id : undefined;
    take('name', (v) => str(v, PLAIN_LIMITS.maxName), defaults.name ?? defaultObjectName(objectType), true);
    take('position', vec, { x: 0, y: 0, z: 0 }, true);
    take(
      'quaternion',
      (v) => {
        if (!isObj(v)) throw new Invalid('not a quaternion');
        const q = { x: num(v.x), y: num(v.y), z: num(v.z), w: num(v.w) };
        const len = Math.hypot(q.x, q.y, q.z, q.w);
        if (len < 1e-9) throw new Invalid('zero quaternion');
        if (Math.abs(len - 1) <= 1e-6) return q;
        repairs.push('quaternion normalised');
        return { x: q.x / len, y: q.y / len, z: q.z / len, w: q.w / len };
      },
      defaults.quaternion ?? { x: 0, y: 0, z: 0, w: 1 },
      true,
    );
    take(
      'size',
      (v) => {
        const s = vec(v);
        if (s.x < 0 || s.y < 0 || s.z < 0) throw new Invalid('negative size');
        return s;
      },
      defaults.size,
      true,
    );
    take('visible', (v) => checkValue({ k: 'bool' }, v, depth, repairs), true, true);
    take('locked', (v) => checkValue({ k: 'bool' }, v, depth, repairs), false, true);
    take('groupId', intAtLeast(0, 'not a non-negative integer'), 0, true);
    take('defaultPaintId', (v) => str(v, PLAIN_LIMITS.maxId), undefined, false);
    take(
      'faceOverrides',
      (v) => {
        if (!isObj(v)) throw new Invalid('not a map');
        const map: Obj = {};
        for (const [key, value] of Object.entries(v)) {
          if (!(FACE_KEYS as readonly string[]).includes(key)) throw new Invalid(`face key ${key.slice(0, 8)} not allowed`);
          map[key] = str(value, PLAIN_LIMITS.maxId);
        }
        return map;
      },
      undefined,
      false,
    );
    take('layerId', intAtLeast(0, 'not a folder id'), 0, true);
    take(
      'color',
      (v) => {
        if (!isObj(v)) throw new Invalid('not a colour');
        return { r: unit(v.r), g: unit(v.g), b: unit(v.b) };
      },
      defaults.color ?? { r: 0.5, g: 0.5, b: 0.5 },
      true,
    );
    take('textureId', textureIdOf, defaults.textureId ?? 0, true);
    take('noAggregated', (v) => v === true, undefined, false);
    take('dummy', (v) => v === true, undefined, false);
    take('displayId', intAtLeast(1, 'not a positive integer'), undefined, false);
    take('partName', (v) => str(v, PLAIN_LIMITS.maxName), undefined, false);

    for (const spec of TYPE_FIELDS[objectType] as FieldSpec[]) {
      const required = spec.presence === 'always';
      const fallback = spec.essential ? undefined : defaults[spec.name];
      take(spec.name, (v) => checkValue(spec.kind, v, depth, repairs), fallback, required);
    }
    if (objectType === 'merged') {
      const count = (out.originalModels as unknown[]).length;
      const index = out.baseMaterialIndex as number | undefined;
      if (index === undefined || index < 0 || index >= count) {
        out.baseMaterialIndex = 0;
        repairs.push('baseMaterialIndex out of range, 0 used');
      }
    }
    if (objectType === 'polygon' || objectType === 'boolean') {
      const vertexCount = (out.vertices as unknown[]).length;
      for (const face of out.faces as { indices: number[] }[]) {
        if (face.indices.some((i) => i >= vertexCount)) throw new Invalid('face index beyond the vertices');
      }
    }
  } catch (error) {
    return { plain: null, error: (error as Error).message, repairs };
  }
  const bounded = clampPlainToBounds(out);
  repairs.push(...bounded.clamped);
  return { plain: writePlain(bounded.plain, { freeze: false }), repairs };
}

/**
 * Checks one outside record. Returns the repaired record (id possibly missing
 * when it was absent or damaged) or null with the reason.
 */
export function readPlain(raw: unknown): { plain: ObjectPlain | null; error?: string; repairs: string[] } {
  return readOne(raw, 0);
}

/**
 * Checks a list of outside records: a record that cannot be repaired is dropped
 * with a warning; a missing or repeated id (also against `takenIds`) gets a
 * fresh UUID with a log line. Never throws.
 */
export function readPlainList(
  raw: unknown,
  options: { source?: string; takenIds?: ReadonlySet<string> } = {},
): { plains: ObjectPlain[]; issues: ReadIssue[] } {
  const source = options.source ?? 'records';
  const issues: ReadIssue[] = [];
  if (!Array.isArray(raw)) {
    issues.push({ index: -1, message: 'not a list of records' });
    console.warn(`[${source}] not a list of records`);
    return { plains: [], issues };
  }
  const seen = new Set<string>(options.takenIds ?? []);
  const plains: ObjectPlain[] = [];
  const limit = Math.min(raw.length, PLAIN_LIMITS.maxObjects);
  if (raw.length > limit) {
    issues.push({ index: limit, message: `more than ${PLAIN_LIMITS.maxObjects} records; the rest is dropped` });
    console.warn(`[${source}] more than ${PLAIN_LIMITS.maxObjects} records; the rest is dropped`);
  }
  for (let index = 0; index < limit; index++) {
    const result = readOne(raw[index], 0);
    const rawId = isObj(raw[index]) && typeof (raw[index] as Obj).id === 'string' ? ((raw[index] as Obj).id as string) : undefined;
    if (!result.plain) {
      issues.push({ index, id: rawId, message: `dropped: ${result.error}` });
      console.warn(`[${source}] record ${index} dropped: ${result.error}`);
      continue;
    }
    let plain = result.plain;
    for (const message of result.repairs) {
      issues.push({ index, id: plain.id, message });
    }
    if (!plain.id || seen.has(plain.id)) {
      const fresh = newObjectId();
      const message = plain.id ? `duplicate id ${plain.id} replaced by ${fresh}` : `missing id replaced by ${fresh}`;
      issues.push({ index, id: fresh, message });
      console.info(`[${source}] record ${index}: ${message}`);
      plain = { ...plain, id: fresh };
    }
    seen.add(plain.id);
    plains.push(plain);
  }
  return { plains, issues };
}
