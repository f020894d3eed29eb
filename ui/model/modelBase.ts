import { Box3, BoxGeometry, EdgesGeometry, Matrix4, Quaternion, Vector3, type BufferGeometry, type Material, type Object3D } from 'three';
import {
  applyEdgeHighlight,
  applyFolderTintTo,
  applyHoverGlow,
  applySelectionTintTo,
  collectAppearanceMaterials,
  colorEquals,
  isEdgeLine,
  isEdgeToolActive,
  type TintableMaterial,
} from './appearance';
import { TYPE_FIELDS } from './plainFields';
import { cloneData, deepFreeze, writePlain } from './plainWriter';
import type { ColorRGB, FaceKey, ObjectPlain, ObjectType, Quat, Vec3 } from './types';

export interface RebuildOptions {
  skipExpensive?: boolean;
}

export interface ResizeHandleConfig {
  visibleHandles: { xPlus: boolean; xMinus: boolean; zPlus: boolean; zMinus: boolean };
  symmetricAxes: { x: boolean; z: boolean };
  maxSize?: { x?: number; y?: number; z?: number };
}

export interface HoverRect {
  center: Vector3;
  quaternion: Quaternion;
  width: number;
  height: number;
}

export interface AnchorContext {
  toolMode?: string;
  activeCommentHandle?: string | null;
}

export const ALL_HANDLES: ResizeHandleConfig['visibleHandles'] = { xPlus: true, xMinus: true, zPlus: true, zMinus: true };

/** The 26 snap points of a unit box: corners, edge midpoints, face centres. */
export const UNIT_BOX_SNAP_POINTS: readonly (readonly [number, number, number])[] = Object.freeze([
  [0.5, 0.5, 0.5], [-0.5, 0.5, 0.5], [-0.5, -0.5, 0.5], [0.5, -0.5, 0.5],
  [0.5, 0.5, -0.5], [-0.5, 0.5, -0.5], [-0.5, -0.5, -0.5], [0.5, -0.5, -0.5],
  [0, 0.5, 0.5], [-0.5, 0.5, 0], [0, 0.5, -0.5], [0.5, 0.5, 0],
  [0.5, 0, 0.5], [-0.5, 0, 0.5], [0.5, 0, -0.5], [-0.5, 0, -0.5],
  [0, -0.5, 0.5], [-0.5, -0.5, 0], [0, -0.5, -0.5], [0.5, -0.5, 0],
  [0, 0, 0.5], [0, 0, -0.5], [0, 0.5, 0], [0, -0.5, 0], [0.5, 0, 0], [-0.5, 0, 0],
] as const);

const BOX_CORNER_SIGNS: readonly (readonly [number, number, number])[] = [
  [-1, -1, -1], [1, -1, -1], [1, 1, -1], [-1, 1, -1], [-1, -1, 1], [1, -1, 1], [1, 1, 1], [-1, 1, 1],
];
const BOX_EDGE_PAIRS: readonly (readonly [number, number])[] = [
  [0, 1], [1, 2], [2, 3], [3, 0], [4, 5], [5, 6], [6, 7], [7, 4], [0, 4], [1, 5], [2, 6], [3, 7],
];

/** The eight corners of a box of this size about its centre, through `matrix`. */
function boxCorners(size: Vec3, matrix: Matrix4): Vector3[] {
  const h = { x: size.x / 2, y: size.y / 2, z: size.z / 2 };
  return BOX_CORNER_SIGNS.map(([sx, sy, sz]) => new Vector3(sx * h.x, sy * h.y, sz * h.z).applyMatrix4(matrix));
}

export const toVector3 = (v: Vec3): Vector3 => new Vector3(v.x, v.y, v.z);
export const toQuaternion = (q: Quat): Quaternion => new Quaternion(q.x, q.y, q.z, q.w);

/** World matrix of a mesh (kept current), or of the model's own placement. */
export function worldMatrixOf(mesh: Object3D | null | undefined, model: { position: Vec3; quaternion: Quat }): Matrix4 {
  if (mesh) {
    mesh.updateWorldMatrix(true, false);
    return mesh.matrixWorld.clone();
  }
  return new Matrix4().compose(toVector3(model.position), toQuaternion(model.quaternion), new Vector3(1, 1, 1));
}

export function disposeObject(object: Object3D): void {
  object.traverse((o) => {
    const g = (o as unknown as { geometry?: BufferGeometry }).geometry;
    g?.dispose();
    const m = (o as unknown as { material?: Material | Material[] }).material;
    if (Array.isArray(m)) m.forEach((x) => x.dispose());
    else m?.dispose();
  });
}

/**
 * The live form of one document object. Instances are replaced, not edited,
 * when the document changes; `toPlain` is written once per instance.
 */
export abstract class ModelBase {
  abstract readonly type: ObjectType;

  id = '';
  name = '';
  partName?: string;
  displayId?: number;
  position: Vec3 = { x: 0, y: 0, z: 0 };
  quaternion: Quat = { x: 0, y: 0, z: 0, w: 1 };
  size: Vec3 = { x: 0, y: 0, z: 0 };
  visible = true;
  locked = false;
  groupId = 0;
  defaultPaintId?: string;
  faceOverrides?: Partial<Record<FaceKey, string>>;
  layerId = 0;
  color: ColorRGB = { r: 0.5, g: 0.5, b: 0.5 };
  textureId = 0;
  noAggregated = false;
  dummy = false;

  protected selected = false;
  protected primary = true;
  protected hovered = false;
  protected folderTint: ColorRGB | null = null;
  protected mesh: Object3D | null = null;
  private cachedPlain: ObjectPlain | null = null;

  /** Copies the record's fields into this instance. */
  // Field values are frozen: a model changes only by replacement (or the live
  // drag setters below), so its cached record can never go stale unnoticed.
  protected assignFromPlain(plain: ObjectPlain): this {
    this.id = plain.id;
    this.name = plain.name;
    this.partName = plain.partName;
    this.displayId = plain.displayId;
    this.position = Object.freeze({ ...plain.position });
    this.quaternion = Object.freeze({ ...plain.quaternion });
    this.size = Object.freeze({ ...plain.size });
    this.visible = plain.visible;
    this.locked = plain.locked;
    this.groupId = plain.groupId;
    this.defaultPaintId = plain.defaultPaintId;
    this.faceOverrides = this.keepsFaceOverrides() && plain.faceOverrides ? Object.freeze({ ...plain.faceOverrides }) : undefined;
    this.layerId = plain.layerId;
    this.color = Object.freeze({ ...plain.color });
    this.textureId = plain.textureId;
    this.noAggregated = plain.noAggregated === true;
    this.dummy = plain.dummy === true;
    const self = this as unknown as Record<string, unknown>;
    const src = plain as unknown as Record<string, unknown>;
    for (const spec of TYPE_FIELDS[this.type]) {
      const value = src[spec.name];
      if (value !== undefined) self[spec.name] = deepFreeze(cloneData(value));
    }
    this.cachedPlain = null;
    return this;
  }

  protected keepsFaceOverrides(): boolean {
    return false;
  }

  /** The record of this object, in key order (frozen: copy before changing). */
  toPlain(): ObjectPlain {
    if (!this.cachedPlain) this.cachedPlain = writePlain(this as unknown as Record<string, unknown>);
    return this.cachedPlain;
  }

  /** Drops the cached record after a live change of size or position during a drag. */
  protected invalidatePlain(): void {
    this.cachedPlain = null;
  }

  /** Sets size and position of the live instance (drag operations only). */
  setLivePlacement(size: Vec3 | null, position: Vec3 | null): void {
    if (size) this.size = Object.freeze({ ...size });
    if (position) this.position = Object.freeze({ ...position });
    this.invalidatePlain();
  }

  abstract createMesh(): Object3D;

  /** Builds a fresh mesh for this object at another size and position. */
  protected createMeshFor(size: Vec3, position: Vec3): Object3D {
    const plain = { ...this.toPlain(), size: { ...size }, position: { ...position } } as ObjectPlain;
    const Ctor = this.constructor as unknown as { fromPlain(p: ObjectPlain): ModelBase };
    return Ctor.fromPlain(plain).createMesh();
  }

  /**
   * Takes over a freshly built mesh: its geometry, its children and (unless
   * `keepMaterials`) its materials; the old ones are disposed.
   */
  protected adoptMesh(mesh: Object3D, fresh: Object3D, keepMaterials: boolean, keepChild?: (child: Object3D) => boolean): void {
    const target = mesh as unknown as { geometry?: BufferGeometry; material?: Material | Material[] };
    const source = fresh as unknown as { geometry?: BufferGeometry; material?: Material | Material[] };
    if (source.geometry && target.geometry !== undefined) {
      target.geometry.dispose();
      target.geometry = source.geometry;
    }
    if (!keepMaterials && source.material && target.material !== undefined) {
      const old = target.material;
      if (Array.isArray(old)) old.forEach((m) => m.dispose());
      else old.dispose();
      target.material = source.material;
    }
    for (const child of [...mesh.children]) {
      if (keepChild?.(child)) continue;
      mesh.remove(child);
      disposeObject(child);
    }
    for (const child of [...fresh.children]) mesh.add(child);
    for (const [key, value] of Object.entries(fresh.userData) as [string, unknown][]) {
      if (key === 'outlineGeometry' || key === 'objectSize' || key === 'textAspectRatio' || key === 'isExtrudeTextFallback') mesh.userData[key] = value;
    }
    this.reapplyAppearanceAfterMaterialRebuild();
  }

  /** Rebuilds the mesh from a fresh one at another size and position (see `adoptMesh`). */
  protected rebuildFromFresh(mesh: Object3D, size: Vec3, position: Vec3, keepMaterials: boolean, keepChild?: (child: Object3D) => boolean): void {
    this.adoptMesh(mesh, this.createMeshFor(size, position), keepMaterials, keepChild);
    mesh.position.set(position.x, position.y, position.z);
    mesh.userData.objectSize = new Vector3(size.x, size.y, size.z);
  }

  // 1
  rebuildMeshInPlace(mesh: Object3D, size: Vec3, position: Vec3, _options: RebuildOptions = {}): void {
    const target = mesh as unknown as { geometry?: BufferGeometry; material?: Material | Material[] };
    const box = new BoxGeometry(Math.max(size.x, 1e-9), Math.max(size.y, 1e-9), Math.max(size.z, 1e-9));
    if (target.geometry) target.geometry.dispose();
    target.geometry = box;
    mesh.position.set(position.x, position.y, position.z);
    mesh.userData.objectSize = new Vector3(size.x, size.y, size.z);
    for (const child of mesh.children) {
      if (!isEdgeLine(child)) continue;
      const line = child as unknown as { geometry: BufferGeometry };
      line.geometry.dispose();
      line.geometry = new EdgesGeometry(box);
    }
    const materials = target.material ? (Array.isArray(target.material) ? target.material : [target.material]) : [];
    for (const m of materials as (Material & { map?: { repeat: { set(x: number, y: number): void } } | null })[]) {
      m.map?.repeat.set(size.x * 4, size.z * 4);
    }
  }

  // 2
  getSnapEdges(mesh: Object3D | null): [Vector3, Vector3][] | null {
    const corners = boxCorners(this.size, worldMatrixOf(mesh, this));
    return BOX_EDGE_PAIRS.map(([a, b]) => [corners[a].clone(), corners[b].clone()]);
  }

  // 3
  getResizeSnapSources(_mesh: Object3D | null, _handle: number): Vector3[] | null {
    return null;
  }

  // 4
  getSnapVertices(mesh: Object3D | null): Vector3[] {
    const matrix = worldMatrixOf(mesh, this);
    return UNIT_BOX_SNAP_POINTS.map(([x, y, z]) => new Vector3(x * this.size.x, y * this.size.y, z * this.size.z).applyMatrix4(matrix));
  }

  // 5
  getSelectionBboxPoints(_mesh: Object3D | null): Vector3[] | null {
    return null;
  }

  // 6
  getFloorPlacementVertices(): Vector3[] {
    return boxCorners(this.size, worldMatrixOf(null, this));
  }

  // 7
  applyVerticalOffset(dy: number): Record<string, unknown> {
    return { position: { x: this.position.x, y: this.position.y + dy, z: this.position.z } };
  }

  // 8
  getResizeHandleConfig(): ResizeHandleConfig {
    return { visibleHandles: { ...ALL_HANDLES }, symmetricAxes: { x: false, z: false } };
  }

  // 9
  isShapeEditable(): boolean {
    return true;
  }

  // 10
  isEdgeCutEditable(): boolean {
    return true;
  }

  // 11
  getManipulatorAnchor(_context?: AnchorContext): Vector3 | null {
    return null;
  }

  // 12
  attachMesh(mesh: Object3D): void {
    this.mesh = mesh;
    this.refreshAppearance();
  }

  // 13
  detachMesh(): void {
    this.mesh = null;
  }

  // 14
  getMesh(): Object3D | null {
    return this.mesh;
  }

  // 15
  setSelected(on: boolean): void {
    if (this.selected === on) return;
    this.selected = on;
    this.refreshAppearance();
  }

  isSelected(): boolean {
    return this.selected;
  }

  // 16
  setPrimary(on: boolean): void {
    if (this.primary === on) return;
    this.primary = on;
    if (this.selected) this.refreshAppearance();
  }

  isPrimary(): boolean {
    return this.primary;
  }

  // 17
  setHovered(on: boolean): void {
    if (this.hovered === on) return;
    this.hovered = on;
    this.refreshAppearance();
  }

  isHovered(): boolean {
    return this.hovered;
  }

  // 18
  setFolderTint(tint: ColorRGB | null): void {
    if (colorEquals(this.folderTint, tint)) return;
    this.folderTint = tint ? { ...tint } : null;
    this.refreshAppearance();
  }

  getFolderTint(): ColorRGB | null {
    return this.folderTint;
  }

  // 19
  isFolderColorTarget(): boolean {
    return true;
  }

  // 20
  inheritAppearanceState(other: ModelBase): void {
    this.selected = other.selected;
    this.primary = other.primary;
    this.hovered = other.hovered;
    this.folderTint = other.folderTint ? { ...other.folderTint } : null;
  }

  // 21
  refreshAppearance(): void {
    const mesh = this.mesh;
    if (!mesh) return;
    const materials = collectAppearanceMaterials(mesh);
    applyHoverGlow(mesh, materials, this.hovered && !this.selected);
    this.applyFolderTint(materials);
    const on = this.selected && !isEdgeToolActive();
    this.applySelectionTint(materials, on);
    this.refreshEdgeHighlight(mesh, on);
    this.applySelectionVisual(mesh, on);
  }

  // 22
  applyFolderTint(materials: TintableMaterial[]): void {
    if (this.mesh) applyFolderTintTo(this.mesh, materials, this.folderTint);
  }

  // 23
  applySelectionTint(materials: TintableMaterial[], on: boolean): void {
    if (this.mesh) applySelectionTintTo(this.mesh, materials, on, this.primary);
  }

  // 24
  reapplyAppearanceAfterMaterialRebuild(): void {
    const mesh = this.mesh;
    if (mesh) {
      delete mesh.userData.selectionBaseColors;
      delete mesh.userData.selectionBaseTransparent;
      delete mesh.userData.selectionBaseOpacity;
      delete mesh.userData.folderBaseColors;
    }
    this.refreshAppearance();
  }

  // 25
  updateSelectionBaseColor(color: ColorRGB): void {
    const ud = this.mesh?.userData;
    if (!ud) return;
    if (ud.folderBaseColors) ud.folderBaseColors = (ud.folderBaseColors as unknown[]).map(() => ({ ...color }));
    else if (ud.selectionBaseColors) ud.selectionBaseColors = (ud.selectionBaseColors as unknown[]).map(() => ({ ...color }));
  }

  // 26
  refreshEdgeHighlight(mesh: Object3D, on: boolean): void {
    applyEdgeHighlight(mesh, on, false);
  }

  // 27
  applySelectionVisual(_mesh: Object3D, _on: boolean): void {}

  // 28
  getHoverRect(_mesh: Object3D | null): HoverRect | null {
    return null;
  }

  // 29
  needsRecursiveRaycast(): boolean {
    return false;
  }
}

/** World bounding box of a mesh's own geometry and its non-label children. */
export function meshWorldBox(mesh: Object3D): Box3 {
  mesh.updateWorldMatrix(true, true);
  const box = new Box3();
  mesh.traverse((o) => {
    if (o.userData?.isLabel || o.userData?.isEdgeLine) return;
    const g = (o as unknown as { geometry?: BufferGeometry }).geometry;
    if (!g || !g.attributes?.position) return;
    if (!g.boundingBox) g.computeBoundingBox();
    if (g.boundingBox && !g.boundingBox.isEmpty()) box.union(g.boundingBox.clone().applyMatrix4(o.matrixWorld));
  });
  return box;
}
