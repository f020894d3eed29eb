// The engine's half of the gizmos: where they are attached, how their reports
// change the selected meshes during a drag, and how a drag becomes one undo step.
import { Quaternion, Vector3, type Camera, type Object3D } from 'three';
import { t } from '../foundation/i18n';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore } from '../model/objectStore';
import type { ModelBase } from '../model/modelBase';
import type { ObjectEdit } from '../model/objectStore';
import { isSnapActive } from '../tools/snapRules';
import { applyResizeDelta, findMultiResizeTargets, type MultiResizeTarget } from '../tools/snapResize';
import type { ResizeSnapResult } from '../tools/snapPoints';
import { minSizeForRoundEdgeCuts } from '../geometry/endCuts';
import type { GizmoAxis, LocateContext, ManiLocate, ManipulatorCallbacks, ManipulatorPort, ResizeDirection, ToolGizmoMode } from './manipulatorPort';
import { rotationQueueUndoHandlers } from './wheelEdits';

/** Parts shorter than this keep the gizmo at their centre. */
export const MANI_LOCATE_MIN_LENGTH = 0.3;
const DEFAULT_SIZE = new Vector3(0.1, 0.1, 0.1);
const NO_ANCHOR_TYPES = new Set(['protractor', 'picture', 'textBoard']);
/** Objects that do not grow along with a resized primary. */
const NO_MULTI_RESIZE_TYPES = new Set(['merged', 'polygon', 'comment']);
const ROUND_TYPES = new Set(['cylinder', 'roundBoard']);

export interface DragStartState {
  position: Vector3;
  quaternion: Quaternion;
  size: Vector3;
}

/** The mesh's object size (a 0.1 m cube when it has none). */
export function meshObjectSize(mesh: Object3D): Vector3 {
  const s = mesh.userData.objectSize as { x: number; y: number; z: number } | undefined;
  return s ? new Vector3(s.x, s.y, s.z) : DEFAULT_SIZE.clone();
}

/** Offsets the selected meshes to a snap point; returns whether it snapped (snap dots are its own). */
export type MoveSnapper = (ids: readonly string[], cameraDistance: number) => boolean;

/** Told when a length handle (z) of the scale tool starts, moves and ends a drag; ids are the selection. */
export interface LengthResizeObserver {
  begin(ids: readonly string[]): void;
  update(ids: readonly string[]): void;
  end(ids: readonly string[]): void;
}

/** Snaps a resized face to the parts around it and shows the dots; null when it does not snap. */
export type ResizeSnapper = (
  mesh: Object3D,
  face: ResizeDirection,
  symmetric: boolean,
  excludedIds: readonly string[],
  cameraDistance: number,
) => ResizeSnapResult | null;

export interface DragEditHost {
  readonly manipulator: ManipulatorPort | null;
  getMesh(id: string): Object3D | null;
  modelOf(id: string): ModelBase | null;
  computeSelectionCenter(ids: readonly string[]): Vector3;
  getActiveCamera(): Camera;
  readonly controls: { enabled: boolean } | null;
  /** A wheel series holds the open undo snapshot: the quarter-turn queue must not cut it. */
  readonly wheelSeriesPending: boolean;
}

/** Open and expanded paint tab: the gizmos step aside for the brush. */
export function isPaintPanelOpen(): boolean {
  const s = leftPanelStore.getState();
  return s.activeTab === 'paint' && s.mode === 'expanded';
}

/** Axis labels to directions in the gizmo's space: "x" acts along local z, "z" along x. */
export function gizmoAxisVector(axis: GizmoAxis, target: Vector3): Vector3 {
  if (axis === 'x') return target.set(0, 0, 1);
  if (axis === 'y') return target.set(0, 1, 0);
  return target.set(1, 0, 0);
}

/** The gizmo's tool mode for the editor's tool (other tools show no handles). */
export function gizmoModeFor(tool: string): ToolGizmoMode | null {
  return tool === 'move' || tool === 'rotate' || tool === 'scale' || tool === 'edge' ? tool : null;
}

export class DragEdits {
  private hiddenByCaller = false;
  private hiddenByAnimation = false;
  private readonly startStates = new Map<string, DragStartState>();
  private readonly startCentre = new Vector3();
  private readonly rotationCentre = new Vector3();
  /** The parts a running rotation animation turns: those selected at its start, whatever the selection does meanwhile. */
  private animatedIds: readonly string[] | null = null;
  private readonly beforeSnap = new Map<string, Vector3>();
  private dragging = false;
  private shiftHeld = false;
  private wheelAdjusting = false;
  private moveSnapper: MoveSnapper | null = null;
  private clearSnap: (() => void) | null = null;
  private resizeSnapper: ResizeSnapper | null = null;
  private readonly lengthResizeObservers: LengthResizeObserver[] = [];
  /** The selection whose length drag the observers were told of, until it ends. */
  private lengthResizeIds: readonly string[] | null = null;
  private multiResize = new Map<ResizeDirection, MultiResizeTarget[]>();
  /** The last size the resize handle asked for, before any snap (Shift works it out again). */
  private lastResize: { size: Vector3; position: Vector3; face: ResizeDirection } | null = null;
  /** The paint panel hides the gizmos; replaceable for hosts without the left panel. */
  paintPanelOpen: () => boolean = isPaintPanelOpen;
  private readonly scratchQ = new Quaternion();
  private readonly spaceScratch = new Quaternion();
  private readonly scratchV = new Vector3();
  private readonly scratchAxis = new Vector3();

  constructor(private readonly host: DragEditHost) {}

  /** The handlers the gizmos report to. */
  callbacks(): ManipulatorCallbacks {
    const queueUndo = rotationQueueUndoHandlers(() => this.host.wheelSeriesPending, {
      takeSnapshot: () => objectStore.getState().saveSnapshot(),
      writeTransformsToStore: () => this.commitDragTransformToStore(this.animatedIds ?? undefined),
      commitSnapshot: () => objectStore.getState().commitPendingSnapshot(),
    });
    return {
      onPositionChange: (p) => this.handleManipulatorMove(p),
      onAxisRotation: (axis, deg) => this.handleManipulatorRotation(axis, deg),
      onManiLocateChange: (index) => {
        editorStore.getState().setManiLocate(index);
        this.reattachManipulatorToSelection();
      },
      onAxisRotationDeltaStep: (axis, deg) => this.handleManipulatorRotationDeltaStep(axis, deg),
      onRotationAnimQueueStart: () => {
        queueUndo.onStart();
        this.animatedIds = [...this.selectedIds()];
        this.rotationCentre.copy(this.computeManipulatorAnchor() ?? this.rotationCentre);
      },
      onResize: (size, position, direction) => this.handleManipulatorResize(size, position, direction),
      onProtractorAngle: (angle) => this.handleProtractorAngle(angle),
      onRotationAnimQueueEnd: () => {
        queueUndo.onEnd();
        this.animatedIds = null;
        this.reattachManipulatorToSelection();
      },
    };
  }

  /** `clear` takes away what the snapper showed (its dots) when a drag stops snapping or ends. */
  setMoveSnapper(snapper: MoveSnapper | null, clear: (() => void) | null = null): void {
    this.moveSnapper = snapper;
    this.clearSnap = clear;
  }

  /** Adds an observer of length drags; returns its removal. */
  addLengthResizeObserver(observer: LengthResizeObserver): () => void {
    if (!this.lengthResizeObservers.includes(observer)) this.lengthResizeObservers.push(observer);
    return () => {
      const at = this.lengthResizeObservers.indexOf(observer);
      if (at >= 0) this.lengthResizeObservers.splice(at, 1);
    };
  }

  setResizeSnapper(snapper: ResizeSnapper | null): void {
    this.resizeSnapper = snapper;
  }

  /** The label beside a protractor while its angle is dragged (plugged in by the annotations). */
  angleDragOverlay: { update(id: string, angle: number): void; end(): void } | null = null;

  get isDragActive(): boolean {
    return this.dragging;
  }

  private selectedIds(): readonly string[] {
    return editorStore.getState().selectedObjectIds;
  }

  private primaryId(): string | null {
    const s = editorStore.getState();
    return s.primarySelectionId ?? s.selectedObjectIds[0] ?? null;
  }

  private tool(): string {
    return editorStore.getState().toolMode;
  }

  // ---- attaching ---------------------------------------------------------

  computeManiLocateOffset(mesh: Object3D | null): Vector3 | null {
    const locate = editorStore.getState().maniLocate;
    if (locate === 1 || !mesh) return null;
    const size = meshObjectSize(mesh);
    if (size.z < MANI_LOCATE_MIN_LENGTH) return null;
    const half = (locate === 2 ? 1 : -1) * (size.z / 2);
    return new Vector3(0, 0, half).applyQuaternion(mesh.quaternion);
  }

  computeManipulatorAnchor(): Vector3 | null {
    const ids = this.selectedIds();
    const primary = this.primaryId();
    if (!primary) return null;
    const mesh = this.host.getMesh(primary);
    if (!mesh) return null;
    const tool = this.tool();
    const moveOrRotate = tool === 'move' || tool === 'rotate';
    if (ids.length === 1 && (moveOrRotate || tool === 'scale')) {
      const model = this.host.modelOf(primary);
      const own = model?.getManipulatorAnchor({ toolMode: tool, activeCommentHandle: null }) ?? null;
      if (own && model) {
        const stored = model.position;
        return own.clone().add(this.scratchV.set(mesh.position.x - stored.x, mesh.position.y - stored.y, mesh.position.z - stored.z));
      }
    }
    if (tool === 'scale') return mesh.position.clone();
    const local = editorStore.getState().coordSpace === 'local';
    const anchor = local && ids.length > 1 && moveOrRotate ? mesh.position.clone() : this.host.computeSelectionCenter(ids);
    if (moveOrRotate && ids.length === 1) {
      const offset = this.computeManiLocateOffset(mesh);
      if (offset) anchor.add(offset);
    }
    return anchor;
  }

  computeSpaceQuaternion(target = new Quaternion()): Quaternion {
    if (editorStore.getState().coordSpace !== 'local') return target.identity();
    const ids = this.selectedIds();
    const id = this.primaryId() ?? ids[ids.length - 1] ?? null;
    const mesh = id ? this.host.getMesh(id) : null;
    return mesh ? target.copy(mesh.quaternion) : target.identity();
  }

  computeRefPositionContext(): LocateContext | null {
    const tool = this.tool();
    const ids = this.selectedIds();
    if ((tool !== 'move' && tool !== 'rotate') || ids.length !== 1) return null;
    const mesh = this.host.getMesh(ids[0]);
    const model = this.host.modelOf(ids[0]);
    if (!mesh || !model || NO_ANCHOR_TYPES.has(model.type)) return null;
    if (model.getManipulatorAnchor({ toolMode: tool, activeCommentHandle: null })) return null;
    const size = meshObjectSize(mesh);
    if (!(size.z > 0)) return null;
    return { meshCenter: mesh.position.clone(), maniLocate: editorStore.getState().maniLocate as ManiLocate };
  }

  reattachManipulatorToSelection(): void {
    const port = this.host.manipulator;
    if (!port) return;
    if (this.dragging) return;
    const mode = gizmoModeFor(this.tool());
    const primary = this.primaryId();
    const mesh = primary ? this.host.getMesh(primary) : null;
    if (this.hiddenByCaller || this.hiddenByAnimation || this.paintPanelOpen() || !mesh || !mode) {
      port.detach();
      return;
    }
    port.setMode(mode);
    if (mode === 'scale') {
      const config = this.host.modelOf(primary!)?.getResizeHandleConfig();
      if (config) port.setResizeHandleConfig?.(config);
    }
    const anchor = this.computeManipulatorAnchor();
    if (!anchor) {
      port.detach();
      return;
    }
    const size = meshObjectSize(mesh);
    port.attach(anchor, mesh.quaternion, size, this.computeSpaceQuaternion(), this.computeRefPositionContext());
    const model = mode === 'scale' ? this.host.modelOf(primary!) : null;
    if (model?.type === 'protractor') {
      port.showProtractorHandle?.(mesh.position, mesh.quaternion, size.x / 2, (model as ModelBase & { angle: number }).angle);
    }
  }

  setManipulatorVisible(visible: boolean): void {
    if (this.hiddenByCaller === !visible) return;
    this.hiddenByCaller = !visible;
    this.reattachManipulatorToSelection();
  }

  setHiddenByAnimation(hidden: boolean): void {
    if (this.hiddenByAnimation === hidden) return;
    this.hiddenByAnimation = hidden;
    this.reattachManipulatorToSelection();
  }

  updateTransformMode(): void {
    const mode = gizmoModeFor(this.tool());
    if (mode) this.host.manipulator?.setMode(mode);
    if (this.selectedIds().length > 0) this.reattachManipulatorToSelection();
    else this.host.manipulator?.detach();
  }

  // ---- a drag ------------------------------------------------------------

  /** The gizmo took a press and started a drag. */
  beginDrag(): void {
    if (this.host.controls) this.host.controls.enabled = false;
    objectStore.getState().saveSnapshot();
    this.captureDragStartStates();
    this.dragging = true;
  }

  captureDragStartStates(): void {
    this.startStates.clear();
    this.beforeSnap.clear();
    for (const id of this.selectedIds()) {
      const mesh = this.host.getMesh(id);
      if (!mesh) continue;
      const size = meshObjectSize(mesh);
      this.startStates.set(id, { position: mesh.position.clone(), quaternion: mesh.quaternion.clone(), size });
    }
    const ids = this.selectedIds();
    const tool = this.tool();
    const primary = this.primaryId();
    const primaryMesh = primary ? this.host.getMesh(primary) : null;
    this.multiResize.clear();
    if (tool === 'scale') this.multiResize = this.findMultiResize((id) => this.startStates.get(id)?.quaternion ?? null);
    if ((tool === 'move' || tool === 'rotate') && ids.length === 1) {
      this.startCentre.copy(this.computeManipulatorAnchor() ?? this.host.computeSelectionCenter(ids));
    } else if (editorStore.getState().coordSpace === 'local' && ids.length > 1 && (tool === 'move' || tool === 'rotate') && primaryMesh) {
      this.startCentre.copy(primaryMesh.position);
    } else {
      this.startCentre.copy(this.host.computeSelectionCenter(ids));
    }
  }

  /** The other selected objects a resize of the primary's face grows, as the meshes stand now. */
  multiResizeTargetsOf(face: ResizeDirection): MultiResizeTarget[] {
    return this.findMultiResize((id) => this.host.getMesh(id)?.quaternion ?? null).get(face) ?? [];
  }

  /** Merged, mesh and comment objects never grow with another's face. */
  private findMultiResize(quaternionOf: (id: string) => Quaternion | null): Map<ResizeDirection, MultiResizeTarget[]> {
    const ids = this.selectedIds();
    const primary = this.primaryId();
    const primaryMesh = primary ? this.host.getMesh(primary) : null;
    if (ids.length < 2 || !primary || !primaryMesh) return new Map();
    const others = ids.flatMap((id) => {
      const quaternion = id === primary ? null : quaternionOf(id);
      if (!quaternion) return [];
      const model = this.host.modelOf(id);
      return [
        {
          id,
          quaternion,
          excluded: !model || NO_MULTI_RESIZE_TYPES.has(model.type),
          symmetricAxes: model?.getResizeHandleConfig().symmetricAxes ?? { x: false, z: false },
        },
      ];
    });
    return findMultiResizeTargets(primaryMesh.quaternion, others);
  }

  /** A wheel step is over: the next one starts from where the selection is then. */
  clearDragStartStates(): void {
    this.startStates.clear();
    this.beforeSnap.clear();
  }

  /** The centre the gizmo drags from (the engine hands it back on every drag event). */
  get dragCentre(): Vector3 {
    return this.startCentre;
  }

  handleManipulatorMove(point: Vector3): void {
    const primary = this.primaryId();
    if (!primary) return;
    if (this.startStates.size === 0) {
      const mesh = this.host.getMesh(primary);
      if (!mesh) return;
      mesh.position.copy(point);
      this.applyMoveSnap();
      return;
    }
    const delta = this.scratchV.copy(point).sub(this.startCentre);
    for (const [id, start] of this.startStates) {
      const mesh = this.host.getMesh(id);
      if (mesh) mesh.position.copy(start.position).add(delta);
    }
    this.beforeSnap.clear();
    this.applyMoveSnap();
    this.updateStoreLive();
    const start = this.startStates.get(primary);
    const mesh = this.host.getMesh(primary);
    if (start && mesh) this.host.manipulator?.updateBalloonValue(dominantComponent(this.scratchV.copy(mesh.position).sub(start.position)));
    if (this.startStates.size === 1) this.host.manipulator?.refreshRefPosition(this.computeRefPositionContext());
  }

  isSnapActive(): boolean {
    return isSnapActive(settingsStore.getState(), { shift: this.shiftHeld, ctrlOrMeta: false }, this.wheelAdjusting);
  }

  /** Wheel steps apply without snapping. */
  setWheelAdjusting(on: boolean): void {
    this.wheelAdjusting = on;
  }

  applyMoveSnap(): void {
    if (!this.isSnapActive() || !this.moveSnapper) {
      this.clearSnap?.();
      return;
    }
    const ids = [...this.startStates.keys()];
    for (const id of ids) {
      const mesh = this.host.getMesh(id);
      if (mesh) this.beforeSnap.set(id, mesh.position.clone());
    }
    const camera = this.host.getActiveCamera();
    const distance = (camera as { isOrthographicCamera?: boolean }).isOrthographicCamera ? 1 : camera.position.distanceTo(this.startCentre);
    this.moveSnapper(ids, distance);
  }

  /** Shift pressed or released during a drag: the snap is worked out again from the unsnapped state. */
  updateShiftSnapCancelDuringDrag(held: boolean): void {
    if (held === this.shiftHeld) return;
    this.shiftHeld = held;
    if (!this.dragging) return;
    if (this.tool() === 'scale') {
      const last = this.lastResize;
      if (last) this.handleManipulatorResize(last.size, last.position, last.face, true);
      return;
    }
    for (const [id, p] of this.beforeSnap) this.host.getMesh(id)?.position.copy(p);
    this.beforeSnap.clear();
    this.applyMoveSnap();
    this.updateStoreLive();
  }

  get isShiftSnapInverted(): boolean {
    return this.shiftHeld;
  }

  handleManipulatorRotation(axis: GizmoAxis, totalDeg: number): void {
    const port = this.host.manipulator;
    const space = port ? this.computeSpaceQuaternion() : new Quaternion();
    this.rotateStartStates(axis, totalDeg, space, this.startCentre);
    this.updateStoreLive();
    if (port) {
      port.updateBalloonValue(totalDeg);
      port.setBalloonSubLabel(
        port.isRotationSnappedTo45() ? t('manipulator.rotationSnap') : `${t('manipulator.rotationStep')} ${port.rotationPrecision()}°`,
      );
    }
  }

  private rotateStartStates(axis: GizmoAxis, deg: number, space: Quaternion, centre: Vector3): void {
    const dir = gizmoAxisVector(axis, this.scratchAxis).applyQuaternion(space);
    const r = this.scratchQ.setFromAxisAngle(dir, (deg * Math.PI) / 180);
    for (const [id, start] of this.startStates) {
      const mesh = this.host.getMesh(id);
      if (!mesh) continue;
      mesh.position.copy(start.position).sub(centre).applyQuaternion(r).add(centre);
      mesh.quaternion.copy(r).multiply(start.quaternion);
    }
  }

  /** One frame of a quarter turn: the selection turns by that step about the centre taken at the start. */
  handleManipulatorRotationDeltaStep(axis: GizmoAxis, deg: number): void {
    const dir = gizmoAxisVector(axis, this.scratchAxis).applyQuaternion(this.computeSpaceQuaternion(this.spaceScratch));
    const r = this.scratchQ.setFromAxisAngle(dir, (deg * Math.PI) / 180);
    const centre = this.rotationCentre;
    for (const id of this.animatedIds ?? this.selectedIds()) {
      const mesh = this.host.getMesh(id);
      if (!mesh) continue;
      mesh.position.sub(centre).applyQuaternion(r).add(centre);
      mesh.quaternion.premultiply(r);
    }
    const primary = this.host.getMesh(this.primaryId() ?? '');
    if (primary) this.host.manipulator?.attach(this.rotationCentre, primary.quaternion, DEFAULT_SIZE, this.spaceScratch, null);
  }

  /** Live store updates during the drag (no undo step). */
  private updateStoreLive(): void {
    const store = objectStore.getState();
    for (const id of this.startStates.keys()) {
      const mesh = this.host.getMesh(id);
      if (!mesh) continue;
      store.updateObject(id, { position: vec(mesh.position), quaternion: quat(mesh.quaternion) });
    }
  }

  commitDragTransformToStore(ids: readonly string[] = this.selectedIds()): void {
    const store = objectStore.getState();
    for (const id of ids) {
      const mesh = this.host.getMesh(id);
      if (!mesh) continue;
      store.updateObject(id, { position: vec(mesh.position), quaternion: quat(mesh.quaternion) });
    }
  }

  /** Pointer release after a drag, in order: gizmo, orbit, store, snapshot, re-attach. */
  finishDrag(): void {
    this.host.manipulator?.onMouseUp();
    if (this.host.controls) this.host.controls.enabled = true;
    const tool = this.tool();
    if (tool === 'move' || tool === 'rotate') this.commitDragTransformToStore();
    this.beforeSnap.clear();
    this.lastResize = null;
    this.clearSnap?.();
    this.shiftHeld = false;
    this.host.manipulator?.hideBalloon();
    this.angleDragOverlay?.end();
    objectStore.getState().commitPendingSnapshot();
    const lengthIds = this.lengthResizeIds;
    this.lengthResizeIds = null;
    if (lengthIds) for (const o of this.lengthResizeObservers) o.end(lengthIds);
    this.startStates.clear();
    this.dragging = false;
    this.reattachManipulatorToSelection();
  }

  /**
   * A resize handle moved: the primary takes the size (kept to a fixed picture
   * ratio and to what its rim cuts allow), may snap to a part near the face, and
   * the other selected parts facing the same way grow by as much.
   */
  handleManipulatorResize(requestedSize: Vector3, requestedPosition: Vector3, face: ResizeDirection, again = false): void {
    const primary = this.primaryId();
    const model = primary ? this.host.modelOf(primary) : null;
    const start = primary ? this.startStates.get(primary) : undefined;
    if (!primary || !model || !start) return;
    this.lastResize = { size: requestedSize.clone(), position: requestedPosition.clone(), face };
    const axis = face === 'xPlus' || face === 'xMinus' ? 'x' : 'z';
    const side = face === 'xPlus' || face === 'zPlus' ? 1 : -1;
    const config = model.getResizeHandleConfig();
    const size = requestedSize.clone();
    const position = requestedPosition.clone();
    let corrected = false;
    const picture = model as ModelBase & { aspectRatioFixed?: boolean; aspectRatio?: number };
    if (model.type === 'picture' && picture.aspectRatioFixed && (picture.aspectRatio ?? 0) > 0) {
      const ratio = picture.aspectRatio!;
      if (axis === 'x') size.z = size.x / ratio;
      else size.x = size.z * ratio;
      // the other axis keeps its start place in the picture's own frame
      const local = position.clone().sub(start.position).applyQuaternion(this.scratchQ.copy(start.quaternion).invert());
      local[axis === 'x' ? 'z' : 'x'] = 0;
      position.copy(start.position).add(local.applyQuaternion(start.quaternion));
      corrected = true;
    }
    if (ROUND_TYPES.has(model.type)) {
      const min = minSizeForRoundEdgeCuts((model as ModelBase & { roundEdgeCuts?: Parameters<typeof minSizeForRoundEdgeCuts>[0] }).roundEdgeCuts);
      if (size[axis] < min[axis]) {
        const change = min[axis] - size[axis];
        size[axis] = min[axis];
        if (!config.symmetricAxes[axis]) position.add(this.localAxis(axis, start.quaternion).multiplyScalar((change / 2) * side));
        corrected = true;
      }
    }
    const store = objectStore.getState();
    store.updateObject(primary, { size: vec(size), position: vec(position) });
    const mesh = this.host.getMesh(primary);
    if (mesh && this.isSnapActive() && this.resizeSnapper) {
      const camera = this.host.getActiveCamera();
      const distance = (camera as { isOrthographicCamera?: boolean }).isOrthographicCamera ? 1 : camera.position.distanceTo(mesh.position);
      const snap = this.resizeSnapper(mesh, face, config.symmetricAxes[axis], this.selectedIds(), distance);
      if (snap) {
        size.copy(snap.newSize);
        position.copy(snap.newPosition);
        store.updateObject(primary, { size: vec(size), position: vec(position) });
        corrected = true;
      }
    } else {
      this.clearSnap?.();
    }
    if (corrected || again) this.host.manipulator?.overrideResizeState?.(size, position);
    const delta = size[axis] - start.size[axis];
    for (const target of this.multiResize.get(face) ?? []) {
      const from = this.startStates.get(target.id);
      if (!from) continue;
      const max = this.host.modelOf(target.id)?.getResizeHandleConfig().maxSize?.[target.axis];
      const next = applyResizeDelta(target, from.size, from.position, from.quaternion, delta, max);
      store.updateObject(target.id, { size: vec(next.size), position: vec(next.position) });
    }
    this.host.manipulator?.updateBalloonValue(size[axis]);
    if (axis === 'z' && this.lengthResizeObservers.length > 0) {
      if (!this.lengthResizeIds) {
        this.lengthResizeIds = [...this.selectedIds()];
        for (const o of this.lengthResizeObservers) o.begin(this.lengthResizeIds);
      }
      for (const o of this.lengthResizeObservers) o.update(this.lengthResizeIds);
    }
  }

  /** The protractor's angle handle moved: the new angle, live (the drag's end commits it). */
  handleProtractorAngle(angle: number): void {
    const primary = this.primaryId();
    if (!primary || this.host.modelOf(primary)?.type !== 'protractor') return;
    objectStore.getState().updateObject(primary, { angle });
    this.angleDragOverlay?.update(primary, angle);
    this.host.manipulator?.updateBalloonValue(angle);
  }

  private localAxis(axis: 'x' | 'z', rotation: Quaternion): Vector3 {
    return (axis === 'x' ? new Vector3(1, 0, 0) : new Vector3(0, 0, 1)).applyQuaternion(rotation);
  }

  /** Every selected object upright again, as one undo step. */
  resetRotationOfSelection(): void {
    const ids = this.selectedIds();
    if (ids.length === 0) return;
    const edits: ObjectEdit[] = [];
    for (const id of ids) {
      const mesh = this.host.getMesh(id);
      mesh?.quaternion.identity();
      edits.push({ id, patch: { quaternion: { x: 0, y: 0, z: 0, w: 1 } } });
    }
    objectStore.getState().commitObjectEdits(edits);
    this.reattachManipulatorToSelection();
  }
}

/** The component of largest magnitude (x, then y, then z on ties). */
export function dominantComponent(v: Vector3): number {
  const ax = Math.abs(v.x);
  const ay = Math.abs(v.y);
  const az = Math.abs(v.z);
  if (ax >= ay && ax >= az) return v.x;
  return ay >= az ? v.y : v.z;
}

function vec(v: Vector3) {
  return { x: v.x, y: v.y, z: v.z };
}

function quat(q: Quaternion) {
  return { x: q.x, y: q.y, z: q.z, w: q.w };
}
