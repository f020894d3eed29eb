// The move arrows and the plane handles: drag the anchor along one axis or
// across one plane of the move space, in rounded steps with the rest carried.
import { EdgesGeometry, Group, LineSegments, Mesh, PlaneGeometry, Quaternion, Vector2, Vector3, type Camera, type Intersection, type MeshBasicMaterial, type Raycaster } from 'three';
import type { GizmoPlane } from '../viewport/manipulatorPort';
import {
  FACE_ON_COS_THRESHOLD,
  HANDLE_HOVER_COLOR,
  PointerDelta,
  RENDER_ORDER,
  ResidualStepper,
  SLOT_COLORS,
  lengthStepFor,
  meanColor,
  slotDirection,
  viewDirection,
} from './gizmoMath';
import { AxisArrowHandle, disposeTree, handleMaterial, lineMaterial, nearestShownHit, onGizmoLayer } from './gizmoParts';

export const MOVE_ARROW_SHAFT = 0.225;
const AXIS_LENGTH = 0.3;
/** Gizmo-local points the value balloon hangs from, per slot. */
export const MOVE_BALLOON_POINTS: readonly (readonly [number, number, number])[] = [
  [0, 0, 0.55],
  [0, 0.55, 0],
  [0.55, 0, 0],
];
export const PLANE_NAMES: readonly GizmoPlane[] = ['xy', 'yz', 'xz'];
const PLANE_SLOTS: Record<GizmoPlane, readonly [number, number]> = { xy: [0, 1], yz: [1, 2], xz: [0, 2] };
export const PLANE_BALLOON_POINTS: Record<GizmoPlane, readonly [number, number, number]> = {
  xy: [0, 0.4, 0.4],
  yz: [0.4, 0.4, 0],
  xz: [0.4, 0, 0.4],
};

/** Common state of the arrows and the planes: one root group in the move space. */
abstract class MoveHandles {
  readonly group = new Group();
  protected readonly space = new Quaternion();
  protected readonly anchor = new Vector3();
  protected readonly prev = new Vector2();
  protected readonly delta = new PointerDelta();
  protected readonly hits: Intersection[] = [];
  protected readonly axis = new Vector3();

  constructor() {
    this.group.visible = false;
  }

  show(position: Vector3): void {
    this.group.position.copy(position);
    this.anchor.copy(position);
    this.group.visible = true;
  }

  syncPosition(position: Vector3): void {
    this.group.position.copy(position);
    this.anchor.copy(position);
  }

  setSpaceQuaternion(q: Quaternion): void {
    this.space.copy(q);
    this.group.quaternion.copy(q);
  }

  hide(): void {
    this.group.visible = false;
  }

  get visible(): boolean {
    return this.group.visible;
  }

  /** The slot's world direction (0.3 long) turned by the move space. */
  getWorldAxisVector(slot: number, target = new Vector3()): Vector3 {
    return slotDirection(slot, target).multiplyScalar(AXIS_LENGTH).applyQuaternion(this.space);
  }

  /** A gizmo-local point in world space (follows the group's scale). */
  localToWorld(p: readonly [number, number, number], target: Vector3): Vector3 {
    this.group.updateMatrixWorld();
    return this.group.localToWorld(target.set(p[0], p[1], p[2]));
  }

  dispose(): void {
    disposeTree(this.group);
  }
}

export class MoveGizmo extends MoveHandles {
  private readonly arrows: AxisArrowHandle[] = [];
  hoveredAxis: number | null = null;
  activeAxis: number | null = null;
  private readonly stepper = new ResidualStepper();
  private readonly view = new Vector3();

  constructor() {
    super();
    for (let slot = 0; slot < 3; slot++) {
      const arrow = new AxisArrowHandle(SLOT_COLORS[slot], MOVE_ARROW_SHAFT);
      if (slot === 0) arrow.rotation.x = Math.PI / 2;
      if (slot === 2) arrow.rotation.z = -Math.PI / 2;
      arrow.userData.slot = slot;
      this.arrows.push(arrow);
      this.group.add(arrow);
    }
  }

  hitTest(raycaster: Raycaster): number | null {
    const hit = nearestShownHit(raycaster, this.arrows, this.hits);
    let slot: number | null = null;
    for (let o = hit?.object ?? null; o; o = o.parent) {
      if (typeof o.userData.slot === 'number') {
        slot = o.userData.slot as number;
        break;
      }
    }
    this.setHovered(slot);
    return slot;
  }

  setHovered(slot: number | null): void {
    this.hoveredAxis = slot;
    this.refreshLit();
  }

  private refreshLit(): void {
    for (let i = 0; i < 3; i++) this.arrows[i].setLit(i === this.hoveredAxis || i === this.activeAxis);
  }

  /** Arrows pointing at the viewer hide, except the dragged one. */
  hideFaceOn(camera: Camera): void {
    if (!this.group.visible) return;
    viewDirection(camera, this.group.position, this.view);
    for (let i = 0; i < 3; i++) {
      if (i === this.activeAxis) continue;
      const a = slotDirection(i, this.axis).applyQuaternion(this.space);
      this.arrows[i].visible = this.activeAxis === null ? Math.abs(a.dot(this.view)) < FACE_ON_COS_THRESHOLD : false;
    }
  }

  startDrag(ndc: Vector2, anchor: Vector3): boolean {
    if (this.hoveredAxis === null) return false;
    this.activeAxis = this.hoveredAxis;
    this.prev.copy(ndc);
    this.anchor.copy(anchor);
    this.stepper.reset();
    for (let i = 0; i < 3; i++) this.arrows[i].visible = i === this.activeAxis;
    this.refreshLit();
    return true;
  }

  /** The new anchor, or null when the rounded step is zero. */
  drag(ndc: Vector2, camera: Camera, shift: boolean, alt: boolean): Vector3 | null {
    if (this.activeAxis === null) return null;
    const axis = slotDirection(this.activeAxis, this.axis).applyQuaternion(this.space);
    const raw = this.delta.along(this.prev, ndc, camera, this.anchor, axis);
    this.prev.copy(ndc);
    const moved = this.stepper.next(raw, lengthStepFor(shift, alt));
    if (moved === 0) return null;
    this.anchor.addScaledVector(axis, moved);
    this.group.position.copy(this.anchor);
    return this.anchor;
  }

  /** The anchor moved by a length along the slot (wheel steps). */
  nudge(slot: number, length: number): Vector3 {
    this.anchor.addScaledVector(slotDirection(slot, this.axis).applyQuaternion(this.space), length);
    this.group.position.copy(this.anchor);
    return this.anchor;
  }

  endDrag(): void {
    this.activeAxis = null;
    for (const a of this.arrows) a.visible = true;
    this.refreshLit();
  }
}

export class PlaneMoveGizmo extends MoveHandles {
  private readonly squares: Mesh[] = [];
  private readonly colors: number[] = [];
  hoveredPlane: GizmoPlane | null = null;
  activePlane: GizmoPlane | null = null;
  private readonly steppers = [new ResidualStepper(), new ResidualStepper()];
  private readonly axisB = new Vector3();

  constructor() {
    super();
    for (const name of PLANE_NAMES) {
      const [a, b] = PLANE_SLOTS[name];
      const color = meanColor(SLOT_COLORS[a], SLOT_COLORS[b]);
      const geometry = new PlaneGeometry(0.1, 0.1);
      const square = new Mesh(geometry, handleMaterial(color, 0.25, true));
      const outline = new LineSegments(new EdgesGeometry(geometry), lineMaterial(0x222222, 1));
      outline.raycast = () => {};
      outline.renderOrder = RENDER_ORDER.highlight;
      square.add(outline);
      const da = slotDirection(a, new Vector3());
      const db = slotDirection(b, new Vector3());
      square.position.copy(da).add(db).multiplyScalar(0.09);
      // the square faces along the cross product of its two axes
      square.lookAt(new Vector3().crossVectors(da, db));
      square.userData.plane = name;
      onGizmoLayer(square);
      this.squares.push(square);
      this.colors.push(color);
      this.group.add(square);
    }
  }

  hitTest(raycaster: Raycaster): GizmoPlane | null {
    const hit = nearestShownHit(raycaster, this.squares, this.hits);
    const plane = (hit?.object.userData.plane as GizmoPlane | undefined) ?? null;
    this.setHovered(plane);
    return plane;
  }

  setHovered(plane: GizmoPlane | null): void {
    this.hoveredPlane = plane;
    this.refreshLit();
  }

  private refreshLit(): void {
    for (let i = 0; i < 3; i++) {
      const name = PLANE_NAMES[i];
      const lit = name === this.hoveredPlane || name === this.activePlane;
      (this.squares[i].material as MeshBasicMaterial).color.setHex(lit ? HANDLE_HOVER_COLOR : this.colors[i]);
    }
  }

  startDrag(ndc: Vector2, anchor: Vector3): boolean {
    if (this.hoveredPlane === null) return false;
    this.activePlane = this.hoveredPlane;
    this.prev.copy(ndc);
    this.anchor.copy(anchor);
    for (const s of this.steppers) s.reset();
    for (let i = 0; i < 3; i++) this.squares[i].visible = PLANE_NAMES[i] === this.activePlane;
    this.refreshLit();
    return true;
  }

  drag(ndc: Vector2, camera: Camera, shift: boolean, alt: boolean): Vector3 | null {
    if (this.activePlane === null) return null;
    const [a, b] = PLANE_SLOTS[this.activePlane];
    const step = lengthStepFor(shift, alt);
    const axisA = slotDirection(a, this.axis).applyQuaternion(this.space);
    const axisB = slotDirection(b, this.axisB).applyQuaternion(this.space);
    const moveA = this.steppers[0].next(this.delta.along(this.prev, ndc, camera, this.anchor, axisA), step);
    const moveB = this.steppers[1].next(this.delta.along(this.prev, ndc, camera, this.anchor, axisB), step);
    this.prev.copy(ndc);
    if (moveA === 0 && moveB === 0) return null;
    this.anchor.addScaledVector(axisA, moveA).addScaledVector(axisB, moveB);
    this.group.position.copy(this.anchor);
    return this.anchor;
  }

  endDrag(): void {
    this.activePlane = null;
    for (const s of this.squares) s.visible = true;
    this.refreshLit();
  }
}
