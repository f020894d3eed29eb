// The arithmetic of a resize handle: how a pointer drag or a wheel step turns
// into a new size and centre, shared by the gizmo, the wheel and the balloon.
import { Vector3, type Camera, type OrthographicCamera, type PerspectiveCamera, type Quaternion } from 'three';
import type { ResizeHandleConfig } from '../model/modelBase';
import { MIN_RESIZE_SIZE, resizeAxisOf, resizeSideOf, type ResizeDirection } from './ResizeHandles';

/** Handle numbers as the gizmo reports them. */
export const RESIZE_HANDLE = { none: -1, xPlus: 0, zPlus: 1, zMinus: 2, xMinus: 3 } as const;
export const RESIZE_DIRECTIONS: readonly ResizeDirection[] = ['xPlus', 'zPlus', 'zMinus', 'xMinus'];
export const RESIZE_HANDLE_COLORS: Record<ResizeDirection, number> = { xPlus: 0xcc0000, zPlus: 0x00cc00, zMinus: 0x0000cc, xMinus: 0xcccc00 };
/** The delta of a drag in device coordinates, scaled for a perspective camera with near = 0.01. */
export const PERSPECTIVE_DRAG_FACTOR = 50;

export interface SizeAndPosition {
  size: Vector3;
  position: Vector3;
}

/** Steps of drags: Shift 0.5 mm, Alt 10 mm, else 1 mm. */
export function dragStepFor(modifiers: { shift: boolean; alt: boolean }): number {
  return modifiers.shift ? 0.0005 : modifiers.alt ? 0.01 : 0.001;
}

/** Rounds a movement plus the carried remainder to whole steps; the rest is carried on. */
export function quantise(amount: number, residual: number, step: number): { step: number; residual: number } {
  const total = amount + residual;
  const steps = Math.round(total / step);
  const moved = steps * step;
  return { step: moved, residual: total - moved };
}

/**
 * The pointer's movement along a world axis: both pointers (device coordinates, depth 0)
 * back into the world, their difference projected on the axis; a perspective camera
 * scales it by 50 × the camera's distance to the anchor.
 */
export function dragAlongAxis(previous: { x: number; y: number }, current: { x: number; y: number }, camera: Camera, axis: Vector3, anchor: Vector3): number {
  const a = new Vector3(previous.x, previous.y, 0).unproject(camera);
  const b = new Vector3(current.x, current.y, 0).unproject(camera);
  let along = b.sub(a).dot(axis.clone().normalize());
  if ((camera as PerspectiveCamera).isPerspectiveCamera) along *= PERSPECTIVE_DRAG_FACTOR * camera.position.distanceTo(anchor);
  return along;
}

/**
 * One resize by `step` metres on a face: doubled on a symmetric axis, at least 1 mm,
 * at most the axis' maximum; off a symmetric axis the centre moves by half the real
 * change toward the face, so the opposite face stays. Null when nothing changes.
 */
export function resizeFace(
  start: SizeAndPosition,
  quaternion: Quaternion,
  direction: ResizeDirection,
  step: number,
  config: Pick<ResizeHandleConfig, 'symmetricAxes' | 'maxSize'>,
): SizeAndPosition | null {
  const axis = resizeAxisOf(direction);
  const symmetric = config.symmetricAxes[axis];
  let next = Math.max(MIN_RESIZE_SIZE, start.size[axis] + (symmetric ? 2 * step : step));
  const max = config.maxSize?.[axis];
  if (max !== undefined) next = Math.min(next, max);
  const change = next - start.size[axis];
  if (Math.abs(change) < 1e-12) return null;
  const size = start.size.clone();
  size[axis] = next;
  const position = start.position.clone();
  if (!symmetric) {
    const shift = new Vector3();
    shift[axis] = (change / 2) * resizeSideOf(direction);
    position.add(shift.applyQuaternion(quaternion));
  }
  return { size, position };
}

/** The screen-constant scale of a gizmo group. */
export function gizmoScale(camera: Camera, gizmoPosition: Vector3): number {
  if ((camera as PerspectiveCamera).isPerspectiveCamera) {
    const p = camera as PerspectiveCamera;
    return p.fov * 0.002 * p.position.distanceTo(gizmoPosition) * 3.5;
  }
  const o = camera as OrthographicCamera;
  return ((o.top - o.bottom) / (o.zoom || 1)) * 0.4;
}
