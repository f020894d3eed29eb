// How a dimension between two points is turned: it lies flat where it can, its extension lines
// towards +x (or down for vertical runs), so dimensions read the same way round the model.
import { Quaternion, Vector3 } from 'three';
import type { Quat, Vec3 } from './types';

const EPS = 1e-10;
const X = new Vector3(1, 0, 0);
const Y = new Vector3(0, 1, 0);
const Z = new Vector3(0, 0, 1);

const acosClamped = (v: number): number => Math.acos(Math.min(1, Math.max(-1, v)));
const zeroed = (v: number): number => (Math.abs(v) < EPS ? 0 : v);

function toQuat(q: Quaternion): Quat {
  q.normalize();
  return { x: q.x, y: q.y, z: q.z, w: q.w };
}

/** The orientation of a dimension from a to b: its local z runs along the line. */
export function dimensionQuaternionFromPoints(a: Vec3, b: Vec3): Quat {
  const d = new Vector3(zeroed(b.x - a.x), zeroed(b.y - a.y), zeroed(b.z - a.z));
  if (d.x === 0 && d.y === 0) return toQuat(new Quaternion());
  if (d.z === 0) {
    d.normalize();
    if (d.x < 0) d.negate();
    const quarter = new Quaternion().setFromAxisAngle(X, Math.PI / 2);
    const turn = new Quaternion().setFromAxisAngle(Y, Math.PI - acosClamped(d.y));
    return toQuat(quarter.multiply(turn));
  }
  if (d.y === 0) {
    d.normalize();
    if (d.x < 0) d.negate();
    return toQuat(new Quaternion().setFromAxisAngle(Y, acosClamped(d.z)));
  }
  if (d.x === 0) {
    const quarter = new Quaternion().setFromAxisAngle(Z, Math.PI / 2);
    d.normalize();
    if (d.y > 0) d.negate();
    const turn = new Quaternion().setFromAxisAngle(Y, Math.PI - acosClamped(d.z));
    return toQuat(quarter.multiply(turn));
  }
  const h = new Vector3(d.x, 0, d.z).normalize();
  if (h.x < 0) h.negate();
  const yaw = new Quaternion().setFromAxisAngle(Y, acosClamped(h.z));
  d.normalize();
  if (d.y > 0) d.negate();
  const forward = Z.clone().applyQuaternion(yaw);
  const tilt = new Quaternion().setFromAxisAngle(X, acosClamped(d.dot(forward)));
  return toQuat(yaw.multiply(tilt));
}
