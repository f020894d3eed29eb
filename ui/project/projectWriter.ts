// The writer of the .tarvo4 record: keys in their fixed order, meshes of mesh parts and picture
// images factored out into tables the objects refer to.
import type { LayerRecord, ObjectPlain, PicturePlain, PolygonFace, PolygonPlain, Vec3 } from '../model/types';
import {
  PROJECT_FORMAT_VERSION,
  type AnnotationTextSize,
  type PictureImageEntry,
  type PolygonMeshEntry,
  type ProjectCamera,
  type ProjectFile,
  type ProjectOrthoState,
  type StoredCutList,
  type StoredMovableGroup,
  type StoredPaintShelf,
  type StoredSnap,
} from './projectTypes';

/** Millimetres with one decimal, without a trailing ".0". */
function millimetres(metres: number): string {
  return (Math.round(metres * 10000) / 10).toFixed(1).replace(/\.0$/, '');
}

/** The mesh table key of a mesh part: name, size in millimetres and model name. */
export function meshIdOf(entry: Pick<PolygonPlain, 'name' | 'size' | 'modelName'>): string {
  const { x, y, z } = entry.size;
  const id = `${entry.name}|${millimetres(x)} x ${millimetres(y)} x ${millimetres(z)}`;
  return entry.modelName ? `${id}|${entry.modelName}` : id;
}

function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a)) {
    if (!Array.isArray(b) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (!sameValue(a[i], b[i])) return false;
    return true;
  }
  if (Array.isArray(b)) return false;
  const ka = Object.keys(a);
  const kb = Object.keys(b);
  if (ka.length !== kb.length) return false;
  for (const k of ka) {
    if (!Object.prototype.hasOwnProperty.call(b, k)) return false;
    if (!sameValue((a as Record<string, unknown>)[k], (b as Record<string, unknown>)[k])) return false;
  }
  return true;
}

const noMaterials = (m: readonly unknown[] | undefined): readonly unknown[] => m ?? [];

// The document's records are frozen, so a comparison of two of their lists holds for good:
// saving the same document again does not compare its meshes again.
const knownSame = new WeakMap<object, WeakSet<object>>();

function remembered(a: object, b: object, compare: () => boolean): boolean {
  if (a === b) return true;
  const frozen = Object.isFrozen(a) && Object.isFrozen(b);
  if (frozen && knownSame.get(a)?.has(b)) return true;
  const same = compare();
  if (same && frozen) {
    let set = knownSame.get(a);
    if (!set) knownSame.set(a, (set = new WeakSet()));
    set.add(b);
  }
  return same;
}

function sameVertices(a: readonly Vec3[], b: readonly Vec3[]): boolean {
  return remembered(a, b, () => sameVertexList(a, b));
}

function sameFaces(a: readonly PolygonFace[], b: readonly PolygonFace[]): boolean {
  return remembered(a, b, () => sameFaceList(a, b));
}

// Meshes are long lists of points and triangles: compared field by field, not as general values.
function sameVertexList(a: readonly Vec3[], b: readonly Vec3[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const p = a[i];
    const q = b[i];
    if (p.x !== q.x || p.y !== q.y || p.z !== q.z) return false;
  }
  return true;
}

function sameFaceList(a: readonly PolygonFace[], b: readonly PolygonFace[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const f = a[i];
    const g = b[i];
    if (f.materialIndex !== g.materialIndex || f.indices.length !== g.indices.length) return false;
    for (let k = 0; k < f.indices.length; k++) if (f.indices[k] !== g.indices[k]) return false;
    if (f.uvs !== g.uvs && !sameValue(f.uvs, g.uvs)) return false;
  }
  return true;
}

/**
 * Mesh table being built. Entries are keyed by name, size and model name; a later part with that
 * key but a different mesh (a copy cut differently) gets an entry of its own ("#2", "#3", ...).
 */
class MeshTable {
  readonly entries: PolygonMeshEntry[] = [];
  private readonly byBase = new Map<string, PolygonMeshEntry[]>();
  private readonly used = new Set<string>();

  refOf(entry: PolygonPlain): string {
    const base = meshIdOf(entry);
    const candidates = this.byBase.get(base) ?? [];
    for (const known of candidates) {
      if (
        sameVertices(known.vertices as Vec3[], entry.vertices) &&
        sameFaces(known.faces as PolygonFace[], entry.faces) &&
        sameValue(noMaterials(known.materials), noMaterials(entry.materials))
      ) {
        return known.meshId;
      }
    }
    let meshId = base;
    for (let n = candidates.length + 1; this.used.has(meshId); n++) meshId = `${base}#${n}`;
    const added: PolygonMeshEntry = { meshId, vertices: entry.vertices, faces: entry.faces };
    if (entry.materials && entry.materials.length > 0) added.materials = entry.materials;
    this.entries.push(added);
    this.used.add(meshId);
    this.byBase.set(base, [...candidates, added]);
    return meshId;
  }
}

class ImageTable {
  readonly entries: PictureImageEntry[] = [];
  private readonly ids = new Map<string, number>();

  idOf(imageBase64: string): number {
    let id = this.ids.get(imageBase64);
    if (id === undefined) {
      id = this.entries.length + 1;
      this.ids.set(imageBase64, id);
      this.entries.push({ id, imageBase64 });
    }
    return id;
  }
}

const vec = (v: Vec3): Vec3 => ({ x: v.x, y: v.y, z: v.z });

function writeObjects(objects: readonly ObjectPlain[], meshes: MeshTable, images: ImageTable): ObjectPlain[] {
  return objects.map((entry): ObjectPlain => {
    if (entry.type === 'polygon') {
      const { vertices, faces, materials, ...rest } = entry;
      return { ...rest, meshRef: meshes.refOf(entry) } as unknown as ObjectPlain;
    }
    if (entry.type === 'picture' && entry.imageBase64 !== '') {
      const { imageBase64, ...rest }: PicturePlain = entry;
      return { ...rest, imageBase64Id: images.idOf(entry.imageBase64) } as unknown as ObjectPlain;
    }
    // a frozen record cannot change under the file; others are copied
    return Object.isFrozen(entry) ? entry : { ...entry };
  });
}

function writeCamera(position: Vec3, target: Vec3, ortho: ProjectOrthoState | undefined): ProjectCamera {
  const camera: ProjectCamera = { position: vec(position), target: vec(target) };
  if (ortho?.isOrthographic) {
    camera.isOrthographic = true;
    if (ortho.orthoFace) camera.orthoFace = ortho.orthoFace;
    if (typeof ortho.zoom === 'number') camera.zoom = ortho.zoom;
    if (ortho.orthoFrustum) camera.orthoFrustum = { ...ortho.orthoFrustum };
  }
  return camera;
}

function writeCutList(cutList: StoredCutList): StoredCutList {
  // keys are added in the order they are written
  const out = { cutWidthMm: cutList.cutWidthMm } as StoredCutList;
  if (cutList.packingMode) out.packingMode = cutList.packingMode;
  out.layouts = cutList.layouts.map((layout) => ({ ...layout }));
  if (cutList.baseOverrides && cutList.baseOverrides.length > 0) out.baseOverrides = cutList.baseOverrides.map((o) => ({ ...o }));
  if (cutList.cutCountOverride !== undefined) out.cutCountOverride = cutList.cutCountOverride;
  if (cutList.legacyBaseOverrides && cutList.legacyBaseOverrides.length > 0) {
    out.legacyBaseOverrides = cutList.legacyBaseOverrides.map((o) => ({ ...o, standardSizeM: vec(o.standardSizeM) }));
  }
  return out;
}

function writeSnap(snap: StoredSnap): StoredSnap {
  const out: StoredSnap = { ...snap, camera: { ...snap.camera, position: vec(snap.camera.position), target: vec(snap.camera.target) } };
  if (snap.camera.orthoFrustum) out.camera.orthoFrustum = { ...snap.camera.orthoFrustum };
  if (snap.visibleLayerIds) out.visibleLayerIds = [...snap.visibleLayerIds];
  if (snap.baseObjectPoses) {
    const poses: NonNullable<StoredSnap['baseObjectPoses']> = {};
    for (const [id, pose] of Object.entries(snap.baseObjectPoses)) poses[id] = { position: vec(pose.position), quaternion: { ...pose.quaternion } };
    out.baseObjectPoses = poses;
  }
  return out;
}

/** Builds the file record of a document given as plain records. */
export function serializeProject(
  objects: readonly ObjectPlain[],
  cameraPosition: Vec3,
  cameraTarget: Vec3,
  layers?: readonly LayerRecord[],
  snaps?: readonly StoredSnap[],
  cutList?: StoredCutList,
  paint?: StoredPaintShelf,
  thumbnail?: string,
  annotationTextSize?: AnnotationTextSize,
  movableGroups?: readonly StoredMovableGroup[],
  ortho?: ProjectOrthoState,
): ProjectFile {
  const meshes = new MeshTable();
  const images = new ImageTable();
  const written = writeObjects(objects, meshes, images);
  // keys are added in the order they are written
  const project = { version: PROJECT_FORMAT_VERSION } as ProjectFile;
  if (thumbnail) project.thumbnail = thumbnail;
  project.camera = writeCamera(cameraPosition, cameraTarget, ortho);
  project.objects = written;
  if (layers) project.layers = layers.map((l) => ({ ...l, color: { ...l.color } }));
  if (movableGroups && movableGroups.length > 0) {
    project.movableGroups = movableGroups.map((g) => ({
      ...g,
      axisPosition: vec(g.axisPosition),
      axisQuaternion: { ...g.axisQuaternion },
      targetObjectIds: [...g.targetObjectIds],
    }));
  }
  if (snaps) project.snaps = snaps.map(writeSnap);
  if (cutList) project.cutList = writeCutList(cutList);
  if (paint) project.paint = { snapshot: structuredClone(paint) };
  if (images.entries.length > 0) project.pictureImageTable = images.entries;
  if (meshes.entries.length > 0) project.polygonMeshTable = meshes.entries;
  if (annotationTextSize && annotationTextSize !== 'medium') project.annotationTextSize = annotationTextSize;
  return project;
}

/** The file's text: compact JSON. */
export function stringifyProject(project: ProjectFile): string {
  return JSON.stringify(project);
}
