// A user part read from its file is outside input: every field is checked before the part
// reaches the store, and the mesh must pass the same checks as a polygon in a project, so a
// part that loads can also be placed, saved and reopened.
import type { DmeshData } from '../geometry/dmesh';
import { PLAIN_LIMITS, readPlain } from '../model/plainValidation';
import type { ColorRGB, MeshMaterial, PolygonFace, Vec3 } from '../model/types';
import { normalizeUserCategory } from './userCategory';
import { userModelName, type UserPart } from './userPartsStore';

export const USER_PART_SOURCE_FORMATS = ['stl', 'obj', 'gltf', 'mqo', 'dmesh'] as const;
export type UserPartSourceFormat = (typeof USER_PART_SOURCE_FORMATS)[number];

/** Thumbnails kept from files: PNG data addresses below this many characters. */
export const MAX_THUMBNAIL_CHARS = 2 * 1024 * 1024;
const PNG_DATA_PREFIX = 'data:image/png;base64,';

/** The thumbnail of a file, or empty when it is not a PNG data address of a sane size. */
export function checkedThumbnail(value: unknown): string {
  if (typeof value !== 'string' || !value.startsWith(PNG_DATA_PREFIX) || value.length >= MAX_THUMBNAIL_CHARS) return '';
  return /^[A-Za-z0-9+/]*={0,2}$/.test(value.slice(PNG_DATA_PREFIX.length)) ? value : '';
}

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);
const text = (v: unknown, max: number): string => (typeof v === 'string' ? v.slice(0, max) : '');
const unit = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v) && v >= 0 && v <= 1;

function colorOf(v: unknown): ColorRGB | undefined {
  return isObj(v) && unit(v.r) && unit(v.g) && unit(v.b) ? { r: v.r, g: v.g, b: v.b } : undefined;
}

/** The checked mesh of a part, or the reason it cannot be used. */
export function readUserPartMesh(raw: unknown, id: string): { mesh: DmeshData } | { error: string } {
  if (!isObj(raw)) return { error: 'mesh is not a record' };
  const read = readPlain({
    type: 'polygon',
    modelName: userModelName(id),
    vertices: raw.vertices,
    faces: raw.faces,
    ...(raw.materials !== undefined ? { materials: raw.materials } : {}),
    ...(raw.snapVertices !== undefined ? { snapVertices: raw.snapVertices } : {}),
  });
  if (!read.plain) return { error: `mesh: ${read.error ?? 'unreadable'}` };
  const plain = read.plain as unknown as { vertices: Vec3[]; faces: PolygonFace[]; materials?: MeshMaterial[]; snapVertices?: Vec3[] };
  if (plain.vertices.length === 0 || plain.faces.length === 0) return { error: 'mesh has no vertices or faces' };
  const mesh: DmeshData = { vertices: plain.vertices, faces: plain.faces };
  const color = colorOf(raw.color);
  if (color) mesh.color = color;
  if (plain.materials && plain.materials.length > 0) mesh.materials = plain.materials;
  if (plain.snapVertices && plain.snapVertices.length > 0) mesh.snapVertices = plain.snapVertices;
  for (const key of ['weight', 'price'] as const) {
    const v = raw[key];
    if (typeof v === 'number' && Number.isFinite(v) && v > 0) mesh[key] = v;
  }
  return { mesh };
}

/** A part from a file, checked field by field; null with the reason when it cannot be used. */
export function readUserPart(raw: unknown): { part: UserPart } | { error: string } {
  if (!isObj(raw)) return { error: 'part is not a record' };
  const id = raw.id;
  if (typeof id !== 'string' || id.trim() === '' || id.length > PLAIN_LIMITS.maxId) return { error: 'part id missing or too long' };
  const read = readUserPartMesh(raw.mesh, id);
  if ('error' in read) return read;
  const part: UserPart = {
    id,
    label: text(raw.label, PLAIN_LIMITS.maxName),
    category: normalizeUserCategory(raw.category),
    sourceFileName: text(raw.sourceFileName, PLAIN_LIMITS.maxName),
    createdAt: text(raw.createdAt, 100),
    mesh: read.mesh,
    thumbnailDataUrl: checkedThumbnail(raw.thumbnailDataUrl),
  };
  const format = raw.sourceFormat;
  if (typeof format === 'string' && (USER_PART_SOURCE_FORMATS as readonly string[]).includes(format)) part.sourceFormat = format as UserPartSourceFormat;
  if (typeof raw.remarks === 'string' && raw.remarks.trim() !== '') part.remarks = raw.remarks.slice(0, 10_000);
  if (raw.noOutline === true) part.noOutline = true;
  return { part };
}
