// Ordinate chains: every dimension measures from one origin along one axis, offset to one side.
import { Quaternion, Vector3 } from 'three';
import { dimensionQuaternionFromPoints } from '../model/dimensionOrientation';
import type { Quat, Vec3 } from '../model/types';

/** Offset of the chain's dimension lines from the measured points, metres. */
export const ORDINATE_OFFSET_DISTANCE = 0.075;
/** Dimensions closer than this to the previous one alternate their text level. */
export const ORDINATE_TEXT_LEVEL_DISTANCE = 0.03;
/** Points closer than this (metres) are the same point. */
export const SAME_POINT_DISTANCE = 0.0001;
// An axis within about 8 degrees of vertical cannot take world up as its offset.
const NEAR_VERTICAL_COS = Math.cos((8 * Math.PI) / 180);

const toVector = (v: Vec3): Vector3 => new Vector3(v.x, v.y, v.z);

/** Of the three axes (the origin object's, else the world's), the one most parallel to the direction, signed towards it. */
export function chooseOrdinateAxis(origin: Vec3, point: Vec3, axes: readonly Vector3[] | null): Vector3 | null {
  const dir = toVector(point).sub(toVector(origin));
  if (dir.length() < SAME_POINT_DISTANCE) return null;
  const candidates = axes ?? [new Vector3(1, 0, 0), new Vector3(0, 1, 0), new Vector3(0, 0, 1)];
  let best: Vector3 | null = null;
  let bestDot = -1;
  for (const a of candidates) {
    const n = a.clone().normalize();
    const d = n.dot(dir);
    if (Math.abs(d) > bestDot) {
      bestDot = Math.abs(d);
      best = d < 0 ? n.negate() : n;
    }
  }
  return best;
}

/** The side the chain's lines are drawn on: the direction's part across the axis, else up or x. */
export function ordinateOffsetDirection(origin: Vec3, point: Vec3, axis: Vector3): Vector3 {
  const dir = toVector(point).sub(toVector(origin));
  const across = dir.addScaledVector(axis, -dir.dot(axis));
  if (across.length() > 1e-6) return across.normalize();
  const fallback = Math.abs(axis.y) < NEAR_VERTICAL_COS ? new Vector3(0, 1, 0) : new Vector3(1, 0, 0);
  return fallback.addScaledVector(axis, -fallback.dot(axis)).normalize();
}

/** Signed distance of the point from the origin along the axis. */
export function ordinateDistance(origin: Vec3, point: Vec3, axis: Vector3): number {
  return toVector(point).sub(toVector(origin)).dot(axis);
}

/** 0, or the other level when the previous dimension ended within 30 mm of this one. */
export function nextOrdinateTextLevel(previous: { distance: number; level: number } | null, distance: number): number {
  if (!previous || Math.abs(distance - previous.distance) >= ORDINATE_TEXT_LEVEL_DISTANCE) return 0;
  return previous.level === 0 ? 1 : 0;
}

/** The dimension rule's orientation, its local z from start to end and its local x along the offset. */
export function computeOrdinateQuaternion(start: Vec3, end: Vec3, offsetDir: Vector3): Quat {
  const q0 = dimensionQuaternionFromPoints(start, end);
  const q = new Quaternion(q0.x, q0.y, q0.z, q0.w);
  const line = toVector(end).sub(toVector(start));
  if (new Vector3(0, 0, 1).applyQuaternion(q).dot(line) < 0) q.multiply(new Quaternion().setFromAxisAngle(new Vector3(1, 0, 0), Math.PI));
  const z = new Vector3(0, 0, 1).applyQuaternion(q);
  const want = offsetDir.clone().addScaledVector(z, -offsetDir.dot(z));
  if (want.length() > 1e-9) {
    want.normalize();
    const x = new Vector3(1, 0, 0).applyQuaternion(q);
    const angle = Math.atan2(new Vector3().crossVectors(x, want).dot(z), x.dot(want));
    q.multiply(new Quaternion().setFromAxisAngle(new Vector3(0, 0, 1), angle));
  }
  q.normalize();
  return { x: q.x, y: q.y, z: q.z, w: q.w };
}
