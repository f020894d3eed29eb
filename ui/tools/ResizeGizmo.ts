// The resize arrows of the scale tool: one per face the model allows, on the
// faces of the object in its own orientation, reporting new sizes and centres.
import { Group, Quaternion, Vector3, type Camera, type Intersection, type Object3D, type Raycaster } from 'three';
import type { ResizeHandleConfig } from '../model/modelBase';
import { resizeAxisOf, resizeSideOf, type ArrowFactory, type ArrowHandleLike, type ResizeDirection } from './ResizeHandles';

export type { ArrowFactory, ArrowHandleLike } from './ResizeHandles';
import {
  RESIZE_DIRECTIONS,
  RESIZE_HANDLE_COLORS,
  dragAlongAxis,
  dragStepFor,
  gizmoScale,
  quantise,
  resizeFace,
  type SizeAndPosition,
} from './resizeSteps';

export const RESIZE_SHAFT_LENGTH = 0.1;

const UP = new Vector3(0, 1, 0);
const FACE_DIRECTIONS: Record<ResizeDirection, Vector3> = {
  xPlus: new Vector3(1, 0, 0),
  zPlus: new Vector3(0, 0, 1),
  zMinus: new Vector3(0, 0, -1),
  xMinus: new Vector3(-1, 0, 0),
};

interface DragState {
  direction: ResizeDirection;
  start: SizeAndPosition;
  current: SizeAndPosition;
  residual: number;
  pointer: { x: number; y: number };
}

export class ResizeGizmo {
  readonly group = new Group();
  private readonly arrows = new Map<ResizeDirection, ArrowHandleLike>();
  private config: ResizeHandleConfig = {
    visibleHandles: { xPlus: true, xMinus: true, zPlus: true, zMinus: true },
    symmetricAxes: { x: false, z: false },
  };
  private size = new Vector3(0.1, 0.1, 0.1);
  private position = new Vector3();
  private rotation = new Quaternion();
  private dragState: DragState | null = null;
  private hovered: ResizeDirection | null = null;

  constructor(createArrow: ArrowFactory) {
    this.group.visible = false;
    for (const direction of RESIZE_DIRECTIONS) {
      const arrow = createArrow(RESIZE_HANDLE_COLORS[direction], RESIZE_SHAFT_LENGTH);
      arrow.object.quaternion.setFromUnitVectors(UP, FACE_DIRECTIONS[direction]);
      arrow.object.userData.resizeDirection = direction;
      for (const target of arrow.pickTargets) target.userData.resizeDirection = direction;
      this.arrows.set(direction, arrow);
      this.group.add(arrow.object);
    }
  }

  get activeDirection(): ResizeDirection | null {
    return this.dragState?.direction ?? null;
  }
  get hoveredDirection(): ResizeDirection | null {
    return this.hovered;
  }
  get maxSize(): { x?: number; z?: number } | undefined {
    return this.config.maxSize;
  }
  get isDragging(): boolean {
    return this.dragState !== null;
  }

  setHandleConfig(config: ResizeHandleConfig): void {
    this.config = config;
    this.placeArrows();
  }

  showWithRotation(position: Vector3, rotation: Quaternion, size: Vector3): void {
    this.position.copy(position);
    this.rotation.copy(rotation);
    this.size.copy(size);
    this.group.position.copy(position);
    this.group.quaternion.copy(rotation);
    this.group.visible = true;
    this.placeArrows();
  }

  hide(): void {
    this.group.visible = false;
    this.setHovered(null);
  }

  /** Per frame: a constant size on screen, the arrows kept on the faces. */
  updateScale(camera: Camera): void {
    const s = gizmoScale(camera, this.group.position);
    if (!(s > 0)) return;
    this.group.scale.setScalar(s);
    this.placeArrows();
  }

  /** The hovered handle under the ray, or null (also sets the hover highlight). */
  hitTest(raycaster: Raycaster): ResizeDirection | null {
    if (!this.group.visible) return this.setHovered(null);
    const targets: Object3D[] = [];
    for (const [direction, arrow] of this.arrows) if (this.config.visibleHandles[direction]) targets.push(...arrow.pickTargets);
    const hits: Intersection[] = raycaster.intersectObjects(targets, false);
    const direction = (hits[0]?.object.userData.resizeDirection as ResizeDirection | undefined) ?? null;
    return this.setHovered(direction);
  }

  /** Starts dragging the hovered handle; false when none is hovered. */
  startDrag(pointer: { x: number; y: number }, size: Vector3, position: Vector3): boolean {
    const direction = this.hovered;
    if (!direction) return false;
    const start = { size: size.clone(), position: position.clone() };
    this.dragState = { direction, start, current: { size: size.clone(), position: position.clone() }, residual: 0, pointer: { ...pointer } };
    return true;
  }

  /** The new size and centre for a pointer move, or null when the drag does not change them. */
  drag(pointer: { x: number; y: number }, camera: Camera, shift: boolean, alt: boolean): SizeAndPosition | null {
    const state = this.dragState;
    if (!state) return null;
    const axis = this.handleWorldDirection(state.direction);
    const along = dragAlongAxis(state.pointer, pointer, camera, axis, state.current.position);
    state.pointer = { ...pointer };
    const { step, residual } = quantise(along, state.residual, dragStepFor({ shift, alt }));
    state.residual = residual;
    if (step === 0) return null;
    const next = resizeFace(state.current, this.rotation, state.direction, step, this.config);
    if (!next) return null;
    state.current = next;
    this.applyCurrent(next);
    return { size: next.size.clone(), position: next.position.clone() };
  }

  /** Wheel steps on the hovered face: steps × the length input step. */
  applyWheelAdjustment(direction: 1 | -1, steps: number, lengthStep: number): SizeAndPosition | null {
    const face = this.hovered;
    if (!face || this.dragState) return null;
    const next = resizeFace({ size: this.size, position: this.position }, this.rotation, face, direction * steps * lengthStep, this.config);
    if (!next) return null;
    this.applyCurrent(next);
    return { size: next.size.clone(), position: next.position.clone() };
  }

  endDrag(): void {
    this.dragState = null;
  }

  /** The engine's correction (snap, picture ratio, rim limits) becomes the drag's current state. */
  overrideCurrentSizeAndPosition(size: Vector3, position: Vector3): void {
    if (this.dragState) this.dragState.current = { size: size.clone(), position: position.clone() };
    this.applyCurrent({ size, position });
  }

  /** Where a handle sits in the object's frame (metres, unscaled). */
  getHandleLocalPosition(direction: ResizeDirection, target = new Vector3()): Vector3 {
    // named fields: a number read or written by a computed key may be boxed on the heap each frame
    const half = resizeSideOf(direction) / 2;
    return resizeAxisOf(direction) === 'x' ? target.set(half * this.size.x, 0, 0) : target.set(0, 0, half * this.size.z);
  }

  dispose(): void {
    for (const arrow of this.arrows.values()) arrow.dispose?.();
    this.group.removeFromParent();
  }

  private applyCurrent(next: SizeAndPosition): void {
    this.size.copy(next.size);
    this.position.copy(next.position);
    this.group.position.copy(next.position);
    this.placeArrows();
  }

  private handleWorldDirection(direction: ResizeDirection): Vector3 {
    return FACE_DIRECTIONS[direction].clone().applyQuaternion(this.rotation);
  }

  // Runs every frame: no iterator, entry or vector is made.
  private placeArrows(): void {
    const scale = this.group.scale.x || 1;
    for (let i = 0; i < RESIZE_DIRECTIONS.length; i++) {
      const direction = RESIZE_DIRECTIONS[i];
      const arrow = this.arrows.get(direction)!;
      arrow.object.visible = this.config.visibleHandles[direction];
      this.getHandleLocalPosition(direction, arrow.object.position).divideScalar(scale);
    }
  }

  /** Hovers a face's handle again after a re-attach forgot it (the pointer has not moved). */
  restoreHover(direction: ResizeDirection): void {
    if (this.group.visible) this.setHovered(direction);
  }

  private setHovered(direction: ResizeDirection | null): ResizeDirection | null {
    if (this.dragState) return this.hovered;
    if (direction === this.hovered) return direction;
    if (this.hovered) this.arrows.get(this.hovered)?.setHighlighted(false);
    this.hovered = direction;
    if (direction) this.arrows.get(direction)?.setHighlighted(true);
    return direction;
  }
}
