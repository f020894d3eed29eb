// The dimension placement tools in the viewport: two points (key D), both dimensions of a
// face, and ordinate chains (key K). Pointer events come through the engine's tool hooks.
import { BufferGeometry, Float32BufferAttribute, Points, PointsMaterial, Quaternion, Vector3, type Material, type Object3D } from 'three';
import type { CSS2DObject } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import type { BoxFaceName } from '../geometry/halfSpaceSolid';
import { dimensionQuaternionFromPoints } from '../model/dimensionOrientation';
import { editorStore } from '../model/editorStore';
import { DimensionModel } from '../model/models';
import { disposeObject } from '../model/modelBase';
import { objectStore } from '../model/objectStore';
import { createDimensionPlain, newObjectId } from '../model/records';
import type { Quat, Vec3 } from '../model/types';
import type { HoverTarget } from '../tools/pickHover';
import { snapDotTexture } from '../tools/snapDotTexture';
import { findDimensionTextChild } from './dimensionMesh';
import { createDimensionDragLabel, formatDimensionLabel, removeDragLabel, setDragLabelText } from './dimensionLabel';
import { boxFaceOfMaterialIndex, faceDimensionPlacements, nextFaceDimensionPattern, type FaceDimensionPattern } from './faceDimensions';
import {
  ORDINATE_OFFSET_DISTANCE,
  SAME_POINT_DISTANCE,
  chooseOrdinateAxis,
  computeOrdinateQuaternion,
  nextOrdinateTextLevel,
  ordinateDistance,
  ordinateOffsetDirection,
} from './ordinateDimensions';

/** A first point above this height can measure down to the floor. */
const ABOVE_FLOOR = 0.0001;
/** The preview's second point before the pointer moves: 1 mm along +x. */
const START_PREVIEW_LENGTH = 0.001;
const FACE_PREVIEW_OPACITY = 0.4;
const FACE_PREVIEW_RENDER_ORDER = 1000;
const ORIGIN_DOT_PX = 14;
const ORIGIN_DOT_COLOR = 0x2266ff;
const FACE_TYPES = new Set(['lumber', 'board']);

/** What the tools need of the engine. */
export interface DimensionToolHost {
  readonly scene: Object3D;
  getHoverPlacementTarget(): HoverTarget | null;
  getMesh(id: string): Object3D | null;
  modelOf(id: string): { type: string; size: Vec3; position: Vec3; quaternion: Quat } | null;
  updateTransformMode(): void;
  readonly selection: { updateHighlights(): void };
}

export interface FaceDimensionInput {
  objectId: string;
  face: BoxFaceName;
  part: { size: Vec3; position: Vec3; quaternion: Quat };
}

interface OrdinateChain {
  groupId: string;
  origin: Vector3;
  axis: Vector3;
  offsetDir: Vector3;
  offsetDistance: number;
  dimensionIds: string[];
  lastDistance: number | null;
  lastTextLevel: number;
}

const toVec = (v: Vector3): Vec3 => ({ x: v.x, y: v.y, z: v.z });

export class DimensionTools {
  firstPoint: Vector3 | null = null;
  rotationStep = 0;
  facePattern: FaceDimensionPattern = 'default';
  previewMesh: Object3D | null = null;
  previewModel: DimensionModel | null = null;
  previewLabel: CSS2DObject | null = null;
  facePreviewMeshes: Object3D[] = [];
  facePreviewKey: { objectId: string; faceAxis: BoxFaceName; pattern: FaceDimensionPattern } | null = null;
  pendingOrigin: Vector3 | null = null;
  originObjectId: string | null = null;
  chain: OrdinateChain | null = null;
  originDot: Points | null = null;
  private unsubscribe: (() => void) | null = null;

  constructor(private readonly host: DimensionToolHost) {
    // a change of tool drops what was being placed
    this.unsubscribe = editorStore.subscribe((state, prev) => {
      if (state.toolMode === prev.toolMode) return;
      if (prev.toolMode === 'addDimension') this.clearDimensionPlacement();
      if (prev.toolMode === 'addOrdinateDimension') this.clearOrdinatePlacement();
    });
  }

  dispose(): void {
    this.unsubscribe?.();
    this.unsubscribe = null;
    this.clearDimensionPlacement();
    this.clearOrdinatePlacement();
  }

  // ---- pointer and keys ----------------------------------------------------

  click(tool: string): boolean {
    if (tool === 'addDimension') {
      this.handleDimensionPlacementClick();
      return true;
    }
    if (tool === 'addOrdinateDimension') {
      this.handleOrdinateDimensionClick();
      return true;
    }
    return false;
  }

  move(tool: string): void {
    if (tool === 'addDimension') {
      if (this.firstPoint) this.updateDimensionPlacementPreview();
      else this.updateDimensionFacePreview();
    } else if (tool === 'addOrdinateDimension' && !this.pendingOrigin) {
      const p = this.getHoverPlacementPoint();
      if (p) this.showOrdinateOriginPreview(p);
      else this.clearOrdinateOriginPreview();
    }
  }

  rightPress(tool: string): boolean {
    if (tool !== 'addDimension') return false;
    if (!this.firstPoint && this.resolveFaceDimensionInput()) {
      this.facePattern = nextFaceDimensionPattern(this.facePattern);
      this.updateDimensionFacePreview();
      return true;
    }
    this.rotationStep = (this.rotationStep + 1) % 4;
    if (this.firstPoint) this.updateDimensionPlacementPreview();
    return true;
  }

  key(tool: string, event: KeyboardEvent): boolean {
    if (tool === 'addOrdinateDimension' && event.key === 'Enter') {
      this.finishOrdinateChain();
      return true;
    }
    return false;
  }

  // ---- points ---------------------------------------------------------------

  /** The hover target's vertex, or its face or edge point; null without one. */
  getHoverPlacementPoint(): Vector3 | null {
    const target = this.host.getHoverPlacementTarget();
    if (!target) return null;
    return (target.kind === 'vertex' ? target.position : target.point).clone();
  }

  /** The second point: the hover point, else (from above the floor) the floor below the first point. */
  private secondPoint(): Vector3 | null {
    const first = this.firstPoint;
    if (!first) return null;
    const hover = this.getHoverPlacementPoint();
    if (hover && hover.distanceTo(first) >= SAME_POINT_DISTANCE) return hover;
    if (first.y > ABOVE_FLOOR) return new Vector3(first.x, 0, first.z);
    return null;
  }

  /** Turns an orientation by the quarter steps about its own z. */
  applyDimensionRotationStep(quaternion: Quat): Quat {
    if (this.rotationStep === 0) return quaternion;
    const q = new Quaternion(quaternion.x, quaternion.y, quaternion.z, quaternion.w);
    q.multiply(new Quaternion().setFromAxisAngle(new Vector3(0, 0, 1), (this.rotationStep * Math.PI) / 2)).normalize();
    return { x: q.x, y: q.y, z: q.z, w: q.w };
  }

  // ---- two points -----------------------------------------------------------

  handleDimensionPlacementClick(): void {
    if (!this.firstPoint) {
      if (this.tryConfirmFaceDimensionAtClick()) return;
      const p = this.getHoverPlacementPoint();
      if (!p) return;
      this.firstPoint = p;
      this.clearDimensionFacePreview();
      this.showPreview(p, p.clone().add(new Vector3(START_PREVIEW_LENGTH, 0, 0)));
      return;
    }
    const first = this.firstPoint;
    const second = this.secondPoint();
    if (!second || second.distanceTo(first) < SAME_POINT_DISTANCE) return;
    const quaternion = this.rotationStep !== 0 ? this.applyDimensionRotationStep(dimensionQuaternionFromPoints(first, second)) : undefined;
    this.clearDimensionPlacement();
    const id = objectStore.getState().addDimensionByPoints(toVec(first), toVec(second), quaternion ? { quaternion } : {});
    this.finishWith([id]);
  }

  updateDimensionPlacementPreview(): void {
    const first = this.firstPoint;
    if (!first) return;
    const second = this.secondPoint();
    if (!second) return;
    this.showPreview(first, second);
  }

  private showPreview(a: Vector3, b: Vector3): void {
    const quaternion = this.applyDimensionRotationStep(dimensionQuaternionFromPoints(a, b));
    const plain = { ...createDimensionPlain(toVec(a), toVec(b)), quaternion };
    const model = DimensionModel.fromPlain(plain);
    let mesh = this.previewMesh;
    if (!mesh) {
      mesh = model.createMesh();
      this.previewMesh = mesh;
      this.host.scene.add(mesh);
    } else {
      model.rebuildMeshInPlace(mesh, plain.size, plain.position);
    }
    mesh.quaternion.set(quaternion.x, quaternion.y, quaternion.z, quaternion.w);
    mesh.traverse((o) => {
      o.raycast = () => {};
    });
    const text = findDimensionTextChild(mesh);
    if (text) text.visible = false;
    this.previewModel = model;
    const label = (this.previewLabel ??= createDimensionDragLabel());
    if (!label.parent) this.host.scene.add(label);
    mesh.updateMatrixWorld(true);
    label.position.copy(model.getTextAnchorLocal()).applyMatrix4(mesh.matrixWorld);
    setDragLabelText(label, formatDimensionLabel(model));
  }

  clearDimensionPlacement(): void {
    this.firstPoint = null;
    this.rotationStep = 0;
    this.facePattern = 'default';
    removeDragLabel(this.previewLabel);
    this.previewLabel = null;
    if (this.previewMesh) {
      this.previewMesh.removeFromParent();
      disposeObject(this.previewMesh);
    }
    this.previewMesh = null;
    this.previewModel = null;
    this.clearDimensionFacePreview();
  }

  // ---- face dimensions ------------------------------------------------------

  resolveFaceDimensionInput(): FaceDimensionInput | null {
    const target = this.host.getHoverPlacementTarget();
    if (!target || target.kind !== 'face') return null;
    const model = this.host.modelOf(target.objectId);
    if (!model || !FACE_TYPES.has(model.type)) return null;
    const face = boxFaceOfMaterialIndex(target.materialIndex);
    if (!face) return null;
    const mesh = this.host.getMesh(target.objectId);
    let position = model.position;
    let quaternion = model.quaternion;
    if (mesh) {
      mesh.updateWorldMatrix(true, false);
      const p = mesh.getWorldPosition(new Vector3());
      const q = mesh.getWorldQuaternion(new Quaternion());
      position = toVec(p);
      quaternion = { x: q.x, y: q.y, z: q.z, w: q.w };
    }
    return { objectId: target.objectId, face, part: { size: model.size, position, quaternion } };
  }

  tryConfirmFaceDimensionAtClick(): boolean {
    const input = this.resolveFaceDimensionInput();
    if (!input) return false;
    const placements = faceDimensionPlacements(input.face, this.facePattern, input.part);
    this.clearDimensionPlacement();
    const store = objectStore.getState();
    const ids = placements.map((p) => store.addDimensionByPoints(p.start, p.end, { quaternion: p.quaternion }));
    this.finishWith(ids);
    return true;
  }

  updateDimensionFacePreview(): void {
    if (this.firstPoint) {
      this.clearDimensionFacePreview();
      return;
    }
    const input = this.resolveFaceDimensionInput();
    if (!input) {
      this.clearDimensionFacePreview();
      return;
    }
    const key = this.facePreviewKey;
    if (key && key.objectId === input.objectId && key.faceAxis === input.face && key.pattern === this.facePattern) return;
    this.clearDimensionFacePreview();
    for (const p of faceDimensionPlacements(input.face, this.facePattern, input.part)) {
      const plain = { ...createDimensionPlain(p.start, p.end), quaternion: p.quaternion };
      const mesh = DimensionModel.fromPlain(plain).createMesh();
      mesh.traverse((o) => {
        o.raycast = () => {};
        o.frustumCulled = false;
        o.renderOrder = FACE_PREVIEW_RENDER_ORDER;
        const material = (o as { material?: Material | Material[] }).material;
        for (const m of Array.isArray(material) ? material : material ? [material] : []) {
          m.transparent = true;
          m.opacity = FACE_PREVIEW_OPACITY;
          m.depthTest = false;
        }
      });
      this.host.scene.add(mesh);
      this.facePreviewMeshes.push(mesh);
    }
    this.facePreviewKey = { objectId: input.objectId, faceAxis: input.face, pattern: this.facePattern };
  }

  clearDimensionFacePreview(): void {
    for (const mesh of this.facePreviewMeshes) {
      mesh.removeFromParent();
      disposeObject(mesh);
    }
    this.facePreviewMeshes = [];
    this.facePreviewKey = null;
  }

  // ---- ordinate chains ------------------------------------------------------

  handleOrdinateDimensionClick(): void {
    const point = this.getHoverPlacementPoint();
    if (!point) {
      this.finishOrdinateChain();
      return;
    }
    const origin = this.pendingOrigin;
    if (!origin) {
      this.pendingOrigin = point;
      this.originObjectId = this.host.getHoverPlacementTarget()?.objectId ?? null;
      this.showOrdinateOriginPreview(point);
      return;
    }
    if (!this.chain) {
      if (point.distanceTo(origin) < SAME_POINT_DISTANCE) return;
      const axis = chooseOrdinateAxis(origin, point, this.originAxes());
      if (!axis) return;
      this.chain = {
        groupId: newObjectId(),
        origin,
        axis,
        offsetDir: ordinateOffsetDirection(origin, point, axis),
        offsetDistance: ORDINATE_OFFSET_DISTANCE,
        dimensionIds: [],
        lastDistance: null,
        lastTextLevel: 0,
      };
    }
    this.addOrdinateDimensionAt(point);
  }

  /** The origin object's three axes in world space, or null for the world's. */
  private originAxes(): Vector3[] | null {
    const id = this.originObjectId;
    const mesh = id ? this.host.getMesh(id) : null;
    if (!mesh) return null;
    mesh.updateWorldMatrix(true, false);
    const q = mesh.getWorldQuaternion(new Quaternion());
    return [new Vector3(1, 0, 0), new Vector3(0, 1, 0), new Vector3(0, 0, 1)].map((a) => a.applyQuaternion(q));
  }

  /** Adds one dimension of the chain for the point; its id, or null when it measures nothing. */
  addOrdinateDimensionAt(point: Vector3): string | null {
    const chain = this.chain;
    if (!chain) return null;
    const t = ordinateDistance(chain.origin, point, chain.axis);
    if (Math.abs(t) < SAME_POINT_DISTANCE) return null;
    const end = chain.origin.clone().addScaledVector(chain.axis, t);
    const level = nextOrdinateTextLevel(chain.lastDistance === null ? null : { distance: chain.lastDistance, level: chain.lastTextLevel }, t);
    const id = objectStore.getState().addDimensionByPoints(toVec(chain.origin), toVec(end), {
      quaternion: this.computeOrdinateQuaternion(chain.origin, end, chain.offsetDir),
      ordinateGroupId: chain.groupId,
      // the chain's first dimension carries the origin mark and its "0"
      ordinateIsOrigin: chain.dimensionIds.length === 0,
      ordinateTextLevel: level,
      auxWidth: 2 * chain.offsetDistance,
    });
    chain.dimensionIds.push(id);
    chain.lastDistance = t;
    chain.lastTextLevel = level;
    return id;
  }

  computeOrdinateQuaternion(start: Vector3, end: Vector3, offsetDir: Vector3): Quat {
    return computeOrdinateQuaternion(toVec(start), toVec(end), offsetDir);
  }

  showOrdinateOriginPreview(point: Vector3): void {
    let dot = this.originDot;
    if (!dot) {
      const geometry = new BufferGeometry();
      geometry.setAttribute('position', new Float32BufferAttribute([0, 0, 0], 3));
      const material = new PointsMaterial({
        size: ORIGIN_DOT_PX,
        sizeAttenuation: false,
        map: snapDotTexture(),
        color: ORIGIN_DOT_COLOR,
        transparent: true,
        depthTest: false,
        depthWrite: false,
      });
      dot = new Points(geometry, material);
      dot.renderOrder = 2;
      dot.raycast = () => {};
      dot.userData.isOrdinateOriginDot = true;
      this.originDot = dot;
      this.host.scene.add(dot);
    }
    dot.position.copy(point);
  }

  clearOrdinateOriginPreview(): void {
    const dot = this.originDot;
    if (!dot) return;
    dot.removeFromParent();
    dot.geometry.dispose();
    // the dot texture is shared and stays
    (dot.material as PointsMaterial).dispose();
    this.originDot = null;
  }

  clearOrdinatePlacement(): void {
    this.pendingOrigin = null;
    this.originObjectId = null;
    this.chain = null;
    this.clearOrdinateOriginPreview();
  }

  private finishOrdinateChain(): void {
    this.clearOrdinatePlacement();
    this.toMoveTool();
  }

  // ---- after placing -----------------------------------------------------

  private toMoveTool(): void {
    editorStore.getState().setToolMode('move');
    this.host.updateTransformMode();
  }

  private finishWith(ids: string[]): void {
    this.toMoveTool();
    editorStore.getState().selectObjects(ids);
    this.host.selection.updateHighlights();
  }
}
