// The one gizmo manager of the engine: shows the handles of the current tool on
// the selection, keeps them a constant size on screen, routes pointer, wheel and
// typed input to them, and reports edits through the engine's callbacks.
import { Quaternion, Raycaster, Vector2, Vector3, type Camera, type Object3D } from 'three';
import { playSfx } from '../foundation/sfx';
import { lengthInputStep } from '../foundation/units';
import type { ResizeHandleConfig } from '../model/modelBase';
import type {
  BalloonAnchor,
  BalloonAnchorKind,
  BalloonAnchorQuery,
  BalloonContext,
  BalloonView,
  GizmoAxis,
  GizmoPlane,
  LocateContext,
  ManipulatorCallbacks,
  ManipulatorPort,
  ResizeDirection,
  ScreenPoint,
  ToolGizmoMode,
} from '../viewport/manipulatorPort';
import { AxisArrowHandle, disposeTree } from './gizmoParts';
import { ResizeGizmo, type ArrowHandleLike } from './ResizeGizmo';
import { ProtractorAngleHandle } from './ProtractorAngleHandle';
import { GIZMO_LAYER, SLOT_LABELS, scaleToScreen, slotOf } from './gizmoMath';
import { LOCATE_MIN_LENGTH, ManiLocateCubes } from './maniLocateCubes';
import { MOVE_BALLOON_POINTS, MoveGizmo, PLANE_BALLOON_POINTS, PlaneMoveGizmo } from './moveGizmo';
import { RotationAnimQueue } from './quarterTurnQueue';
import { RotationGizmo } from './RotationGizmo';

/** Frames of one quarter turn of a cube click. */
export const QUARTER_TURN_FRAMES = 8;
/** Degrees of one wheel step over a rotation handle. */
export const WHEEL_ROTATION_DEG = 0.5;

const NO_CALLBACKS: ManipulatorCallbacks = {
  onPositionChange: () => {},
  onAxisRotation: () => {},
  onManiLocateChange: () => {},
  onAxisRotationDeltaStep: () => {},
  onRotationAnimQueueStart: () => {},
  onRotationAnimQueueEnd: () => {},
};

export class Manipulator implements ManipulatorPort {
  readonly move = new MoveGizmo();
  readonly plane = new PlaneMoveGizmo();
  readonly cubes = new ManiLocateCubes();
  readonly rotation = new RotationGizmo();
  readonly resize = new ResizeGizmo(resizeArrow);
  readonly protractor = new ProtractorAngleHandle(resizeArrow);
  readonly groups: readonly Object3D[];
  private mode: ToolGizmoMode = 'move';
  private callbacks: ManipulatorCallbacks = NO_CALLBACKS;
  private balloon: BalloonView | null = null;
  private edgeValueInput: ((char: string) => boolean) | null = null;
  private readonly raycaster = new Raycaster();
  private readonly queue: RotationAnimQueue;
  private attached = false;
  private cubesWanted = false;
  private cubeClickHandled = false;
  private edgeClickHandled = false;

  constructor() {
    this.raycaster.layers.set(GIZMO_LAYER);
    this.groups = [this.move.group, this.plane.group, this.cubes.group, this.rotation.group, this.resize.group, this.protractor.group];
    this.cubes.onChangeRequest = (index) => this.callbacks.onManiLocateChange(index);
    this.queue = new RotationAnimQueue({
      start: (axis) => this.callbacks.onRotationAnimQueueStart(axis),
      step: (axis, deg) => this.callbacks.onAxisRotationDeltaStep(axis, deg),
      end: () => this.callbacks.onRotationAnimQueueEnd(),
    });
  }

  setCallbacks(callbacks: ManipulatorCallbacks): void {
    this.callbacks = callbacks;
  }

  /** The value balloon's drawing (plugged in by its own module). */
  setBalloon(view: BalloonView | null): void {
    this.balloon?.dispose();
    this.balloon = view;
  }

  setMode(mode: ToolGizmoMode): void {
    this.mode = mode;
  }

  get currentMode(): ToolGizmoMode {
    return this.mode;
  }

  // ---- showing ---------------------------------------------------------------

  attach(position: Vector3, rotation: Quaternion, size: Vector3, spaceRotation?: Quaternion, locate?: LocateContext | null): void {
    this.hideAll();
    const space = spaceRotation ?? IDENTITY;
    if (this.mode === 'move') {
      this.move.setSpaceQuaternion(space);
      this.plane.setSpaceQuaternion(space);
      this.move.show(position);
      this.plane.show(position);
    } else if (this.mode === 'rotate') {
      this.rotation.setSpaceQuaternion(space);
      this.rotation.show(position);
    } else if (this.mode === 'scale') {
      this.resize.showWithRotation(position, rotation, size);
    }
    this.cubesWanted = (this.mode === 'move' || this.mode === 'rotate') && !!locate && size.z >= LOCATE_MIN_LENGTH;
    if (this.cubesWanted && locate) this.cubes.show(locate.meshCenter, rotation, size.z, locate.maniLocate);
    this.attached = true;
    for (const g of this.groups) g.updateMatrixWorld(true);
  }

  detach(): void {
    this.hideAll();
    this.attached = false;
  }

  /** The location cubes stay on a part that moves (hidden during the drag, they show again there). */
  refreshRefPosition(locate: LocateContext | null): void {
    if (!this.cubesWanted || !locate) return;
    this.cubes.group.position.copy(locate.meshCenter);
    this.cubes.group.updateMatrixWorld(true);
  }

  private hideAll(): void {
    this.move.hide();
    this.plane.hide();
    this.cubes.hide();
    this.rotation.hide();
    this.resize.hide();
    // a new angle rebuilds the protractor's mesh, which re-selects it: the drag goes on
    if (!this.protractor.isDragging) this.protractor.hide();
  }

  update(camera: Camera): void {
    if (this.move.visible) {
      scaleToScreen(this.move.group, camera, 1);
      this.move.hideFaceOn(camera);
    }
    if (this.plane.visible) scaleToScreen(this.plane.group, camera, 1);
    if (this.rotation.visible) scaleToScreen(this.rotation.group, camera, 1.2);
    if (this.resize.group.visible) this.resize.updateScale(camera);
    this.cubes.updateScale(camera);
    this.queue.tick();
  }

  // ---- pointer ---------------------------------------------------------------

  private aim(ndc: Vector2, camera: Camera): void {
    camera.updateMatrixWorld();
    this.raycaster.setFromCamera(ndc, camera);
    for (const g of this.groups) if (g.visible) g.updateMatrixWorld(true);
  }

  private clearHover(): void {
    this.move.setHovered(null);
    this.plane.setHovered(null);
  }

  onMouseMove(ndc: Vector2, camera: Camera): boolean {
    if (this.isDragging()) return true;
    this.aim(ndc, camera);
    if (this.mode === 'move') {
      if (this.cubes.hitTest(this.raycaster) !== null) {
        this.clearHover();
        return true;
      }
      if (this.plane.hitTest(this.raycaster) !== null) {
        this.move.setHovered(null);
        return true;
      }
      return this.move.hitTest(this.raycaster) !== null;
    }
    if (this.mode === 'rotate') {
      if (this.cubes.hitTest(this.raycaster) !== null) {
        this.rotation.hitTest(NO_RAY);
        return true;
      }
      return this.rotation.hitTest(this.raycaster);
    }
    if (this.mode === 'scale') {
      if (this.protractor.hitTest(this.raycaster)) {
        this.resize.hitTest(NO_RAY);
        return true;
      }
      return this.resize.hitTest(this.raycaster) !== null;
    }
    return false;
  }

  onMouseDown(ndc: Vector2, pixel: Vector2, anchor: Vector3, size: Vector3, camera: Camera, width: number, height: number): boolean {
    if (!this.attached || this.isDragging()) return false;
    this.onMouseMove(ndc, camera);
    if ((this.mode === 'move' || this.mode === 'rotate') && this.cubes.handleClick()) {
      this.cubeClickHandled = true;
      return false;
    }
    if (this.mode === 'move') {
      if (this.plane.startDrag(ndc, anchor)) {
        this.move.hide();
        this.cubes.hide();
        return true;
      }
      if (this.move.startDrag(ndc, anchor)) {
        this.plane.hide();
        this.cubes.hide();
        return true;
      }
      return false;
    }
    if (this.mode === 'rotate') {
      const cube = this.rotation.detectCubeClick();
      if (cube) {
        playSfx('gou');
        this.animateAxisRotation(cube, 90, QUARTER_TURN_FRAMES);
        this.cubeClickHandled = true;
        return false;
      }
      if (this.rotation.startDrag(pixel, anchor, camera, width, height)) {
        this.cubes.hide();
        return true;
      }
    }
    if (this.mode === 'scale') {
      if (this.protractor.isHovered) return this.startProtractorDrag(pixel, camera, width, height);
      return this.resize.startDrag(ndc, size, anchor);
    }
    return false;
  }

  /** The angle is read round the protractor's centre on screen, from its projected local x axis. */
  private startProtractorDrag(pixel: Vector2, camera: Camera, width: number, height: number): boolean {
    const g = this.protractor.group;
    const toScreen = (p: Vector3) => {
      const v = p.project(camera);
      return { x: ((v.x + 1) / 2) * width, y: ((1 - v.y) / 2) * height };
    };
    const centre = toScreen(g.position.clone());
    const axisPoint = toScreen(new Vector3(1, 0, 0).applyQuaternion(g.quaternion).add(g.position));
    // angles run from local x towards local z: clockwise on screen for a viewer on the +y side
    const up = new Vector3(0, 1, 0).applyQuaternion(g.quaternion);
    const flipped = up.dot(camera.getWorldPosition(new Vector3()).sub(g.position)) > 0;
    return this.protractor.startDrag(centre, axisPoint, this.protractor.angle, flipped, { x: pixel.x, y: pixel.y });
  }

  onDrag(ndc: Vector2, pixel: Vector2, camera: Camera, _centre: Vector3, shift: boolean, alt: boolean, ctrlOrMeta: boolean): void {
    if (this.move.activeAxis !== null) {
      const p = this.move.drag(ndc, camera, shift, alt);
      if (p) {
        this.plane.syncPosition(p);
        this.callbacks.onPositionChange(p);
      }
    } else if (this.plane.activePlane !== null) {
      const p = this.plane.drag(ndc, camera, shift, alt);
      if (p) {
        this.move.syncPosition(p);
        this.callbacks.onPositionChange(p);
      }
    } else if (this.rotation.isDragging) {
      camera.updateMatrixWorld();
      this.raycaster.setFromCamera(ndc, camera);
      const r = this.rotation.drag(pixel, this.raycaster, shift, ctrlOrMeta);
      if (r) this.callbacks.onAxisRotation(r.axis, r.totalDeg);
    } else if (this.resize.isDragging) {
      const direction = this.resize.activeDirection;
      const r = this.resize.drag(ndc, camera, shift, alt);
      if (r && direction) this.callbacks.onResize?.(r.size, r.position, direction);
    } else if (this.protractor.isDragging) {
      const r = this.protractor.drag({ x: pixel.x, y: pixel.y }, shift, alt);
      if (r) this.callbacks.onProtractorAngle?.(r.angle);
    }
  }

  onMouseUp(): void {
    const wasMoving = this.move.activeAxis !== null || this.plane.activePlane !== null;
    this.move.endDrag();
    this.plane.endDrag();
    this.rotation.endDrag();
    this.resize.endDrag();
    this.protractor.endDrag();
    if (wasMoving && this.attached && this.mode === 'move') {
      this.move.group.visible = true;
      this.plane.group.visible = true;
    }
    if (this.attached && this.cubesWanted) this.cubes.group.visible = true;
  }

  tryReverseCubeClick(ndc: Vector2, camera: Camera): boolean {
    if (this.mode !== 'rotate' || this.isDragging() || !this.rotation.visible) return false;
    this.aim(ndc, camera);
    this.rotation.hitTest(this.raycaster);
    const cube = this.rotation.detectCubeClick();
    if (!cube) return false;
    this.animateAxisRotation(cube, -90, QUARTER_TURN_FRAMES);
    this.cubeClickHandled = true;
    return true;
  }

  cubeClickHandledPeek(): boolean {
    return this.cubeClickHandled;
  }

  consumeCubeClickHandled(): boolean {
    const was = this.cubeClickHandled;
    this.cubeClickHandled = false;
    return was;
  }

  consumeEdgeClickHandled(): boolean {
    const was = this.edgeClickHandled;
    this.edgeClickHandled = false;
    return was;
  }

  isDragging(): boolean {
    return this.move.activeAxis !== null || this.plane.activePlane !== null || this.rotation.isDragging || this.resize.isDragging || this.protractor.isDragging;
  }

  isAnyHandleHovered(): boolean {
    return (
      this.move.hoveredAxis !== null ||
      this.plane.hoveredPlane !== null ||
      this.cubes.hovered !== null ||
      this.rotation.hoveredFreeAxis !== null ||
      this.rotation.hoveredCubeAxis !== null ||
      this.resize.hoveredDirection !== null ||
      this.protractor.isHovered
    );
  }

  isRotationAnimating(): boolean {
    return this.queue.isAnimating;
  }

  /** Queues a turn about the axis, played over `steps` frames. */
  animateAxisRotation(axis: GizmoAxis, totalDeg: number, steps: number): void {
    this.queue.enqueue(axis, totalDeg, steps);
  }

  // ---- resize handles ----------------------------------------------------

  setResizeHandleConfig(config: ResizeHandleConfig): void {
    this.resize.setHandleConfig(config);
  }
  overrideResizeState(size: Vector3, position: Vector3): void {
    this.resize.overrideCurrentSizeAndPosition(size, position);
  }
  activeResizeDirection(): ResizeDirection | null {
    return this.resize.activeDirection;
  }
  hoveredResizeDirection(): ResizeDirection | null {
    return this.resize.hoveredDirection;
  }
  showProtractorHandle(position: Vector3, rotation: Quaternion, radius: number, angle: number): void {
    if (this.mode !== 'scale') return;
    this.protractor.show(position, rotation, radius, angle);
    this.protractor.group.updateMatrixWorld(true);
  }

  // ---- wheel and keys ------------------------------------------------------

  /** One wheel step on the hovered handle, reported as a drag step (the engine's wheel edits call it). */
  applyWheelAdjustment(steps: number): boolean {
    if (this.isDragging() || steps === 0) return false;
    if (this.mode === 'move' && this.move.visible && this.move.hoveredAxis !== null) {
      const p = this.move.nudge(this.move.hoveredAxis, steps * lengthInputStep());
      this.plane.syncPosition(p);
      this.callbacks.onPositionChange(p);
      return true;
    }
    if (this.mode === 'rotate' && this.rotation.hoveredFreeAxis !== null) {
      this.animateAxisRotation(this.rotation.hoveredFreeAxis, steps * WHEEL_ROTATION_DEG, 1);
      return true;
    }
    if (this.mode === 'scale' && this.protractor.group.visible && this.protractor.isHovered) {
      const angle = this.protractor.applyWheelAdjustment(steps);
      if (angle === null) return false;
      this.callbacks.onProtractorAngle?.(angle);
      return true;
    }
    const face = this.mode === 'scale' && this.resize.group.visible ? this.resize.hoveredDirection : null;
    if (face) {
      const r = this.resize.applyWheelAdjustment(steps > 0 ? 1 : -1, Math.abs(steps), lengthInputStep());
      if (!r) return false;
      this.callbacks.onResize?.(r.size, r.position, face);
      return true;
    }
    return false;
  }

  /** The edge tool's value field (plugged in with the edge tools). */
  setEdgeValueInput(input: ((char: string) => boolean) | null): void {
    this.edgeValueInput = input;
  }

  beginInputWithChar(char: string, edgeTool: boolean): boolean {
    if (edgeTool) return this.edgeValueInput?.(char) ?? false;
    return this.balloon?.beginInputWithChar(char) ?? false;
  }

  // ---- value balloon -------------------------------------------------------

  attachBalloonTo(parent: HTMLElement): void {
    this.balloon?.attach(parent);
  }
  showBalloon(screenPoint: ScreenPoint, context: BalloonContext): void {
    this.balloon?.show(screenPoint, context);
  }
  updateBalloonValue(value: number): void {
    this.balloon?.updateValue(value);
  }
  setBalloonSubLabel(text: string | null): void {
    this.balloon?.setSubLabel(text);
  }
  setBalloonScreenPos(screenPoint: ScreenPoint): void {
    this.balloon?.setScreenPos(screenPoint);
  }
  setBalloonPersistent(on: boolean): void {
    this.balloon?.setPersistent(on);
  }
  hideBalloon(): void {
    this.balloon?.hide();
  }
  forceHideBalloon(): void {
    this.balloon?.forceHide();
  }
  isBalloonVisible(): boolean {
    return this.balloon?.isVisible ?? false;
  }
  isBalloonExpanded(): boolean {
    return this.balloon?.isExpanded ?? false;
  }
  isBalloonPersistent(): boolean {
    return this.balloon?.isPersistent ?? false;
  }
  isBalloonHovered(x: number, y: number): boolean {
    return this.balloon?.hitTestScreen(x, y) ?? false;
  }

  getActiveBalloonAnchor(): BalloonAnchor | null {
    if (this.move.activeAxis !== null) return this.moveAnchor(this.move.activeAxis);
    if (this.plane.activePlane !== null) return this.planeAnchor(this.plane.activePlane);
    if (this.rotation.isDragging) return { pos: this.rotation.group.position.clone() };
    const face = this.resize.activeDirection;
    if (face) return this.resizeAnchor(face);
    if (this.protractor.isDragging) return this.protractorAnchor();
    return null;
  }

  getHoverBalloonAnchor(): BalloonAnchor | null {
    if (this.mode === 'move') {
      if (this.plane.hoveredPlane !== null) return this.planeAnchor(this.plane.hoveredPlane);
      if (this.move.hoveredAxis !== null) return this.moveAnchor(this.move.hoveredAxis);
    }
    if (this.mode === 'rotate' && this.rotation.hoveredFreeAxis !== null) return { pos: this.rotation.group.position.clone() };
    if (this.mode === 'scale') {
      if (this.protractor.isHovered) return this.protractorAnchor();
      const face = this.resize.hoveredDirection;
      if (face) return this.resizeAnchor(face);
    }
    return null;
  }

  getPersistentBalloonAnchor(kind: BalloonAnchorKind, query: BalloonAnchorQuery): BalloonAnchor | null {
    if (kind === 'move' && query.axis && this.move.visible) return this.moveAnchor(slotOf(query.axis));
    if (kind === 'plane-move' && query.plane && this.plane.visible) return this.planeAnchor(query.plane);
    if (kind === 'rotate' && this.rotation.visible) return { pos: this.rotation.group.position.clone() };
    if (kind === 'resize' && query.resizeDir && this.resize.group.visible) return this.resizeAnchor(query.resizeDir);
    if (kind === 'protractor-angle' && this.protractor.group.visible) return this.protractorAnchor();
    return null;
  }

  /** The face's handle point, pointing away from the object's centre. */
  private resizeAnchor(face: ResizeDirection): BalloonAnchor {
    const g = this.resize.group;
    g.updateMatrixWorld();
    const pos = this.resize.getHandleLocalPosition(face).applyQuaternion(g.quaternion).add(g.position);
    return { pos, basePos: g.position.clone() };
  }

  private protractorAnchor(): BalloonAnchor {
    const g = this.protractor.group;
    g.updateMatrixWorld(true);
    return { pos: this.protractor.handleWorldPosition(), basePos: g.position.clone() };
  }

  private moveAnchor(slot: number): BalloonAnchor {
    return { pos: this.move.localToWorld(MOVE_BALLOON_POINTS[slot], new Vector3()), basePos: this.move.group.position.clone() };
  }

  private planeAnchor(plane: GizmoPlane): BalloonAnchor {
    return { pos: this.plane.localToWorld(PLANE_BALLOON_POINTS[plane], new Vector3()), basePos: this.plane.group.position.clone() };
  }

  // ---- queries -------------------------------------------------------------

  activeMoveAxis(): GizmoAxis | null {
    return this.move.activeAxis === null ? null : SLOT_LABELS[this.move.activeAxis];
  }
  activePlaneAxis(): GizmoPlane | null {
    return this.plane.activePlane;
  }
  activeRotationAxis(): GizmoAxis | null {
    return this.rotation.activeAxis;
  }
  activeMoveHoveredAxis(): GizmoAxis | null {
    return this.move.hoveredAxis === null ? null : SLOT_LABELS[this.move.hoveredAxis];
  }
  activeRotationHoveredAxis(): GizmoAxis | null {
    return this.rotation.hoveredFreeAxis;
  }
  rotationPrecision(): number {
    return this.rotation.currentPrecision();
  }
  isRotationSnappedTo45(): boolean {
    return this.rotation.isSnappedTo45();
  }

  dispose(): void {
    for (const g of this.groups) g.removeFromParent();
    this.move.dispose();
    this.plane.dispose();
    this.cubes.dispose();
    this.rotation.dispose();
    this.resize.dispose();
    this.protractor.dispose();
    this.balloon?.dispose();
    this.balloon = null;
  }
}

const IDENTITY = new Quaternion();

/** A resize handle drawn as the gizmos' arrow. */
function resizeArrow(color: number, shaftLength: number): ArrowHandleLike {
  const arrow = new AxisArrowHandle(color, shaftLength);
  return { object: arrow, pickTargets: [arrow.pick], setHighlighted: (on) => arrow.setLit(on), dispose: () => disposeTree(arrow) };
}
/** A ray that meets nothing: clears the rotation gizmo's hover. */
const NO_RAY = (() => {
  const r = new Raycaster();
  r.layers.disableAll();
  return r;
})();
