// Model files (STL, OBJ, glTF, GLB) read into a part's mesh: triangles over merged vertices,
// centred, in the file's own units; then scaled to centimetres with the chosen up axis.
import { LoadingManager, Matrix4, Vector3, type BufferGeometry, type Material, type Object3D } from 'three';
import { GLTFLoader, type GLTF } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { OBJLoader } from 'three/examples/jsm/loaders/OBJLoader.js';
import { STLLoader } from 'three/examples/jsm/loaders/STLLoader.js';
import type { DmeshData } from '../geometry/dmesh';
import { vertexBox } from '../geometry/vertexBox';
import { flatPositions } from '../geometry/vertexMerge';
import { PLAIN_LIMITS } from '../model/plainValidation';
import type { ColorRGB, MeshMaterial, PolygonFace, Vec3 } from '../model/types';
import { CornerMerger } from './cornerMerge';
import { checkGltfExtensions, externalUris, isSidecarUri, readGltfJson, sidecarName } from './gltfFile';
import { convertMaterial } from './importedMaterials';

export type MeshFormat = 'stl' | 'obj' | 'gltf';
export type MeshUnit = 'mm' | 'cm' | 'm' | 'inch';
export type UpAxis = 'y' | 'z';

/** Reads a file beside the model by its name; nothing when it cannot. */
export type SidecarResolver = (name: string) => Promise<Uint8Array | null | undefined> | Uint8Array | null | undefined;

export interface ImportedMesh {
  vertices: Vec3[];
  faces: PolygonFace[];
  color?: ColorRGB;
  materials?: MeshMaterial[];
}

/** Largest model file read (bigger ones would not fit a part anyway). */
export const MODEL_FILE_MAX_BYTES = 200 * 1024 * 1024;

export const NO_MESH_ERROR = 'meshImporter: メッシュを 1 つも抽出できませんでした';
export const EMPTY_MESH_ERROR = 'meshImporter: 頂点または面情報が空です';

const UNIT_FACTORS: Record<MeshUnit, number> = { mm: 0.1, cm: 1, m: 100, inch: 2.54 };

/** Centimetres per unit of a file. */
export function unitFactor(unit: MeshUnit): number {
  return UNIT_FACTORS[unit];
}

export function detectMeshFormat(fileName: string): MeshFormat | null {
  const dot = fileName.lastIndexOf('.');
  if (dot < 0) return null;
  const ext = fileName.slice(dot + 1).toLowerCase();
  if (ext === 'stl') return 'stl';
  if (ext === 'obj') return 'obj';
  if (ext === 'gltf' || ext === 'glb') return 'gltf';
  return null;
}

/** A geometry with the matrix that places it and the material index its faces carry. */
interface Piece {
  geometry: BufferGeometry;
  matrix: Matrix4 | null;
  materialIndex?: number;
}

function arrayBufferOf(bytes: Uint8Array): ArrayBuffer {
  if (bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength && bytes.buffer instanceof ArrayBuffer) return bytes.buffer;
  return bytes.slice().buffer;
}

function meshesOf(root: Object3D): { geometry: BufferGeometry; matrix: Matrix4; material: Material | undefined }[] {
  root.updateMatrixWorld(true);
  const out: { geometry: BufferGeometry; matrix: Matrix4; material: Material | undefined }[] = [];
  root.traverse((object) => {
    const mesh = object as Object3D & { isMesh?: boolean; geometry?: BufferGeometry; material?: Material | Material[] };
    if (!mesh.isMesh || !mesh.geometry) return;
    const material = Array.isArray(mesh.material) ? mesh.material[0] : mesh.material;
    out.push({ geometry: mesh.geometry, matrix: mesh.matrixWorld, material });
  });
  return out;
}

function parseGltf(buffer: ArrayBuffer, manager: LoadingManager): Promise<GLTF> {
  return new Promise((resolve, reject) => {
    new GLTFLoader(manager).parse(buffer, '', resolve, (error: unknown) => reject(error instanceof Error ? error : new Error(String(error))));
  });
}

/** Serves the model's sidecar files to the loader under their uris, as temporary addresses. */
async function serveSidecars(uris: readonly string[], resolver: SidecarResolver | undefined) {
  const served = new Map<string, string>();
  const missing: string[] = [];
  for (const uri of uris) {
    if (!isSidecarUri(uri)) throw new Error(`importMeshBytes: refusing a file reference outside the model's folder: ${uri}`);
    const bytes = resolver ? await resolver(sidecarName(uri)) : null;
    if (bytes) served.set(uri, URL.createObjectURL(new Blob([arrayBufferOf(bytes)])));
    else missing.push(uri);
  }
  const manager = new LoadingManager();
  // a missing sidecar gets an address that fails, so nothing is fetched from elsewhere
  manager.setURLModifier((url) => served.get(url) ?? (url.startsWith('blob:') || url.startsWith('data:') ? url : 'data:application/octet-stream;base64,'));
  const release = () => {
    for (const address of served.values()) URL.revokeObjectURL(address);
  };
  return { manager, missing, release };
}

async function gltfPieces(bytes: Uint8Array, resolver: SidecarResolver | undefined): Promise<{ pieces: Piece[]; materials: MeshMaterial[]; color?: ColorRGB }> {
  const json = readGltfJson(bytes);
  if (json) checkGltfExtensions(json);
  const { manager, missing, release } = await serveSidecars(json ? externalUris(json) : [], resolver);
  let gltf: GLTF;
  try {
    gltf = await parseGltf(arrayBufferOf(bytes), manager);
  } catch (error) {
    if (missing.length > 0) throw new Error(`importMeshBytes: ${error instanceof Error ? error.message : String(error)} (not found beside the model: ${missing.join(', ')})`, { cause: error });
    throw error;
  } finally {
    release();
  }
  const materials: MeshMaterial[] = [];
  const indexOf = new Map<Material, number | null>();
  const pieces: Piece[] = [];
  let firstMeshColor: ColorRGB | undefined;
  for (const { geometry, matrix, material } of meshesOf(gltf.scene)) {
    let materialIndex: number | null = null;
    if (material) {
      if (!indexOf.has(material)) {
        const converted = convertMaterial(material);
        if (converted) materials.push(converted);
        indexOf.set(material, converted ? materials.length - 1 : null);
      }
      materialIndex = indexOf.get(material) ?? null;
      if (pieces.length === 0 && materialIndex !== null) firstMeshColor = materials[materialIndex].baseColor;
    }
    pieces.push({ geometry, matrix, materialIndex: materialIndex ?? undefined });
  }
  if (materials.length > PLAIN_LIMITS.maxMaterials) throw new Error(`importMeshBytes: too many materials (${materials.length}, at most ${PLAIN_LIMITS.maxMaterials})`);
  return { pieces, materials, color: materials[0]?.baseColor ?? firstMeshColor };
}

function trianglesOf(geometry: BufferGeometry): number {
  const position = geometry.getAttribute('position');
  if (!position) return 0;
  return Math.floor((geometry.index ? geometry.index.count : position.count) / 3);
}

/** Appends every piece's triangles, merging corners at one position into one vertex. */
function buildMesh(pieces: readonly Piece[]): { vertices: Vec3[]; faces: PolygonFace[] } {
  let triangles = 0;
  for (const piece of pieces) triangles += trianglesOf(piece.geometry);
  if (triangles > PLAIN_LIMITS.maxFaces) {
    throw new Error(`importMeshBytes: the model has ${triangles} triangles, at most ${PLAIN_LIMITS.maxFaces} fit a part`);
  }
  const merger = new CornerMerger(Math.min(triangles, PLAIN_LIMITS.maxVertices));
  const faces: PolygonFace[] = [];
  const point = new Vector3();
  for (const { geometry, matrix, materialIndex } of pieces) {
    const position = geometry.getAttribute('position');
    if (!position) continue;
    const uv = geometry.getAttribute('uv');
    const index = geometry.index;
    const corners = index ? index.count : position.count;
    const p = flatPositions(position);
    // one id per source vertex, looked up once
    const ids = new Int32Array(position.count).fill(-1);
    const idOf = (i: number): number => {
      if (ids[i] >= 0) return ids[i];
      let x = p[i * 3], y = p[i * 3 + 1], z = p[i * 3 + 2];
      if (matrix) {
        point.set(x, y, z).applyMatrix4(matrix);
        x = point.x;
        y = point.y;
        z = point.z;
      }
      if (!(Math.abs(x) <= FLOAT32_MAX && Math.abs(y) <= FLOAT32_MAX && Math.abs(z) <= FLOAT32_MAX)) {
        throw new Error('importMeshBytes: a vertex is not a finite number');
      }
      const id = merger.add(x, y, z);
      if (id >= PLAIN_LIMITS.maxVertices) {
        throw new Error(`importMeshBytes: the model has more than ${PLAIN_LIMITS.maxVertices} vertices, too many for a part`);
      }
      ids[i] = id;
      return id;
    };
    for (let c = 0; c + 2 < corners; c += 3) {
      const a = index ? index.getX(c) : c, b = index ? index.getX(c + 1) : c + 1, d = index ? index.getX(c + 2) : c + 2;
      if (a >= position.count || b >= position.count || d >= position.count) throw new Error('importMeshBytes: a triangle names a missing vertex');
      const face: PolygonFace = { indices: [idOf(a), idOf(b), idOf(d)] };
      if (uv) face.uvs = [a, b, d].map((i) => ({ u: finiteOr0(uv.getX(i)), v: finiteOr0(uv.getY(i)) }));
      if (materialIndex !== undefined) face.materialIndex = materialIndex;
      faces.push(face);
    }
  }
  return { vertices: merger.vertices(), faces };
}

const finiteOr0 = (v: number) => (Number.isFinite(v) ? v : 0);
/** Largest magnitude a 32-bit float holds (NaN fails every comparison with it). */
const FLOAT32_MAX = 3.4028234663852886e38;

/** Moves the vertices so the middle of their box is the origin. */
function centre(vertices: Vec3[]): void {
  const box = vertexBox(vertices);
  if (!box) return;
  const { min, max } = box;
  const mid = { x: (min.x + max.x) / 2, y: (min.y + max.y) / 2, z: (min.z + max.z) / 2 };
  if (Math.abs(mid.x) <= 1e-9 && Math.abs(mid.y) <= 1e-9 && Math.abs(mid.z) <= 1e-9) return;
  for (const v of vertices) {
    v.x -= mid.x;
    v.y -= mid.y;
    v.z -= mid.z;
  }
}

/** Reads a model file; the mesh keeps the file's units and is centred on its box. */
export async function importMeshBytes(bytes: Uint8Array, format: MeshFormat, sidecarResolver?: SidecarResolver): Promise<ImportedMesh> {
  if (bytes.byteLength > MODEL_FILE_MAX_BYTES) {
    throw new Error(`importMeshBytes: the file is larger than ${MODEL_FILE_MAX_BYTES / (1024 * 1024)} MB`);
  }
  let pieces: Piece[];
  let materials: MeshMaterial[] = [];
  let color: ColorRGB | undefined;
  if (format === 'stl') {
    pieces = [{ geometry: new STLLoader().parse(arrayBufferOf(bytes)), matrix: null }];
  } else if (format === 'obj') {
    const group = new OBJLoader().parse(new TextDecoder().decode(bytes));
    pieces = meshesOf(group).map(({ geometry, matrix }) => ({ geometry, matrix }));
  } else {
    ({ pieces, materials, color } = await gltfPieces(bytes, sidecarResolver));
  }
  if (pieces.length === 0) throw new Error(NO_MESH_ERROR);
  const { vertices, faces } = buildMesh(pieces);
  for (const piece of pieces) piece.geometry.dispose();
  if (vertices.length === 0 || faces.length === 0) throw new Error(EMPTY_MESH_ERROR);
  centre(vertices);
  const mesh: ImportedMesh = { vertices, faces };
  if (color) mesh.color = { ...color };
  if (materials.length > 0) mesh.materials = materials;
  return mesh;
}

/** The mesh in centimetres with the chosen axis up (same faces, colour and materials). */
export function applyMeshUnitAndAxis<M extends ImportedMesh>(mesh: M, options: { unit?: MeshUnit; upAxis?: UpAxis } = {}): M {
  const f = UNIT_FACTORS[options.unit ?? 'mm'];
  const zUp = (options.upAxis ?? 'y') === 'z';
  const vertices = mesh.vertices.map((v) => (zUp ? { x: v.x * f, y: v.z * f, z: -v.y * f } : { x: v.x * f, y: v.y * f, z: v.z * f }));
  return { ...mesh, vertices };
}

/** Reads a model file into a part's mesh in centimetres. */
export async function importMeshFile(
  bytes: Uint8Array,
  format: MeshFormat,
  options: { unit?: MeshUnit; upAxis?: UpAxis } = {},
  sidecarResolver?: SidecarResolver,
): Promise<{ data: DmeshData }> {
  const mesh = await importMeshBytes(bytes, format, sidecarResolver);
  return { data: applyMeshUnitAndAxis(mesh, options) };
}

/** The extent of the vertices on each axis ({0, 0, 0} without vertices). */
export function meshBounds(mesh: { vertices: readonly Vec3[] }): Vec3 {
  const box = vertexBox(mesh.vertices);
  if (!box) return { x: 0, y: 0, z: 0 };
  const { min, max } = box;
  return { x: max.x - min.x, y: max.y - min.y, z: max.z - min.z };
}
