// Mesh text of legacy solids ("MeshVertex" and "FInfo" faces) and the file's shared mesh and image tables.
import type { BooleanFace, Vec3 } from '../model/types';
import { child, childrenNamed, childText, parseVec3, trimmedText } from './legacyXml';

export interface LegacyMesh {
  /** Metres. */
  vertices: Vec3[];
  faces: BooleanFace[];
}

/** Vertices separated by "/", each "x,y,z"; one unreadable vertex spoils the list (it would shift every index). */
export function parseMeshVertices(text: string | null): Vec3[] {
  if (!text) return [];
  const out: Vec3[] = [];
  for (const part of text.split('/')) {
    if (part.trim() === '') continue;
    const v = parseVec3(part);
    if (!v) return [];
    out.push(v);
  }
  return out;
}

/**
 * One face text, fields separated by "#": field 3 (counted from 0) holds the vertex indices,
 * field 5 (optional, not "null") one normal per index separated by "/".
 */
export function parseFaceInfo(text: string, vertexCount: number): BooleanFace | null {
  const fields = text.split('#');
  const indexText = fields[3];
  if (indexText === undefined) return null;
  const indices: number[] = [];
  for (const part of indexText.split(',')) {
    const t = part.trim();
    if (!/^\d+$/.test(t)) return null;
    const i = Number(t);
    if (i >= vertexCount) return null;
    indices.push(i);
  }
  if (indices.length < 3) return null;
  const face: BooleanFace = { indices };
  const normalText = fields[5]?.trim();
  if (normalText && normalText !== 'null') {
    const normals = normalText.split('/').filter((p) => p.trim() !== '').map(parseVec3);
    if (normals.length === indices.length && normals.every((n) => n !== null)) face.vertexNormals = normals as Vec3[];
  }
  return face;
}

/** The vertices and faces an element carries itself (`MeshVertex` and `FInfo` under `MeshFaceInfo` or `FaceInfoList`). */
export function readElementMesh(el: Element): LegacyMesh {
  const vertices = parseMeshVertices(childText(el, 'MeshVertex'));
  const faceElements = [...childrenNamed(child(el, 'MeshFaceInfo'), 'FInfo'), ...childrenNamed(child(el, 'FaceInfoList'), 'FInfo')];
  const faces: BooleanFace[] = [];
  for (const f of faceElements) {
    const face = parseFaceInfo(f.textContent ?? '', vertices.length);
    if (face) faces.push(face);
  }
  return { vertices, faces };
}

export const hasMesh = (m: LegacyMesh): boolean => m.vertices.length > 0 && m.faces.length > 0;

/** `_2xBooleanMeshInfo` entries by their id; entries without vertices or faces are left out. */
export function readBooleanMeshTable(model: Element): Map<string, LegacyMesh> {
  const out = new Map<string, LegacyMesh>();
  for (const info of childrenNamed(child(model, '_2xBooleanMeshInfo'), '_2xBooleanMeshInfo')) {
    const mesh = readElementMesh(info);
    const id = trimmedText(info, 'BooleanMeshInfoID');
    if (hasMesh(mesh) && !out.has(id)) out.set(id, mesh);
  }
  return out;
}

/** The legacy image table: base64 text by `ImageBase64ID`. */
export function readPictureImageTable(model: Element): Map<string, string> {
  const out = new Map<string, string>();
  for (const info of childrenNamed(child(model, '_2xPictureImageInfos'), '_2xPictureImageInfo')) {
    const id = trimmedText(info, 'ImageBase64ID');
    if (!out.has(id)) out.set(id, trimmedText(info, 'ImageBase64'));
  }
  return out;
}
