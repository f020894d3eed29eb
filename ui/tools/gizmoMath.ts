// What every gizmo shares: slot colours, the screen-constant scale, drag steps
// with a carried residual, and pointer deltas turned into world lengths.
import { Vector3, type Camera, type Object3D, type OrthographicCamera, type PerspectiveCamera, type Vector2 } from 'three';
import type { GizmoAxis } from '../viewport/manipulatorPort';

/** Slots 0, 1, 2 act along local z, y, x and are labelled x, y, z. */
export const SLOT_LABELS: readonly GizmoAxis[] = ['x', 'y', 'z'];
export const SLOT_COLORS: readonly number[] = [0xcc0000, 0x00cc00, 0x0000cc];
export const HANDLE_HOVER_COLOR = 0xaaaaff;
/** An arrow hides when it points within about 15° of the viewing direction. */
export const FACE_ON_COS_THRESHOLD = 0.966;
export { GIZMO_LAYER } from '../viewport/manipulatorPort';
export const RENDER_ORDER = { pick: 998, handle: 999, highlight: 1000, cubeEdge: 1001 } as const;

export const STEP_FINE = 0.0005;
export const STEP_COARSE = 0.01;
export const STEP_PLAIN = 0.001;

export function slotOf(axis: GizmoAxis): 0 | 1 | 2 {
  return axis === 'x' ? 0 : axis === 'y' ? 1 : 2;
}

/** Slot directions before the space rotation: local z, y, x. */
export function slotDirection(slot: number, target: Vector3): Vector3 {
  if (slot === 0) return target.set(0, 0, 1);
  if (slot === 1) return target.set(0, 1, 0);
  return target.set(1, 0, 0);
}

/** Shift fine, Alt coarse, otherwise the millimetre. */
export function lengthStepFor(shift: boolean, alt: boolean): number {
  return shift ? STEP_FINE : alt ? STEP_COARSE : STEP_PLAIN;
}

/** Rounds each raw delta to the step and carries what was left into the next one, so slow drags still move. */
export class ResidualStepper {
  residual = 0;

  next(raw: number, step: number): number {
    const total = raw + this.residual;
    const rounded = Math.round(total / step) * step;
    this.residual = total - rounded;
    return rounded;
  }

  reset(): void {
    this.residual = 0;
  }
}

function isOrthographic(camera: Camera): camera is OrthographicCamera {
  return (camera as OrthographicCamera).isOrthographicCamera === true;
}

/** The group scale that keeps a gizmo the same size on screen. */
export function screenConstantScale(camera: Camera, gizmoPosition: Vector3, factor = 1): number {
  if (isOrthographic(camera)) {
    const zoom = camera.zoom || 1;
    return ((camera.top - camera.bottom) / zoom) * 0.4 * factor;
  }
  const fov = (camera as PerspectiveCamera).fov ?? 50;
  return fov * 0.002 * camera.position.distanceTo(gizmoPosition) * 3.5 * factor;
}

/**
 * Sets `object`'s scale to `screenConstantScale` at `at` (its position) each frame. The number
 * stays inside: one returned from a call that is not inlined is boxed on the heap.
 */
export function scaleToScreen(object: Object3D, camera: Camera, factor = 1, at: Vector3 = object.position): void {
  let s: number;
  if (isOrthographic(camera)) {
    s = ((camera.top - camera.bottom) / (camera.zoom || 1)) * 0.4 * factor;
  } else {
    const c = camera.position;
    const dx = c.x - at.x, dy = c.y - at.y, dz = c.z - at.z;
    s = ((camera as PerspectiveCamera).fov ?? 50) * 0.002 * Math.sqrt(dx * dx + dy * dy + dz * dz) * 3.5 * factor;
  }
  object.scale.set(s, s, s);
}

/** The camera's viewing direction at a point (towards the point for a perspective camera). */
export function viewDirection(camera: Camera, at: Vector3, target: Vector3): Vector3 {
  if (isOrthographic(camera)) return camera.getWorldDirection(target);
  return target.copy(at).sub(camera.position).normalize();
}

/** Turns pointer motion (device coordinates) into world motion; reuses its vectors. */
export class PointerDelta {
  private readonly a = new Vector3();
  private readonly b = new Vector3();
  private readonly dir = new Vector3();

  /** The pointer's motion from prev to cur projected on a world axis (unit length), in metres. */
  along(prev: Vector2, cur: Vector2, camera: Camera, anchor: Vector3, axis: Vector3): number {
    this.a.set(prev.x, prev.y, 0).unproject(camera);
    this.b.set(cur.x, cur.y, 0).unproject(camera);
    const d = this.b.sub(this.a).dot(this.dir.copy(axis).normalize());
    return isOrthographic(camera) ? d : d * 50 * camera.position.distanceTo(anchor);
  }
}

/** Pointer angle about a screen centre in degrees, within (−180°, 180°]. */
export function pointerAngleDeg(dx: number, dy: number): number {
  let deg: number;
  if (dx === 0) deg = dy >= 0 ? 90 : -90;
  else {
    deg = (Math.atan(dy / dx) * 180) / Math.PI;
    if (dx < 0) deg -= 180;
    if (deg < -180) deg += 360;
  }
  return wrapDeg180(deg);
}

/** An angle wrapped into (−180°, 180°]. */
export function wrapDeg180(deg: number): number {
  let d = deg % 360;
  if (d <= -180) d += 360;
  else if (d > 180) d -= 360;
  return d;
}

/** A colour with every channel scaled, each capped at 255. */
export function scaleColor(color: number, factor: number): number {
  const ch = (shift: number) => Math.min(255, Math.floor(((color >> shift) & 0xff) * factor));
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

/** Channel-wise mean of two colours, rounded down. */
export function meanColor(a: number, b: number): number {
  const ch = (shift: number) => Math.floor((((a >> shift) & 0xff) + ((b >> shift) & 0xff)) / 2);
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}
