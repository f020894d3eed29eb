// Metasequoia text files (.mqo): the vertices and faces of every object, the first material's
// colour and specular value, and the points of the object named "Snap". Coordinates are kept
// as they stand (the catalogue writes them in centimetres).
import type { DmeshData } from '../geometry/dmesh';
import { PLAIN_LIMITS } from '../model/plainValidation';
import type { ColorRGB, PolygonFace, Vec3 } from '../model/types';

export const MQO_EMPTY_ERROR = 'parseMqo: no vertices or faces found (invalid .mqo)';

/** Largest magnitude a 32-bit float holds: points go into float buffers. */
const FLOAT32_MAX = 3.4028234663852886e38;

const words = (line: string) => line.split(/\s+/).filter((w) => w !== '');
// material and face lines carry their values in brackets: col(1 1 1 1), V(0 1 2)
const bracketWords = (line: string) => line.split(/[\s()]+/).filter((w) => w !== '');

function point(line: string): Vec3 | null {
  const w = words(line);
  if (w.length < 3) return null;
  const v = w.slice(0, 3).map(Number);
  if (!v.every((n) => Number.isFinite(n) && Math.abs(n) <= FLOAT32_MAX)) return null;
  return { x: v[0], y: v[1], z: v[2] };
}

function blockCount(w: readonly string[]): number {
  const n = Number(w[1]);
  return Number.isSafeInteger(n) && n > 0 ? n : 0;
}

/**
 * The triangles of a face line, with indices offset by `offset`; none when the line is not a
 * face or names a corner outside the object's `vertexCount` vertices.
 */
function faceTriangles(line: string, offset: number, vertexCount: number): number[][] {
  const w = bracketWords(line);
  const n = Number(w[0]);
  const v = w.indexOf('V');
  if (!Number.isSafeInteger(n) || n < 3 || v < 0) return [];
  const corners: number[] = [];
  for (const token of w.slice(v + 1, v + 1 + n)) {
    const index = Number(token);
    if (!Number.isSafeInteger(index) || index < 0 || index >= vertexCount) return [];
    corners.push(index + offset);
  }
  if (corners.length < n) return [];
  corners.reverse();
  const triangles: number[][] = [];
  for (let i = 1; i + 1 < corners.length; i++) triangles.push([corners[0], corners[i], corners[i + 1]]);
  return triangles;
}

/** Reads a Metasequoia text file; throws when it holds no usable mesh or a vertex is unreadable. */
export function parseMqo(text: string): DmeshData {
  const lines = text.split(/\r\n|\r|\n/);
  const vertices: Vec3[] = [];
  const faces: PolygonFace[] = [];
  const snapVertices: Vec3[] = [];
  let color: ColorRGB | undefined;
  let specular: number | undefined;

  // Reads the N point lines after line `i`; returns the next line's index.
  const readPoints = (i: number, count: number, into: Vec3[], strict: boolean): number => {
    let at = i + 1;
    for (let k = 0; k < count && at < lines.length; k++, at++) {
      const p = point(lines[at]);
      if (p) into.push(p);
      // a skipped vertex would shift every later index of the faces
      else if (strict) throw new Error(`parseMqo: unreadable vertex on line ${at + 1}`);
    }
    if (vertices.length > PLAIN_LIMITS.maxVertices) throw new Error(`parseMqo: more than ${PLAIN_LIMITS.maxVertices} vertices`);
    return at;
  };

  let i = 0;
  while (i < lines.length) {
    const w = words(lines[i]);
    if (w[0] === 'Material' && blockCount(w) > 0) {
      const m = bracketWords(lines[i + 1] ?? '');
      const col = m.indexOf('col');
      if (col >= 0) {
        const [r, g, b] = m.slice(col + 1, col + 4).map(Number);
        if ([r, g, b].every(Number.isFinite)) color = { r, g, b };
      }
      const spc = m.indexOf('spc');
      if (spc >= 0 && Number.isFinite(Number(m[spc + 1]))) specular = Number(m[spc + 1]);
      i += 2;
      continue;
    }
    if (w[0] !== 'Object') {
      i++;
      continue;
    }
    i++;
    if (w[1] === '"Snap"') {
      while (i < lines.length) {
        const s = words(lines[i]);
        if (s[0] === '}') break;
        if (s[0] === 'vertex') {
          // the line after the points closes the block; the object ends there
          i = readPoints(i, blockCount(s), snapVertices, false) + 1;
          break;
        }
        i++;
      }
      continue;
    }
    const first = vertices.length;
    let haveVertices = false;
    let haveFaces = false;
    while (i < lines.length && !(haveVertices && haveFaces)) {
      const o = words(lines[i]);
      if (o[0] === '}') {
        i++;
        break;
      }
      if (o[0] === 'vertex') {
        i = readPoints(i, blockCount(o), vertices, true) + 1;
        haveVertices = true;
      } else if (o[0] === 'face') {
        const count = blockCount(o);
        let at = i + 1;
        for (let k = 0; k < count && at < lines.length; k++, at++) {
          for (const indices of faceTriangles(lines[at], first, vertices.length - first)) faces.push({ indices });
        }
        if (faces.length > PLAIN_LIMITS.maxFaces) throw new Error(`parseMqo: more than ${PLAIN_LIMITS.maxFaces} faces`);
        i = at;
        haveFaces = true;
      } else if (o[o.length - 1] === '{') {
        // another block of the object (vertex attributes and the like): skip it whole
        let depth = 1;
        i++;
        while (i < lines.length && depth > 0) {
          const b = words(lines[i]);
          if (b[b.length - 1] === '{') depth++;
          else if (b[0] === '}') depth--;
          i++;
        }
      } else {
        i++;
      }
    }
  }

  if (vertices.length === 0 || faces.length === 0) throw new Error(MQO_EMPTY_ERROR);
  const mesh: DmeshData = { vertices, faces };
  if (color) mesh.color = color;
  if (specular !== undefined) mesh.specular = specular;
  if (snapVertices.length > 0) mesh.snapVertices = snapVertices;
  return mesh;
}
