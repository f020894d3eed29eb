import { Box3, Matrix3, Matrix4, Object3D, Quaternion, Vector3 } from 'three';

export interface Obb {
  center: Vector3;
  halfSize: Vector3;
  /** Columns are the box's axes in world space. */
  axes: [Vector3, Vector3, Vector3];
}

export function meshObb(mesh: Object3D): Obb {
  mesh.updateMatrixWorld();
  const size = mesh.userData?.objectSize as Vector3 | { x: number; y: number; z: number } | undefined;
  const half = size ? new Vector3(size.x / 2, size.y / 2, size.z / 2) : new Vector3(0.05, 0.05, 0.05);
  const q = new Quaternion();
  mesh.matrixWorld.decompose(new Vector3(), q, new Vector3());
  const rot = new Matrix4().makeRotationFromQuaternion(q);
  const axes: [Vector3, Vector3, Vector3] = [new Vector3(), new Vector3(), new Vector3()];
  rot.extractBasis(axes[0], axes[1], axes[2]);
  return { center: mesh.position.clone(), halfSize: half, axes };
}

export function expandObb(box: Obb, margin: number): Obb {
  return {
    center: box.center.clone(),
    halfSize: box.halfSize.clone().addScalar(margin),
    axes: [box.axes[0].clone(), box.axes[1].clone(), box.axes[2].clone()],
  };
}

export function obbWorldBox(box: Obb): Box3 {
  const ext = new Vector3();
  for (let k = 0; k < 3; k++) {
    const a = box.axes[k], h = box.halfSize.getComponent(k);
    ext.x += Math.abs(a.x) * h;
    ext.y += Math.abs(a.y) * h;
    ext.z += Math.abs(a.z) * h;
  }
  return new Box3(box.center.clone().sub(ext), box.center.clone().add(ext));
}

const SAT_EPS = 1e-6;

/** Separating-axis test; boxes that touch count as intersecting. */
export function obbsIntersect(a: Obb, b: Obb, yOffsetA = 0): boolean {
  const ca = yOffsetA ? a.center.clone().setY(a.center.y + yOffsetA) : a.center;
  const t = new Vector3().subVectors(b.center, ca);
  const R = new Matrix3(), AbsR = new Matrix3();
  const r = R.elements, ar = AbsR.elements;
  for (let i = 0; i < 3; i++) for (let j = 0; j < 3; j++) {
    r[i * 3 + j] = a.axes[i].dot(b.axes[j]);
    ar[i * 3 + j] = Math.abs(r[i * 3 + j]) + SAT_EPS;
  }
  const ha = [a.halfSize.x, a.halfSize.y, a.halfSize.z], hb = [b.halfSize.x, b.halfSize.y, b.halfSize.z];
  const tt = [t.dot(a.axes[0]), t.dot(a.axes[1]), t.dot(a.axes[2])];
  for (let i = 0; i < 3; i++) {
    const ra = ha[i], rb = hb[0] * ar[i * 3] + hb[1] * ar[i * 3 + 1] + hb[2] * ar[i * 3 + 2];
    if (Math.abs(tt[i]) > ra + rb + SAT_EPS) return false;
  }
  for (let j = 0; j < 3; j++) {
    const ra = ha[0] * ar[j] + ha[1] * ar[3 + j] + ha[2] * ar[6 + j], rb = hb[j];
    if (Math.abs(tt[0] * r[j] + tt[1] * r[3 + j] + tt[2] * r[6 + j]) > ra + rb + SAT_EPS) return false;
  }
  for (let i = 0; i < 3; i++) for (let j = 0; j < 3; j++) {
    const i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    const ra = ha[i1] * ar[i2 * 3 + j] + ha[i2] * ar[i1 * 3 + j];
    const rb = hb[j1] * ar[i * 3 + j2] + hb[j2] * ar[i * 3 + j1];
    const d = Math.abs(tt[i2] * r[i1 * 3 + j] - tt[i1] * r[i2 * 3 + j]);
    if (d > ra + rb + SAT_EPS) return false;
  }
  return true;
}

/** Distance along -y from `origin` to the box, or null when the ray misses it. */
export function rayDownToObb(origin: Vector3, box: Obb): number | null {
  const d = new Vector3(0, -1, 0);
  const p = new Vector3().subVectors(origin, box.center);
  let tmin = -Infinity, tmax = Infinity;
  for (let k = 0; k < 3; k++) {
    const axis = box.axes[k], h = box.halfSize.getComponent(k);
    const e = axis.dot(p), f = axis.dot(d);
    if (Math.abs(f) < 1e-12) {
      if (Math.abs(e) > h) return null;
      continue;
    }
    let t1 = (-h - e) / f, t2 = (h - e) / f;
    if (t1 > t2) [t1, t2] = [t2, t1];
    tmin = Math.max(tmin, t1);
    tmax = Math.min(tmax, t2);
    if (tmin > tmax) return null;
  }
  if (tmax < 0) return null;
  return Math.max(0, tmin);
}
