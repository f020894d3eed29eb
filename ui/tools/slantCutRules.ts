// The numbers of the end-cut tool: the angle a drag point stands for, snapping, the
// wheel step and the one-axis-per-end rule. Cut planes and limits live in endCuts.
import { findSlantCut, isWidthEnd, limitSlantAngle, oppositeEnd } from '../geometry/endCuts';
import type { SlantCut, SlantCutAxis, Vec3 } from '../model/types';

export type SlantCrossSection = 'rect' | 'circle' | 'sheet';
export type ConeSide = 1 | -1;

export interface SlantCutChange {
  end: number;
  axis: SlantCutAxis;
  angleDeg: number;
}

const SNAP_STEP_DEG = 15;
const SNAP_WITHIN_DEG = 2.5;

/** Axis 'xz' turns the end in elevation: only the length ends of parts with a height have it. */
export function slantAxesOf(end: number, crossSection: SlantCrossSection): SlantCutAxis[] {
  return crossSection === 'sheet' || isWidthEnd(end) ? ['y'] : ['y', 'xz'];
}

/** How far a point (part frame) lies inside the part from the end's face; 0 outside. */
export function inwardDistance(end: number, p: Vec3, size: Vec3): number {
  const hx = size.x / 2, hz = size.z / 2;
  const v = end === 0 ? hz - p.z : end === 1 ? p.z + hz : end === 2 ? hx - p.x : p.x + hx;
  return Math.max(0, v);
}

/**
 * The distances across the end from the side where a positive cut keeps the full length
 * (`positive`) and from the other side (`negative`).
 */
export function runsAcrossEnd(end: number, axis: SlantCutAxis, p: Vec3, size: Vec3): { positive: number; negative: number } {
  const hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  if (isWidthEnd(end)) return { positive: p.z + hz, negative: hz - p.z };
  if (axis === 'y') return { positive: p.x + hx, negative: hx - p.x };
  return end === 0 ? { positive: hy - p.y, negative: p.y + hy } : { positive: p.y + hy, negative: hy - p.y };
}

/** The signed angle whose cut line passes through `p`: of the two, the one nearer the current angle. */
export function slantAngleAtPoint(end: number, axis: SlantCutAxis, p: Vec3, size: Vec3, currentDeg: number, side: ConeSide): number {
  const v = inwardDistance(end, p, size);
  const runs = runsAcrossEnd(end, axis, p, size);
  const deg = (r: number) => (Math.atan2(v, Math.max(1e-9, r)) * 180) / Math.PI;
  const pos = deg(runs.positive);
  const neg = -deg(runs.negative);
  const target = currentDeg === 0 ? 0.001 * side : currentDeg;
  return Math.abs(pos - target) <= Math.abs(neg - target) ? pos : neg;
}

/** Within 2.5 degrees of a multiple of 15 the angle takes that multiple. */
export function snapSlantAngle(deg: number): number {
  const near = Math.round(deg / SNAP_STEP_DEG) * SNAP_STEP_DEG;
  return Math.abs(deg - near) <= SNAP_WITHIN_DEG ? near : deg;
}

/** One wheel step series: 1 degree per step away from zero for +1, toward it for -1; stops at 0. */
export function wheelSlantAngle(currentDeg: number, steps: number, side: ConeSide): number {
  const dir = currentDeg === 0 ? side : Math.sign(currentDeg);
  const next = currentDeg + steps * dir;
  if (currentDeg !== 0 && Math.sign(next) !== Math.sign(currentDeg)) return 0;
  return next;
}

/** A typed angle takes the sign of the current one (or of the hovered cone's side). */
export function typedSlantAngle(typed: number, currentDeg: number, side: ConeSide): number | null {
  if (!Number.isFinite(typed)) return null;
  const sign = currentDeg !== 0 ? Math.sign(currentDeg) : side;
  return sign * Math.abs(typed);
}

/** The change that setting an end's angle makes: limited against the opposite end, 0.1 degree steps. */
export function slantCutChange(end: number, axis: SlantCutAxis, angleDeg: number, size: Vec3, cuts: readonly SlantCut[]): SlantCutChange {
  const opposite = findSlantCut(cuts, oppositeEnd(end));
  return { end, axis, angleDeg: limitSlantAngle(angleDeg, size, axis, opposite, end) };
}

/** The part's end cuts with one end replaced; an angle of (about) 0 removes the end's cut. */
export function mergeSlantCut(existing: readonly SlantCut[] | undefined, change: SlantCutChange): SlantCut[] {
  const out: SlantCut[] = [];
  const keep = Math.abs(change.angleDeg) > 1e-9;
  let placed = false;
  for (const c of existing ?? []) {
    if (c.end !== change.end) out.push(c);
    else if (keep && !placed) { out.push({ ...change }); placed = true; }
  }
  if (keep && !placed) out.push({ ...change });
  return out;
}

/** The plan and elevation angles of an end (at most one of them is non-zero). */
export function endAngles(cuts: readonly SlantCut[] | undefined, end: number): { y: number; xz: number } {
  const c = findSlantCut(cuts, end);
  return { y: c && c.axis === 'y' ? c.angleDeg : 0, xz: c && c.axis === 'xz' ? c.angleDeg : 0 };
}
