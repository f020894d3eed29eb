// The reader of the .tarvo4 record: checks what the document needs, normalises the rest, and
// puts the meshes and images of the tables back into the objects.
import { LAYER_PALETTE } from '../model/layerTree';
import type { ColorRGB, LayerRecord, ObjectPlain, Quat, Vec3 } from '../model/types';
import {
  PROJECT_FORMAT_VERSION,
  type AnnotationTextSize,
  type LegacyBaseOverride,
  type OrthoFace,
  type OrthoFrustum,
  type PictureImageEntry,
  type PolygonMeshEntry,
  type ProjectCamera,
  type ProjectFile,
  type StoredBaseOverride,
  type StoredCutList,
  type StoredLayout,
  type StoredMovableGroup,
  type StoredPaintShelf,
  type StoredSnap,
} from './projectTypes';

export const MESSAGE_NOT_JSON = 'JSONの解析に失敗しました。ファイルが破損している可能性があります。';
export const MESSAGE_INVALID = '無効なプロジェクトファイルです';
export const MESSAGE_NO_VERSION = 'バージョン情報がありません';
export const MESSAGE_NO_OBJECTS = 'オブジェクトデータがありません';

export function unsupportedVersionMessage(version: number): string {
  return `未対応のバージョンです (v${version})。アプリを更新してください。`;
}

export function missingMeshMessage(meshRef: string): string {
  return `polygon mesh "${meshRef}" が polygonMeshTable に存在しません。古い形式または壊れたファイルの可能性があります。`;
}

export const DEFAULT_PROJECT_CAMERA: Readonly<ProjectCamera> = Object.freeze({
  position: Object.freeze({ x: 3, y: 2.5, z: 3 }),
  target: Object.freeze({ x: 0, y: 0, z: 0 }),
});

/** Playback settings a mechanism gets when its file has none. */
export const MOVABLE_GROUP_DEFAULTS = Object.freeze({
  playTrigger: 'afterPrevious',
  playDelaySec: 0,
  playDurationSec: 1.2,
  playMode: 'roundTrip',
  playRepeat: 1,
} as const);

const PACKING_MODES = new Set(['guillotine', 'shelf', 'adjacent']);
const TEXT_SIZES = new Set(['small', 'medium', 'large']);
const ORTHO_FACES = new Set(['front', 'back', 'left', 'right', 'top', 'bottom']);

type Json = Record<string, unknown>;

const isObject = (v: unknown): v is Json => typeof v === 'object' && v !== null && !Array.isArray(v);
const isNumber = (v: unknown): v is number => typeof v === 'number';
const isFiniteNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isVec3 = (v: unknown): v is Vec3 => isObject(v) && isFiniteNumber(v.x) && isFiniteNumber(v.y) && isFiniteNumber(v.z);
const isQuat = (v: unknown): v is Quat => isObject(v) && isVec3(v) && isFiniteNumber(v.w);

/** The view of the file; a camera without a usable position or target gives the home view. */
function readCamera(value: unknown): ProjectCamera {
  if (!isObject(value) || !isVec3(value.position) || !isVec3(value.target)) {
    return { position: { ...DEFAULT_PROJECT_CAMERA.position }, target: { ...DEFAULT_PROJECT_CAMERA.target } };
  }
  const p = value.position;
  const t = value.target;
  const camera: ProjectCamera = { position: { x: p.x, y: p.y, z: p.z }, target: { x: t.x, y: t.y, z: t.z } };
  if (value.isOrthographic === true) {
    camera.isOrthographic = true;
    if (typeof value.orthoFace === 'string' && ORTHO_FACES.has(value.orthoFace)) camera.orthoFace = value.orthoFace as OrthoFace;
    if (isFiniteNumber(value.zoom) && value.zoom > 0) camera.zoom = value.zoom;
    const f = value.orthoFrustum;
    if (isObject(f) && isFiniteNumber(f.left) && isFiniteNumber(f.right) && isFiniteNumber(f.top) && isFiniteNumber(f.bottom)) {
      camera.orthoFrustum = { left: f.left, right: f.right, top: f.top, bottom: f.bottom } satisfies OrthoFrustum;
    }
  }
  return camera;
}

const isColor = (v: unknown): v is ColorRGB => isObject(v) && isFiniteNumber(v.r) && isFiniteNumber(v.g) && isFiniteNumber(v.b);

/** Folders with a numeric id (the first of an id wins); missing fields take their defaults. */
function readLayers(value: unknown): LayerRecord[] | undefined {
  if (!Array.isArray(value)) return undefined;
  const seen = new Set<number>();
  const layers: LayerRecord[] = [];
  for (const l of value) {
    if (!isObject(l) || !isFiniteNumber(l.id) || seen.has(l.id)) continue;
    seen.add(l.id);
    layers.push({
      id: l.id,
      name: typeof l.name === 'string' ? l.name : '',
      visible: typeof l.visible === 'boolean' ? l.visible : true,
      locked: typeof l.locked === 'boolean' ? l.locked : false,
      color: isColor(l.color) ? { r: l.color.r, g: l.color.g, b: l.color.b } : { ...LAYER_PALETTE[0] },
      colorMode: typeof l.colorMode === 'boolean' ? l.colorMode : false,
      parentId: isFiniteNumber(l.parentId) ? l.parentId : null,
    });
  }
  return layers;
}

function readMovableGroups(value: unknown): StoredMovableGroup[] | undefined {
  if (!Array.isArray(value)) return undefined;
  const groups: StoredMovableGroup[] = [];
  for (const g of value) {
    if (!isObject(g) || typeof g.id !== 'string' || (g.kind !== 'rotate' && g.kind !== 'move')) continue;
    if (!isVec3(g.axisPosition) || !isQuat(g.axisQuaternion) || !Array.isArray(g.targetObjectIds)) continue;
    groups.push({
      ...g,
      playTrigger: g.playTrigger ?? MOVABLE_GROUP_DEFAULTS.playTrigger,
      playDelaySec: g.playDelaySec ?? MOVABLE_GROUP_DEFAULTS.playDelaySec,
      playDurationSec: g.playDurationSec ?? MOVABLE_GROUP_DEFAULTS.playDurationSec,
      playMode: g.playMode ?? MOVABLE_GROUP_DEFAULTS.playMode,
      playRepeat: g.playRepeat ?? MOVABLE_GROUP_DEFAULTS.playRepeat,
    } as unknown as StoredMovableGroup);
  }
  return groups.length > 0 ? groups : undefined;
}

/** Slides whose camera has no usable position or target are dropped. */
function readSnaps(value: unknown): StoredSnap[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return value.filter((s): s is StoredSnap => isObject(s) && isNumber(s.id) && isObject(s.camera) && isVec3(s.camera.position) && isVec3(s.camera.target));
}

function readLegacyBaseOverrides(value: unknown): LegacyBaseOverride[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter(
      (o): o is Json =>
        isObject(o) &&
        typeof o.partsName === 'string' &&
        isNumber(o.baseId) &&
        isFiniteNumber(o.customLengthMm) &&
        o.customLengthMm > 0 &&
        isVec3(o.standardSizeM) &&
        typeof o.modelType === 'string',
    )
    .map((o) => {
      const size = o.standardSizeM as Vec3;
      return {
        partsName: o.partsName as string,
        standardSizeM: { x: size.x, y: size.y, z: size.z },
        modelType: o.modelType as string,
        baseId: o.baseId as number,
        customLengthMm: o.customLengthMm as number,
      };
    });
}

function readCutList(value: unknown): StoredCutList | undefined {
  if (!isObject(value) || !isNumber(value.cutWidthMm) || !Array.isArray(value.layouts)) return undefined;
  // keys are added in the order they are written
  const cutList = { cutWidthMm: value.cutWidthMm } as StoredCutList;
  if (typeof value.packingMode === 'string' && PACKING_MODES.has(value.packingMode)) cutList.packingMode = value.packingMode as StoredCutList['packingMode'];
  cutList.layouts = value.layouts.filter(
    (l): l is StoredLayout => isObject(l) && isNumber(l.baseId) && typeof l.partsId === 'string' && isNumber(l.x) && isNumber(l.z),
  );
  if (Array.isArray(value.baseOverrides)) {
    cutList.baseOverrides = value.baseOverrides.filter(
      (o): o is StoredBaseOverride =>
        isObject(o) && typeof o.standardKey === 'string' && isNumber(o.baseId) && isFiniteNumber(o.customLengthMm) && o.customLengthMm > 0,
    );
  }
  if (isFiniteNumber(value.cutCountOverride) && value.cutCountOverride >= 0) cutList.cutCountOverride = Math.round(value.cutCountOverride);
  const legacy = readLegacyBaseOverrides(value.legacyBaseOverrides);
  if (legacy.length > 0) cutList.legacyBaseOverrides = legacy;
  return cutList;
}

function readPaint(value: unknown): { snapshot: StoredPaintShelf } | undefined {
  if (!isObject(value) || !isObject(value.snapshot) || !Array.isArray(value.snapshot.paints)) return undefined;
  return { snapshot: value.snapshot as unknown as StoredPaintShelf };
}

function quaternionOf(value: unknown): Quat {
  return isQuat(value) ? { x: value.x, y: value.y, z: value.z, w: value.w } : { x: 0, y: 0, z: 0, w: 1 };
}

function rotate(v: Vec3, q: Quat): Vec3 {
  // v + 2w(q×v) + 2 q×(q×v)
  const tx = 2 * (q.y * v.z - q.z * v.y);
  const ty = 2 * (q.z * v.x - q.x * v.z);
  const tz = 2 * (q.x * v.y - q.y * v.x);
  return {
    x: v.x + q.w * tx + (q.y * tz - q.z * ty),
    y: v.y + q.w * ty + (q.z * tx - q.x * tz),
    z: v.z + q.w * tz + (q.x * ty - q.y * tx),
  };
}

/**
 * Re-centres a merged object's stored geometry on its own origin, moving the object by the same
 * amount so that it stays where it was drawn.
 */
export function normalizeMergedObject<T>(entry: T): T {
  if (!isObject(entry)) return entry;
  const merged = entry.mergedGeometry;
  const geometry = isObject(merged) ? merged.meshGeometry : undefined;
  const data = isObject(geometry) ? geometry.data : undefined;
  const attributes = isObject(data) ? data.attributes : undefined;
  const positionAttr = isObject(attributes) ? attributes.position : undefined;
  const array = isObject(positionAttr) ? positionAttr.array : undefined;
  if (!Array.isArray(array) || array.length < 3 || !array.every(isNumber)) return entry;
  const numbers = array;
  const min = [Infinity, Infinity, Infinity];
  const max = [-Infinity, -Infinity, -Infinity];
  const whole = numbers.length - (numbers.length % 3);
  for (let i = 0; i < whole; i += 3) {
    for (let k = 0; k < 3; k++) {
      const v = numbers[i + k];
      if (v < min[k]) min[k] = v;
      if (v > max[k]) max[k] = v;
    }
  }
  const c = [0, 1, 2].map((k) => (min[k] + max[k]) / 2);
  if (c.every((v) => Math.abs(v) < 1e-7)) return entry;
  const shifted = numbers.map((v, i) => (i < whole ? v - c[i % 3] : v));
  const g = geometry as Json;
  const d = data as Json;
  const newData: Json = { ...d, attributes: { ...(attributes as Json), position: { ...(positionAttr as Json), array: shifted } } };
  const sphere = d.boundingSphere;
  if (isObject(sphere) && Array.isArray(sphere.center) && sphere.center.length >= 3 && sphere.center.slice(0, 3).every(isNumber)) {
    const center = sphere.center as number[];
    newData.boundingSphere = { ...sphere, center: center.map((v, i) => (i < 3 ? v - c[i] : v)) };
  }
  const offset = rotate({ x: c[0], y: c[1], z: c[2] }, quaternionOf(entry.quaternion));
  const position = isVec3(entry.position) ? entry.position : { x: 0, y: 0, z: 0 };
  return {
    ...entry,
    position: { x: position.x + offset.x, y: position.y + offset.y, z: position.z + offset.z },
    mergedGeometry: { ...(merged as Json), meshGeometry: { ...g, data: newData } },
  } as T;
}

function readObjects(objects: readonly unknown[], meshes: Map<string, PolygonMeshEntry>, images: Map<number, string>): ObjectPlain[] {
  return objects.map((entry) => {
    if (!isObject(entry)) return entry as ObjectPlain;
    switch (entry.type) {
      case 'merged':
        return normalizeMergedObject(entry) as unknown as ObjectPlain;
      case 'polygon': {
        if (typeof entry.meshRef !== 'string') return entry as unknown as ObjectPlain;
        const mesh = meshes.get(entry.meshRef);
        if (!mesh) throw new Error(missingMeshMessage(entry.meshRef));
        const { meshRef, ...rest } = entry;
        const out: Json = { ...rest, vertices: mesh.vertices, faces: mesh.faces };
        if (mesh.materials) out.materials = mesh.materials;
        return out as unknown as ObjectPlain;
      }
      case 'picture': {
        const { imageBase64Id, ...rest } = entry;
        const fromTable = isNumber(imageBase64Id) ? images.get(imageBase64Id) : undefined;
        const own = typeof entry.imageBase64 === 'string' ? entry.imageBase64 : '';
        return { ...rest, imageBase64: fromTable ?? own } as unknown as ObjectPlain;
      }
      default:
        return entry as unknown as ObjectPlain;
    }
  });
}

/** Checks and normalises a parsed file; fails with the reason shown to the user. */
export function validateProject(value: unknown): ProjectFile {
  if (!isObject(value)) throw new Error(MESSAGE_INVALID);
  const version = value.version;
  if (!isNumber(version)) throw new Error(MESSAGE_NO_VERSION);
  if (version > PROJECT_FORMAT_VERSION) throw new Error(unsupportedVersionMessage(version));
  if (!Array.isArray(value.objects)) throw new Error(MESSAGE_NO_OBJECTS);

  const imageTable: PictureImageEntry[] = Array.isArray(value.pictureImageTable)
    ? value.pictureImageTable.filter((e): e is PictureImageEntry => isObject(e) && isNumber(e.id) && typeof e.imageBase64 === 'string')
    : [];
  const meshTable: PolygonMeshEntry[] = Array.isArray(value.polygonMeshTable)
    ? value.polygonMeshTable.filter(
        (e): e is PolygonMeshEntry => isObject(e) && typeof e.meshId === 'string' && Array.isArray(e.vertices) && Array.isArray(e.faces),
      )
    : [];
  const meshes = new Map<string, PolygonMeshEntry>();
  for (const entry of meshTable) if (!meshes.has(entry.meshId)) meshes.set(entry.meshId, entry);
  const images = new Map<number, string>();
  for (const entry of imageTable) if (!images.has(entry.id)) images.set(entry.id, entry.imageBase64);
  const objects = readObjects(value.objects as unknown[], meshes, images);

  // keys are added in the order they are written
  const project = { version } as ProjectFile;
  if (typeof value.thumbnail === 'string' && value.thumbnail.startsWith('data:image/')) project.thumbnail = value.thumbnail;
  project.camera = readCamera(value.camera);
  project.objects = objects;
  const layers = readLayers(value.layers);
  if (layers) project.layers = layers;
  const groups = readMovableGroups(value.movableGroups);
  if (groups) project.movableGroups = groups;
  const snaps = readSnaps(value.snaps);
  if (snaps) project.snaps = snaps;
  const cutList = readCutList(value.cutList);
  if (cutList) project.cutList = cutList;
  const paint = readPaint(value.paint);
  if (paint) project.paint = paint;
  if (imageTable.length > 0) project.pictureImageTable = imageTable;
  if (meshTable.length > 0) project.polygonMeshTable = meshTable;
  if (typeof value.annotationTextSize === 'string' && TEXT_SIZES.has(value.annotationTextSize)) {
    project.annotationTextSize = value.annotationTextSize as AnnotationTextSize;
  }
  return project;
}

/** Reads a file's text; fails with the reason shown to the user. */
export function parseProject(text: string): ProjectFile {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw new Error(MESSAGE_NOT_JSON);
  }
  return validateProject(value);
}
