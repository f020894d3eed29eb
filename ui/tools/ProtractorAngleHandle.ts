// The protractor's angle handle: an arrow on the arc that sets the angle by
// dragging or by the wheel, with one range for the drag, the wheel and the balloon.
import { Group, Quaternion, Vector3, type Raycaster } from 'three';
import { PLAIN_BOUNDS } from '../model/plainBounds';
import type { ArrowFactory, ArrowHandleLike } from './ResizeHandles';

/** A protractor keeps an opening: 0° and 360° are no angle it can show (the record's own range). */
export const PROTRACTOR_MIN_ANGLE = PLAIN_BOUNDS.minProtractorAngleDeg;
export const PROTRACTOR_MAX_ANGLE = PLAIN_BOUNDS.maxProtractorAngleDeg;
export const PROTRACTOR_WHEEL_STEP_DEG = 0.1;
export const PROTRACTOR_BALLOON_STEP_DEG = 0.1;

export function clampProtractorAngle(angle: number): number {
  if (!Number.isFinite(angle)) return PROTRACTOR_MIN_ANGLE;
  return Math.min(PROTRACTOR_MAX_ANGLE, Math.max(PROTRACTOR_MIN_ANGLE, angle));
}

interface ScreenPoint {
  x: number;
  y: number;
}

/**
 * The pointer's angle in degrees (0..360, counter-clockwise on screen) around the
 * protractor's screen centre from its projected local +x axis; mirrored when the
 * protractor faces away. Null within 1 px of the centre. Screen y grows downwards.
 */
export function pointerAngleOnScreen(centre: ScreenPoint, axisPoint: ScreenPoint, pointer: ScreenPoint, flipped: boolean): number | null {
  const px = pointer.x - centre.x;
  const py = pointer.y - centre.y;
  if (Math.hypot(px, py) <= 1) return null;
  const base = Math.atan2(-(axisPoint.y - centre.y), axisPoint.x - centre.x);
  let degrees = ((Math.atan2(-py, px) - base) * 180) / Math.PI;
  if (flipped) degrees = -degrees;
  return wrap360(degrees);
}

function wrap360(degrees: number): number {
  const d = degrees % 360;
  return d < 0 ? d + 360 : d;
}

/** The angle a drag sets: pointer angle less the start offset, rounded by the modifiers, kept in range. */
export function protractorDragAngle(pointerAngle: number, offset: number, modifiers: { shift: boolean; alt: boolean }): number {
  const step = modifiers.shift ? 0.1 : modifiers.alt ? 5 : 1;
  const rounded = Math.round(wrap360(pointerAngle - offset) / step) * step;
  return clampProtractorAngle(Number(rounded.toFixed(6)));
}

/** The angle after wheel steps; null when it does not change. */
export function protractorWheelAngle(angle: number, steps: number): number | null {
  const next = clampProtractorAngle(Number((angle + steps * PROTRACTOR_WHEEL_STEP_DEG).toFixed(6)));
  return Math.abs(next - angle) < 1e-9 ? null : next;
}

export const PROTRACTOR_HANDLE_COLOR = 0x0000cc;
export const PROTRACTOR_HANDLE_SHAFT = 0.1;
export const DEFAULT_PROTRACTOR_ANGLE = 45;
export const DEFAULT_PROTRACTOR_RADIUS = 0.1;
const UP = new Vector3(0, 1, 0);

interface AngleDrag {
  centre: ScreenPoint;
  axisPoint: ScreenPoint;
  flipped: boolean;
  offset: number;
}

export class ProtractorAngleHandle {
  readonly group = new Group();
  private readonly arrow: ArrowHandleLike;
  private radius = DEFAULT_PROTRACTOR_RADIUS;
  private angleDeg = DEFAULT_PROTRACTOR_ANGLE;
  private hovered = false;
  private dragState: AngleDrag | null = null;

  constructor(createArrow: ArrowFactory) {
    this.arrow = createArrow(PROTRACTOR_HANDLE_COLOR, PROTRACTOR_HANDLE_SHAFT);
    this.group.add(this.arrow.object);
    this.group.visible = false;
  }

  get angle(): number {
    return this.angleDeg;
  }
  get isHovered(): boolean {
    return this.hovered;
  }
  get isDragging(): boolean {
    return this.dragState !== null;
  }

  show(position: Vector3, rotation: Quaternion, radius: number, angle: number): void {
    this.group.position.copy(position);
    this.group.quaternion.copy(rotation);
    this.radius = radius > 0 ? radius : DEFAULT_PROTRACTOR_RADIUS;
    this.angleDeg = Number.isFinite(angle) ? angle : DEFAULT_PROTRACTOR_ANGLE;
    this.group.visible = true;
    this.place();
  }

  hide(): void {
    this.group.visible = false;
    this.setHovered(false);
    this.dragState = null;
  }

  hitTest(raycaster: Raycaster): boolean {
    if (!this.group.visible) return this.setHovered(false);
    return this.setHovered(raycaster.intersectObjects([...this.arrow.pickTargets], false).length > 0);
  }

  /** Keeps the offset between the pointer's angle and the protractor's at the press. */
  startDrag(centre: ScreenPoint, axisPoint: ScreenPoint, currentAngle: number, flipped: boolean, pointer: ScreenPoint): boolean {
    if (!this.hovered) return false;
    const at = pointerAngleOnScreen(centre, axisPoint, pointer, flipped) ?? currentAngle;
    this.angleDeg = currentAngle;
    this.dragState = { centre: { ...centre }, axisPoint: { ...axisPoint }, flipped, offset: at - currentAngle };
    return true;
  }

  drag(pointer: ScreenPoint, shift: boolean, alt: boolean): { angle: number } | null {
    const state = this.dragState;
    if (!state) return null;
    const at = pointerAngleOnScreen(state.centre, state.axisPoint, pointer, state.flipped);
    if (at === null) return null;
    const angle = protractorDragAngle(at, state.offset, { shift, alt });
    if (Math.abs(angle - this.angleDeg) < 1e-9) return null;
    this.angleDeg = angle;
    this.place();
    return { angle };
  }

  applyWheelAdjustment(steps: number): number | null {
    if (!this.hovered || this.dragState) return null;
    const next = protractorWheelAngle(this.angleDeg, steps);
    if (next === null) return null;
    this.angleDeg = next;
    this.place();
    return next;
  }

  endDrag(): void {
    this.dragState = null;
  }

  /** The arrow's point in world space (where its balloon sits). */
  handleWorldPosition(): Vector3 {
    return this.arrow.object.getWorldPosition(new Vector3());
  }

  dispose(): void {
    this.arrow.dispose?.();
    this.group.removeFromParent();
  }

  /** On the arc at radius × 1.1, in the local x–z plane, pointing along the arc. */
  private place(): void {
    const a = (this.angleDeg * Math.PI) / 180;
    const r = this.radius * 1.1;
    this.arrow.object.position.set(r * Math.cos(a), 0, r * Math.sin(a));
    const tangent = new Vector3(-Math.sin(a), 0, Math.cos(a));
    this.arrow.object.quaternion.setFromUnitVectors(UP, tangent);
  }

  /** Hovers the handle again after a re-attach forgot it (the pointer has not moved). */
  restoreHover(): void {
    if (this.group.visible) this.setHovered(true);
  }

  private setHovered(on: boolean): boolean {
    if (this.dragState) return this.hovered;
    if (on !== this.hovered) this.arrow.setHighlighted(on);
    this.hovered = on;
    return on;
  }
}
