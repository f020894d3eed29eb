import { BufferGeometry, Euler, Quaternion, Vector3, type Object3D } from 'three';
import { applyEdgeHighlight } from './appearance';
import { buildMesh, type MeshBuilders } from './meshBuilders';
import { mergePlains } from './mergeSolids';
import { measureTextAspect } from '../geometry/textAspect';
import { links } from './linkHooks';
import {
  ALL_HANDLES,
  ModelBase,
  toQuaternion,
  toVector3,
  worldMatrixOf,
  type AnchorContext,
  type HoverRect,
  type RebuildOptions,
  type ResizeHandleConfig,
} from './modelBase';
import { normalizeCutAngles } from './plainWriter';
import { DEFAULT_CUT_ANGLES } from './records';
import type {
  ArrowType,
  BooleanFace,
  BooleanSourceMaterial,
  ColorRGBA,
  EdgeCut,
  ExtrudeShape,
  MeshGeometryJSON,
  MeshMaterial,
  MergeOperation,
  ObjectPlain,
  ObjectType,
  PlainOf,
  PolygonFace,
  ScrewKind,
  ScrewLayout,
  ScrewOrientation,
  SlantCut,
  StandardRef,
  SteelMaterial,
  SteelShape,
  TubeSubType,
  ValuePosition,
  Vec3,
  WaveSubType,
  WireMeshSubType,
} from './types';

export { setStandardSizeResolver, type StandardSizeResolver } from './linkHooks';

/** Where a type differs from the base: shape tools, folder colours, picking. */
interface TypeFlags {
  shapeEditable?: boolean;
  edgeCutEditable?: boolean;
  folderColorTarget?: boolean;
  recursiveRaycast?: boolean;
}

const ANNOTATION_FLAGS: TypeFlags = { folderColorTarget: false, recursiveRaycast: true };

const TYPE_FLAGS: Partial<Record<ObjectType, TypeFlags>> = {
  extrude: { edgeCutEditable: false },
  polygon: { shapeEditable: false },
  boolean: { shapeEditable: false },
  merged: { shapeEditable: false },
  screw: { folderColorTarget: false },
  dimension: ANNOTATION_FLAGS,
  protractor: ANNOTATION_FLAGS,
  comment: { ...ANNOTATION_FLAGS, shapeEditable: false },
  picture: { folderColorTarget: false },
  textBoard: { folderColorTarget: false },
};

abstract class BuiltModel extends ModelBase {
  protected abstract readonly builder: keyof MeshBuilders;
  /** The model of a record of this class's type. */
  static fromPlain<T extends BuiltModel>(this: new () => T, plain: ObjectPlain): T {
    return new this().assignFromPlain(plain);
  }
  createMesh(): Object3D {
    return buildMesh(this.builder, this.toPlain());
  }
  isShapeEditable(): boolean {
    return TYPE_FLAGS[this.type]?.shapeEditable ?? super.isShapeEditable();
  }
  isEdgeCutEditable(): boolean {
    return TYPE_FLAGS[this.type]?.edgeCutEditable ?? super.isEdgeCutEditable();
  }
  isFolderColorTarget(): boolean {
    return TYPE_FLAGS[this.type]?.folderColorTarget ?? super.isFolderColorTarget();
  }
  needsRecursiveRaycast(): boolean {
    return TYPE_FLAGS[this.type]?.recursiveRaycast ?? super.needsRecursiveRaycast();
  }
}

// ---- stock parts --------------------------------------------------------

/** Catalogue fields every stock part carries. */
abstract class StockPartModel extends BuiltModel {
  declare standardRef?: StandardRef;
  declare unitPrice?: number;
  declare specificGravity?: number;
  declare brandName?: string;
  declare remarks?: string;
  declare opacity?: number;
}

abstract class BoxPartModel extends StockPartModel {
  protected readonly builder = 'createBoxPartMesh' as const;
  declare cutAngles: number[];
  declare edgeCuts?: EdgeCut[];
  declare legacyStandardSize?: Vec3;

  protected keepsFaceOverrides(): boolean {
    return true;
  }

  getResizeHandleConfig(): ResizeHandleConfig {
    const config = super.getResizeHandleConfig();
    const ref = this.standardRef;
    const resolve = links.standardSizeResolver;
    const size = ref && resolve ? resolve(ref.setId, ref.standardId) : null;
    // the handles resize width (x) and length (z); thickness (y) has none
    if (size) config.maxSize = { x: size.x, z: size.z };
    return config;
  }

  rebuildMeshInPlace(mesh: Object3D, size: Vec3, position: Vec3, options: RebuildOptions = {}): void {
    this.rebuildFromFresh(mesh, size, position, options.skipExpensive === true);
  }

  /** Eight zero cut angles and no edge cuts. */
  clearShapeMods(): void {
    this.cutAngles = [...DEFAULT_CUT_ANGLES];
    this.edgeCuts = undefined;
    this.invalidatePlain();
  }
}

export class LumberModel extends BoxPartModel {
  readonly type = 'lumber' as const;
}

/** Where each edge of a board goes when the board turns a quarter about its thickness axis. */
export const XZ_ROTATION_EDGE_MAP: readonly number[] = Object.freeze([10, 8, 11, 9, 6, 4, 7, 5, 0, 2, 1, 3]);

/**
 * Where each cut angle goes under the same quarter turn, with its sign: the
 * old +z end becomes the -x side, the old +x side the +z end, and so on.
 * new[i] = sign * old[source].
 */
export const XZ_ROTATION_CUT_ANGLE_MAP: readonly (readonly [number, 1 | -1])[] = Object.freeze([
  [4, -1], [5, -1], [6, -1], [7, 1], [2, 1], [3, 1], [0, 1], [1, -1],
]);

export class BoardModel extends BoxPartModel {
  readonly type = 'board' as const;

  /** The record turned a quarter about its own thickness axis: sizes, edge cuts and cut angles follow. */
  static computeXZRotated(plain: ObjectPlain): ObjectPlain {
    const q = toQuaternion(plain.quaternion).multiply(new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), Math.PI / 2));
    const next: Record<string, unknown> = {
      ...plain,
      size: { x: plain.size.z, y: plain.size.y, z: plain.size.x },
      quaternion: { x: q.x, y: q.y, z: q.z, w: q.w },
    };
    const edgeCuts = (plain as { edgeCuts?: EdgeCut[] }).edgeCuts;
    if (edgeCuts) {
      next.edgeCuts = edgeCuts
        .filter((c) => Number.isInteger(c.edgeIndex) && c.edgeIndex >= 0 && c.edgeIndex <= 11)
        .map((c) => ({ ...c, edgeIndex: XZ_ROTATION_EDGE_MAP[c.edgeIndex], faceADist: c.faceBDist, faceBDist: c.faceADist }));
    }
    const cutAngles = (plain as { cutAngles?: number[] }).cutAngles;
    if (cutAngles) {
      const old = normalizeCutAngles(cutAngles);
      next.cutAngles = XZ_ROTATION_CUT_ANGLE_MAP.map(([source, sign]) => (old[source] === 0 ? 0 : sign * old[source]));
    }
    return next as unknown as ObjectPlain;
  }
}

function rimEdges(mesh: Object3D | null, model: ModelBase, rims: number[]): [Vector3, Vector3][] {
  const matrix = worldMatrixOf(mesh, model);
  const r = model.size.x / 2;
  const out: [Vector3, Vector3][] = [];
  for (const z of rims) {
    for (let i = 0; i < 32; i++) {
      const a = (i / 32) * Math.PI * 2;
      const b = ((i + 1) / 32) * Math.PI * 2;
      out.push([
        new Vector3(r * Math.cos(a), r * Math.sin(a), z).applyMatrix4(matrix),
        new Vector3(r * Math.cos(b), r * Math.sin(b), z).applyMatrix4(matrix),
      ]);
    }
  }
  return out;
}

abstract class RoundPartModel extends StockPartModel {
  declare roundEdgeCuts?: EdgeCut[];

  getSnapEdges(mesh: Object3D | null): [Vector3, Vector3][] {
    return rimEdges(mesh, this, [this.size.z / 2, -this.size.z / 2]);
  }

  getResizeHandleConfig(): ResizeHandleConfig {
    return { visibleHandles: { ...ALL_HANDLES }, symmetricAxes: { x: true, z: false } };
  }

  rebuildMeshInPlace(mesh: Object3D, size: Vec3, position: Vec3, _options: RebuildOptions = {}): void {
    const round = { x: size.x, y: size.x, z: size.z };
    this.setLivePlacement(round, position);
    this.rebuildFromFresh(mesh, round, position, false);
  }
}

export class CylinderModel extends RoundPartModel {
  readonly type = 'cylinder' as const;
  protected readonly builder = 'createCylinderMesh' as const;
  declare legacyStandardSize?: Vec3;
}

export class RoundBoardModel extends RoundPartModel {
  readonly type = 'roundBoard' as const;
  protected readonly builder = 'createRoundBoardMesh' as const;
}

/** Tubes, sheets, wire mesh and sections: a container box whose children are rebuilt. */
abstract class ContainerPartModel extends StockPartModel {
  declare slantCuts?: SlantCut[];

  protected containerSize(size: Vec3): Vec3 {
    return size;
  }

  rebuildMeshInPlace(mesh: Object3D, size: Vec3, position: Vec3, _options: RebuildOptions = {}): void {
    this.rebuildFromFresh(mesh, this.containerSize(size), position, true);
  }

  refreshEdgeHighlight(mesh: Object3D, on: boolean): void {
    applyEdgeHighlight(mesh, on, true);
  }
}

const Z_HANDLES_ONLY = (): ResizeHandleConfig => ({
  visibleHandles: { xPlus: false, xMinus: false, zPlus: true, zMinus: true },
  symmetricAxes: { x: false, z: false },
});

export class TubeModel extends ContainerPartModel {
  readonly type = 'tube' as const;
  protected readonly builder = 'createTubeMesh' as const;
  declare thickness: number;
  declare subType: TubeSubType;
  protected containerSize(size: Vec3): Vec3 {
    return { x: size.x, y: size.x, z: size.z };
  }
  getResizeHandleConfig(): ResizeHandleConfig {
    return Z_HANDLES_ONLY();
  }
}

export class WaveBoardModel extends ContainerPartModel {
  readonly type = 'waveBoard' as const;
  protected readonly builder = 'createWaveBoardMesh' as const;
  declare thickness: number;
  declare subType: WaveSubType;
}

export class WireMeshModel extends ContainerPartModel {
  readonly type = 'wireMesh' as const;
  protected readonly builder = 'createWireMeshMesh' as const;
  declare subType: WireMeshSubType;
  declare cellSize?: number;
}

export class SteelProfileModel extends ContainerPartModel {
  readonly type = 'steelProfile' as const;
  protected readonly builder = 'createSteelProfileMesh' as const;
  declare shape: SteelShape;
  declare material: SteelMaterial;
  declare thickness: number;
  getResizeHandleConfig(): ResizeHandleConfig {
    return Z_HANDLES_ONLY();
  }
}

// ---- printable parts ------------------------------------------------------

const ROUND_EXTRUDE_SHAPES = new Set(['circle', 'cone', 'frustum', 'pipe']);
const X_SYMMETRIC_EXTRUDE_SHAPES = new Set(['circle', 'cone', 'frustum', 'pipe', 'sphere']);
const HOLE_EXTRUDE_SHAPES = new Set(['roundHole', 'hexagonalHole', 'pipe']);

export class ExtrudeModel extends BuiltModel {
  readonly type = 'extrude' as const;
  protected readonly builder = 'createExtrudeMesh' as const;
  declare extrudeShape: ExtrudeShape;
  declare standardRef?: StandardRef;
  declare unitPrice?: number;
  declare specificGravity?: number;
  declare holeDiameter?: number;
  declare topDiameter?: number;
  declare text?: string;
  declare textAspectRatio?: number;

  attachMesh(mesh: Object3D): void {
    super.attachMesh(mesh);
    const recorded: unknown = mesh.userData.textAspectRatio;
    if (this.extrudeShape === 'text' && this.textAspectRatio === undefined && typeof recorded === 'number' && recorded > 0) {
      this.textAspectRatio = recorded;
      this.invalidatePlain();
    }
  }

  getResizeHandleConfig(): ResizeHandleConfig {
    return { visibleHandles: { ...ALL_HANDLES }, symmetricAxes: { x: X_SYMMETRIC_EXTRUDE_SHAPES.has(this.extrudeShape), z: false } };
  }

  getSnapEdges(mesh: Object3D | null): [Vector3, Vector3][] | null {
    if (!ROUND_EXTRUDE_SHAPES.has(this.extrudeShape)) return super.getSnapEdges(mesh);
    const rims = this.extrudeShape === 'cone' ? [-this.size.z / 2] : [this.size.z / 2, -this.size.z / 2];
    return rimEdges(mesh, this, rims);
  }

  /** Size a resize drag gives this part (text and other shapes follow their own rules). */
  resizedSize(size: Vec3): Vec3 {
    const old = this.size;
    const dx = Math.abs(size.x - old.x);
    const dy = Math.abs(size.y - old.y);
    const dz = Math.abs(size.z - old.z);
    if (this.extrudeShape === 'text') {
      if (dz > dx) return { x: old.x, y: old.y, z: Math.max(size.z, 0.001) };
      const width = Math.max(size.x, 0.001);
      const aspect = this.textAspectRatio && this.textAspectRatio > 0 ? this.textAspectRatio : old.x / Math.max(old.y, 0.001);
      return { x: width, y: Math.max(width / aspect, 0.001), z: old.z };
    }
    if (this.extrudeShape === 'sphere') {
      const d = Math.max(dz > dx ? size.z : size.x, 0.001);
      return { x: d, y: d, z: d };
    }
    if (this.extrudeShape === 'panel') {
      return { x: Math.max(size.x, 0.001), y: Math.max(old.y, 0.001), z: Math.max(size.z, 0.001) };
    }
    let d = dy > dx ? size.y : size.x;
    if (HOLE_EXTRUDE_SHAPES.has(this.extrudeShape)) d = Math.max(d, (this.holeDiameter ?? 0.02) + 0.002);
    d = Math.max(d, 0.001);
    return { x: d, y: d, z: Math.max(size.z, 0.001) };
  }

  rebuildMeshInPlace(mesh: Object3D, size: Vec3, position: Vec3, options: RebuildOptions = {}): void {
    if (this.extrudeShape === 'text') this.rebuildTextInPlace(mesh, size, position, options);
    else this.rebuildNonTextInPlace(mesh, size, position, options);
  }

  rebuildTextInPlace(mesh: Object3D, size: Vec3, position: Vec3, options: RebuildOptions = {}): void {
    this.rebuildNonTextInPlace(mesh, size, position, options);
    const aspect: unknown = mesh.userData.textAspectRatio;
    if (this.textAspectRatio === undefined && typeof aspect === 'number' && aspect > 0) this.textAspectRatio = aspect;
  }

  rebuildNonTextInPlace(mesh: Object3D, size: Vec3, position: Vec3, _options: RebuildOptions = {}): void {
    const s = this.resizedSize(size);
    this.setLivePlacement(s, position);
    this.rebuildFromFresh(mesh, s, position, false);
  }

  /** Text width follows the height and the aspect ratio; true when it changed. */
  syncTextSizeWithAspect(): boolean {
    const aspect = this.textAspectRatio;
    if (this.extrudeShape !== 'text' || !aspect || !(aspect > 0)) return false;
    const width = this.size.y * aspect;
    if (Math.abs(width - this.size.x) < 1e-6) return false;
    this.setLivePlacement({ ...this.size, x: width }, null);
    return true;
  }

  /** Measures the text with the current font; true when the ratio or the width changed. */
  remeasureTextAspect(): boolean {
    if (this.extrudeShape !== 'text') return false;
    const measured = measureTextAspect(this.toPlain() as PlainOf<'extrude'>);
    if (!measured || measured.fallback || !(measured.aspect > 0)) return false;
    const ratioChanged = this.textAspectRatio === undefined || Math.abs(this.textAspectRatio - measured.aspect) >= 1e-9;
    this.textAspectRatio = measured.aspect;
    this.invalidatePlain();
    const widthChanged = this.syncTextSizeWithAspect();
    return ratioChanged || widthChanged;
  }
}

// ---- meshes and solids ----------------------------------------------------

/** Corners of a mesh where faces meet at more than 35 degrees, in world space. */
export function featureVertices(mesh: Object3D | null): Vector3[] {
  const geometry = (mesh as unknown as { geometry?: BufferGeometry } | null)?.geometry;
  const position = geometry?.attributes?.position;
  if (!mesh || !geometry || !position || position.count < 3) return [];
  const index = geometry.index;
  const triangleCount = index ? index.count / 3 : position.count / 3;
  const corner = (t: number, k: number) => (index ? index.getX(t * 3 + k) : t * 3 + k);
  const groups = new Map<string, { p: Vector3; normals: Vector3[] }>();
  const a = new Vector3();
  const b = new Vector3();
  const c = new Vector3();
  for (let t = 0; t < triangleCount; t++) {
    a.fromBufferAttribute(position, corner(t, 0));
    b.fromBufferAttribute(position, corner(t, 1));
    c.fromBufferAttribute(position, corner(t, 2));
    const n = new Vector3().subVectors(b, a).cross(new Vector3().subVectors(c, a));
    if (n.lengthSq() < 1e-20) continue;
    n.normalize();
    for (const p of [a, b, c]) {
      const key = `${Math.round(p.x / 1e-4)},${Math.round(p.y / 1e-4)},${Math.round(p.z / 1e-4)}`;
      let g = groups.get(key);
      if (!g) groups.set(key, (g = { p: p.clone(), normals: [] }));
      g.normals.push(n);
    }
  }
  const limit = Math.cos((35 * Math.PI) / 180);
  mesh.updateWorldMatrix(true, false);
  const out: Vector3[] = [];
  for (const g of groups.values()) {
    let feature = false;
    for (let i = 0; i < g.normals.length && !feature; i++) {
      for (let j = i + 1; j < g.normals.length; j++) {
        if (g.normals[i].dot(g.normals[j]) < limit) {
          feature = true;
          break;
        }
      }
    }
    if (feature) out.push(g.p.clone().applyMatrix4(mesh.matrixWorld));
  }
  return out;
}

export class PolygonModel extends BuiltModel {
  readonly type = 'polygon' as const;
  protected readonly builder = 'createPolygonMesh' as const;
  declare modelName: string;
  declare vertices: Vec3[];
  declare faces: PolygonFace[];
  declare materials?: MeshMaterial[];
  declare weightG?: number;
  declare unitPrice?: number;
  declare snapVertices?: Vec3[];
  declare noOutline?: boolean;
  getManipulatorAnchor(): Vector3 {
    return toVector3(this.position);
  }
  getSnapVertices(mesh: Object3D | null): Vector3[] {
    const matrix = worldMatrixOf(mesh, this);
    const own = (this.snapVertices ?? []).map((v) => new Vector3(v.x * 0.01, v.y * 0.01, v.z * 0.01).applyMatrix4(matrix));
    return [...super.getSnapVertices(mesh), ...own];
  }
}

export class BooleanModel extends BuiltModel {
  readonly type = 'boolean' as const;
  protected readonly builder = 'createBooleanMesh' as const;
  declare vertices: Vec3[];
  declare faces: BooleanFace[];
  declare sourceMaterials: BooleanSourceMaterial[];
  declare opacity?: number;
  getSnapVertices(mesh: Object3D | null): Vector3[] {
    return featureVertices(mesh ?? this.mesh);
  }
}

export class MergedModel extends BuiltModel {
  readonly type = 'merged' as const;
  protected readonly builder = 'createMergedMesh' as const;
  declare operation: MergeOperation;
  declare originalModels: ObjectPlain[];
  declare baseMaterialIndex: number;
  declare mergedGeometry: { meshGeometry?: MeshGeometryJSON };
  /** A new merged model of the sources through the solid library (loaded on first use). */
  static async mergeFromPlains(plains: readonly ObjectPlain[], baseIndex: number, operation: MergeOperation): Promise<MergedModel> {
    return MergedModel.fromPlain(await mergePlains(plains, baseIndex, operation));
  }
  getSnapVertices(mesh: Object3D | null): Vector3[] {
    return featureVertices(mesh ?? this.mesh);
  }
  /** The record of the base source, when its index is in range. */
  getBaseModel(): ObjectPlain | null {
    const list = this.originalModels ?? [];
    const i = this.baseMaterialIndex;
    return Number.isInteger(i) && i >= 0 && i < list.length ? list[i] : null;
  }
  /** The source records (this instance keeps none afterwards). */
  unmerge(): ObjectPlain[] {
    const list = this.originalModels ?? [];
    this.originalModels = [];
    this.invalidatePlain();
    return list;
  }

  /** Source records moved with the merged object; unchanged for an exactly zero move. */
  static applyMoveToOriginalModels(records: readonly ObjectPlain[], oldPosition: Vec3, newPosition: Vec3): ObjectPlain[] {
    const d = { x: newPosition.x - oldPosition.x, y: newPosition.y - oldPosition.y, z: newPosition.z - oldPosition.z };
    if (d.x === 0 && d.y === 0 && d.z === 0) return records as ObjectPlain[];
    return records.map((r) => ({ ...r, position: { x: r.position.x + d.x, y: r.position.y + d.y, z: r.position.z + d.z } }));
  }

  /** Source records turned about a pivot by the change of rotation. */
  static applyRotationToOriginalModels(
    records: readonly ObjectPlain[],
    pivot: Vec3,
    oldQuaternion: { x: number; y: number; z: number; w: number },
    newQuaternion: { x: number; y: number; z: number; w: number },
  ): ObjectPlain[] {
    const same =
      Math.abs(oldQuaternion.x - newQuaternion.x) < 1e-9 &&
      Math.abs(oldQuaternion.y - newQuaternion.y) < 1e-9 &&
      Math.abs(oldQuaternion.z - newQuaternion.z) < 1e-9 &&
      Math.abs(oldQuaternion.w - newQuaternion.w) < 1e-9;
    if (same) return records as ObjectPlain[];
    const delta = toQuaternion(newQuaternion).multiply(toQuaternion(oldQuaternion).invert());
    const p = toVector3(pivot);
    return records.map((r) => {
      const pos = toVector3(r.position).sub(p).applyQuaternion(delta).add(p);
      const q = delta.clone().multiply(toQuaternion(r.quaternion));
      return { ...r, position: { x: pos.x, y: pos.y, z: pos.z }, quaternion: { x: q.x, y: q.y, z: q.z, w: q.w } };
    });
  }
}

// ---- fasteners and annotations -------------------------------------------

export class ScrewModel extends BuiltModel {
  readonly type = 'screw' as const;
  protected readonly builder = 'createScrewMesh' as const;
  declare diameterIndex: number;
  declare screwLength: number;
  declare layout: ScrewLayout;
  declare orientation: ScrewOrientation;
  declare screwType: ScrewKind;
  declare showDimension: boolean;
  declare screwColor?: string;
  declare lineColor?: string;
  declare linePattern1?: number;
  declare linePattern2?: number;
  declare lineWidth?: number;
  declare screwPosition?: number;
  getManipulatorAnchor(): Vector3 {
    return toVector3(this.position);
  }
  rebuildMeshInPlace(mesh: Object3D, size: Vec3, position: Vec3, options: RebuildOptions = {}): void {
    this.setLivePlacement(size, position);
    const plain = { ...this.toPlain(), showDimension: options.skipExpensive ? false : (this.showDimension as boolean) } as ObjectPlain;
    const fresh = buildMesh('createScrewMesh', plain);
    this.adoptMesh(mesh, fresh, true);
    mesh.position.set(position.x, position.y, position.z);
    this.refreshAppearance();
  }
  refreshAppearance(): void {
    const mesh = this.mesh;
    if (!mesh) return;
    mesh.traverse((o) => {
      if (o.userData?.isScrewBoxFrame !== true) return;
      o.visible = this.selected || this.hovered;
      const material = (o as unknown as { material?: { color?: { setHex(h: number): void } } }).material;
      material?.color?.setHex(this.selected ? 0xff2020 : 0xffcc00);
    });
  }
}

function worldOf(model: ModelBase, local: Vector3): Vector3 {
  return local.applyQuaternion(toQuaternion(model.quaternion)).add(toVector3(model.position));
}

function meshWorldPosition(mesh: Object3D | null, model: ModelBase): Vector3 {
  if (!mesh) return toVector3(model.position);
  mesh.updateWorldMatrix(true, false);
  return new Vector3().setFromMatrixPosition(mesh.matrixWorld);
}

function meshWorldQuaternion(mesh: Object3D | null, model: ModelBase): Quaternion {
  if (!mesh) return toQuaternion(model.quaternion);
  mesh.updateWorldMatrix(true, false);
  const q = new Quaternion();
  mesh.matrixWorld.decompose(new Vector3(), q, new Vector3());
  return q;
}

/** Dimension, protractor: the display is rebuilt, the text group may be kept while dragging. */
abstract class AnnotationModel extends BuiltModel {
  declare linePattern: number;
  declare auxLinePattern: number;
  declare lineWidth: number;
  declare arrowType: ArrowType;
  declare textVisible: boolean;
  declare fontSize: number;
  declare billboard: boolean;
  getSnapEdges(): null {
    return null;
  }
  getSelectionBboxPoints(mesh: Object3D | null): Vector3[] {
    return [meshWorldPosition(mesh, this)];
  }
  abstract getTextAnchorLocal(): Vector3;
  protected liveSize(size: Vec3): Vec3 {
    return size;
  }
  rebuildMeshInPlace(mesh: Object3D, size: Vec3, position: Vec3, options: RebuildOptions = {}): void {
    const s = this.liveSize(size);
    this.setLivePlacement(s, position);
    const fresh = this.createMesh();
    const keepText = options.skipExpensive === true;
    const visual = mesh.children.find((c) => c.userData?.isSelectionPlane || c.userData?.isSelectionDecoration);
    const visualVisible = visual?.visible;
    this.adoptMesh(mesh, fresh, false, keepText ? (c) => c.userData?.isTextGroup === true : undefined);
    if (keepText) {
      const anchor = this.getTextAnchorLocal();
      for (const c of mesh.children) if (c.userData?.isTextGroup === true) c.position.copy(anchor);
      for (const c of [...mesh.children]) {
        if (c.userData?.isTextGroup === true && fresh.children.includes(c)) mesh.remove(c);
      }
    }
    if (visualVisible !== undefined) {
      for (const c of mesh.children) if (c.userData?.isSelectionPlane || c.userData?.isSelectionDecoration) c.visible = visualVisible;
    }
    mesh.position.set(position.x, position.y, position.z);
  }
  applySelectionVisual(mesh: Object3D, on: boolean): void {
    for (const c of mesh.children) if (c.userData?.isSelectionPlane || c.userData?.isSelectionDecoration) c.visible = on;
  }
}

export class DimensionModel extends AnnotationModel {
  readonly type = 'dimension' as const;
  protected readonly builder = 'createDimensionMesh' as const;
  declare valuePosition: ValuePosition;
  declare symbol: string;
  declare ordinateGroupId?: string;
  declare ordinateIsOrigin?: boolean;
  declare ordinateTextLevel?: number;
  getManipulatorAnchor(): Vector3 {
    return toVector3(this.position);
  }
  getTextAnchorLocal(): Vector3 {
    const vp = this.valuePosition;
    const base = vp === 'top' ? this.size.x / 2 - 0.005 : this.size.x / 2 - 0.0025;
    let x = vp === 'top' || vp === 'topCenter' ? base + 0.004 : base - 0.004;
    const z = this.ordinateGroupId ? this.size.z / 2 : 0;
    if (this.ordinateGroupId && this.ordinateTextLevel !== undefined) x += this.ordinateTextLevel * this.fontSize * 0.001 * 0.35;
    return new Vector3(x, 0.0006, z);
  }
  getStartPoint(): Vector3 {
    return this.localToWorld(new Vector3(0, 0, -this.size.z / 2));
  }
  getEndPoint(): Vector3 {
    return this.localToWorld(new Vector3(0, 0, this.size.z / 2));
  }
  getDistance(): number {
    return this.size.z;
  }
  localToWorld(point: Vector3): Vector3 {
    return worldOf(this, point.clone());
  }
  /** Its four corner points in its own frame. */
  private lineEndsLocal(): Vector3[] {
    const hx = this.size.x / 2;
    const hz = this.size.z / 2;
    return [new Vector3(0, 0, -hz), new Vector3(0, 0, hz), new Vector3(hx, 0, -hz), new Vector3(hx, 0, hz)];
  }
  getFloorPlacementVertices(): Vector3[] {
    return this.lineEndsLocal().map((p) => worldOf(this, p));
  }
  getHoverRect(mesh: Object3D | null): HoverRect {
    const q = meshWorldQuaternion(mesh, this);
    const center = new Vector3(this.size.x / 4, 0, 0).applyQuaternion(q).add(meshWorldPosition(mesh, this));
    return { center, quaternion: q, width: this.size.x / 2, height: this.size.z };
  }
  getResizeSnapSources(mesh: Object3D | null, handle: number): Vector3[] | null {
    const local =
      handle === 0 ? new Vector3(this.size.x / 2, 0, 0) : handle === 1 ? new Vector3(0, 0, this.size.z / 2) : handle === 2 ? new Vector3(0, 0, -this.size.z / 2) : null;
    return local ? [local.applyMatrix4(worldMatrixOf(mesh, this))] : null;
  }
  getSnapVertices(mesh: Object3D | null): Vector3[] {
    const m = worldMatrixOf(mesh, this);
    return this.lineEndsLocal().map((p) => p.applyMatrix4(m));
  }
  getResizeHandleConfig(): ResizeHandleConfig {
    return { visibleHandles: { xPlus: true, xMinus: false, zPlus: true, zMinus: true }, symmetricAxes: { x: true, z: false } };
  }
}

export class ProtractorModel extends AnnotationModel {
  readonly type = 'protractor' as const;
  protected readonly builder = 'createProtractorMesh' as const;
  declare angle: number;
  protected liveSize(size: Vec3): Vec3 {
    const x = Math.max(size.x, 0.001);
    return { x, y: size.y, z: x };
  }
  getTextAnchorLocal(): Vector3 {
    const r = this.size.x / 2;
    const a = ((this.angle / 2) * Math.PI) / 180;
    const d = r + Math.max(0.1 * r, 0.01);
    return new Vector3(d * Math.cos(a), 0.0001, d * Math.sin(a));
  }
  getSnapVertices(mesh: Object3D | null): Vector3[] {
    const m = worldMatrixOf(mesh, this);
    const r = this.size.x / 2;
    const a = (this.angle * Math.PI) / 180;
    return [new Vector3(0, 0, 0), new Vector3(r, 0, 0), new Vector3(r * Math.cos(a), 0, r * Math.sin(a))].map((p) => p.applyMatrix4(m));
  }
  getHoverRect(mesh: Object3D | null): HoverRect {
    const r = this.size.x / 2;
    let minX = 0;
    let maxX = 0;
    let minZ = 0;
    let maxZ = 0;
    for (let t = 0; t <= this.angle + 1e-6; t += 2) {
      const a = (t * Math.PI) / 180;
      const x = r * Math.cos(a);
      const z = r * Math.sin(a);
      minX = Math.min(minX, x);
      maxX = Math.max(maxX, x);
      minZ = Math.min(minZ, z);
      maxZ = Math.max(maxZ, z);
    }
    const q = meshWorldQuaternion(mesh, this);
    const center = new Vector3((minX + maxX) / 2, 0, (minZ + maxZ) / 2).applyQuaternion(q).add(meshWorldPosition(mesh, this));
    return { center, quaternion: q, width: maxX - minX, height: maxZ - minZ };
  }
  getResizeHandleConfig(): ResizeHandleConfig {
    return { visibleHandles: { xPlus: true, xMinus: false, zPlus: false, zMinus: false }, symmetricAxes: { x: true, z: false } };
  }
}

export type CommentHandle = 'arrow' | 'middle' | 'text';

export class CommentModel extends BuiltModel {
  readonly type = 'comment' as const;
  protected readonly builder = 'createCommentMesh' as const;
  declare text: string;
  declare arrowPoint: Vec3;
  declare fontSize: number;
  declare backgroundColor: ColorRGBA;
  declare billboard: boolean;
  getMiddlePoint(): Vector3 {
    return toVector3(this.position).add(toVector3(this.arrowPoint)).multiplyScalar(0.5);
  }
  computeHandlePoints(): { arrow: Vector3; middle: Vector3; text: Vector3 } {
    return { arrow: toVector3(this.arrowPoint), middle: this.getMiddlePoint(), text: toVector3(this.position) };
  }
  computeHandleDragResult(handle: CommentHandle, delta: Vec3, position: Vec3, arrowPoint: Vec3): { position: Vec3; arrowPoint: Vec3 } {
    const add = (a: Vec3) => ({ x: a.x + delta.x, y: a.y + delta.y, z: a.z + delta.z });
    if (handle === 'arrow') return { position: { ...position }, arrowPoint: add(arrowPoint) };
    if (handle === 'text') return { position: add(position), arrowPoint: { ...arrowPoint } };
    return { position: add(position), arrowPoint: add(arrowPoint) };
  }
  getManipulatorAnchor(context?: AnchorContext): Vector3 {
    if (context?.toolMode === 'rotate' || context?.toolMode === 'scale') return toVector3(this.position);
    if (context?.activeCommentHandle === 'arrow') return toVector3(this.arrowPoint);
    if (context?.activeCommentHandle === 'text') return toVector3(this.position);
    return this.getMiddlePoint();
  }
  getSelectionBboxPoints(): Vector3[] {
    return [this.getMiddlePoint()];
  }
  getFloorPlacementVertices(): Vector3[] {
    return [toVector3(this.arrowPoint)];
  }
  applyVerticalOffset(dy: number): Record<string, unknown> {
    return {
      position: { x: this.position.x, y: this.position.y + dy, z: this.position.z },
      arrowPoint: { x: this.arrowPoint.x, y: this.arrowPoint.y + dy, z: this.arrowPoint.z },
    };
  }
  getHoverRect(mesh: Object3D | null): HoverRect | null {
    let plane: Object3D | null = null;
    mesh?.traverse((o) => {
      if (!plane && o.userData?.isCommentPickPlane) plane = o;
    });
    if (!plane) return null;
    const p = plane as Object3D;
    p.updateWorldMatrix(true, false);
    const pos = new Vector3();
    const q = new Quaternion();
    const scale = new Vector3();
    p.matrixWorld.decompose(pos, q, scale);
    const params = ((p as unknown as { geometry?: { parameters?: { width?: number; height?: number } } }).geometry?.parameters ?? {}) as {
      width?: number;
      height?: number;
    };
    q.multiply(new Quaternion().setFromEuler(new Euler(Math.PI / 2, 0, 0)));
    return { center: pos, quaternion: q, width: (params.width ?? 0.01) * scale.x, height: (params.height ?? 0.01) * scale.y };
  }
}

export class PictureModel extends BuiltModel {
  readonly type = 'picture' as const;
  protected readonly builder = 'createPictureMesh' as const;
  declare imageBase64: string;
  declare imageMimeType: string;
  declare aspectRatioFixed: boolean;
  declare aspectRatio: number;
  declare dispPattern: number;
  declare contentRotation: number;
  rebuildMeshInPlace(mesh: Object3D, size: Vec3, position: Vec3, _options: RebuildOptions = {}): void {
    this.rebuildFromFresh(mesh, size, position, true);
  }
  applySelectionVisual(mesh: Object3D, on: boolean): void {
    for (const c of mesh.children) if (c.userData?.isSelectionFrame) c.visible = on;
  }
}

export class TextBoardModel extends BuiltModel {
  readonly type = 'textBoard' as const;
  protected readonly builder = 'createTextBoardMesh' as const;
  declare text: string;
  declare fontSize: number;
  declare fontFamily: string;
  declare bold: boolean;
  declare italic: boolean;
  declare backgroundColor: ColorRGBA;
  declare frameVisible: boolean;
  declare contentRotation: number;
  rebuildMeshInPlace(mesh: Object3D, size: Vec3, position: Vec3, options: RebuildOptions = {}): void {
    const keepText = options.skipExpensive === true;
    this.rebuildFromFresh(mesh, size, position, true, keepText ? (c) => c.userData?.isTextGroup === true : undefined);
  }
  getHoverRect(mesh: Object3D | null): HoverRect {
    return { center: meshWorldPosition(mesh, this), quaternion: meshWorldQuaternion(mesh, this), width: this.size.x, height: this.size.z };
  }
}

// ---- class lookup -----------------------------------------------------------

export const MODEL_CLASSES = {
  lumber: LumberModel,
  board: BoardModel,
  cylinder: CylinderModel,
  roundBoard: RoundBoardModel,
  tube: TubeModel,
  waveBoard: WaveBoardModel,
  wireMesh: WireMeshModel,
  steelProfile: SteelProfileModel,
  extrude: ExtrudeModel,
  polygon: PolygonModel,
  boolean: BooleanModel,
  merged: MergedModel,
  screw: ScrewModel,
  dimension: DimensionModel,
  protractor: ProtractorModel,
  comment: CommentModel,
  picture: PictureModel,
  textBoard: TextBoardModel,
} as const satisfies Record<ObjectType, { fromPlain(plain: ObjectPlain): ModelBase }>;

export type AnyModel = InstanceType<(typeof MODEL_CLASSES)[ObjectType]>;

/** The model of a record, or null for a type none of the classes has. */
export function modelFromPlain(plain: ObjectPlain): AnyModel | null {
  const C = (MODEL_CLASSES as Record<string, { fromPlain(p: ObjectPlain): AnyModel } | undefined>)[plain?.type];
  return C && Object.prototype.hasOwnProperty.call(MODEL_CLASSES, plain.type) ? C.fromPlain(plain) : null;
}

/** The display mesh of a record, made by its model class. */
export function createMeshFromPlain(plain: ObjectPlain): Object3D {
  const model = modelFromPlain(plain);
  if (!model) throw new Error(`createMeshFromPlain: unknown object type '${String((plain as { type?: unknown })?.type)}'`);
  return model.createMesh();
}
