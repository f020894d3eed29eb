// The protractor's angle: one range for the drag, the wheel and the balloon,
// and the pointer angle a drag of the arc handle reads.

/** A protractor keeps an opening: 0° and 360° are no angle it can show. */
export const PROTRACTOR_MIN_ANGLE = 1;
export const PROTRACTOR_MAX_ANGLE = 359;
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
