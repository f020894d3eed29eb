import { BufferAttribute, BufferGeometry, CircleGeometry, PlaneGeometry } from 'three';
import type { EdgeCut, SlantCut, SlantCutAxis, Vec3 } from '../model/types';

export interface SheetCutLine {
  m: number;
  b: number;
  front: boolean;
}

export interface PointXZ {
  x: number;
  z: number;
}

export function oppositeEnd(end: number): number {
  return end === 0 ? 1 : end === 1 ? 0 : end === 2 ? 3 : 2;
}

export function isWidthEnd(end: number): boolean {
  return end === 2 || end === 3;
}

export function findSlantCut(cuts: readonly SlantCut[] | null | undefined, end: number): SlantCut | null {
  return cuts?.find((c) => c.end === end) ?? null;
}

export function findEdgeCut(cuts: readonly EdgeCut[] | null | undefined, edgeIndex: number): EdgeCut | null {
  return cuts?.find((c) => c.edgeIndex === edgeIndex) ?? null;
}

const tanDeg = (deg: number) => Math.tan((Math.abs(deg) * Math.PI) / 180);

export function slantPlaneZ(x: number, y: number, size: Vec3, cut: SlantCut): number {
  const hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  const s = tanDeg(cut.angleDeg);
  const pos = cut.angleDeg > 0;
  if (cut.end === 0) {
    if (cut.axis === 'y') return pos ? hz - (x + hx) * s : hz - (hx - x) * s;
    return pos ? hz - (hy - y) * s : hz - (y + hy) * s;
  }
  if (cut.axis === 'y') return pos ? (hx + x) * s - hz : (hx - x) * s - hz;
  return pos ? (y + hy) * s - hz : (hy - y) * s - hz;
}

export function slantPlaneX(z: number, size: Vec3, cut: SlantCut): number {
  const swapped = { x: size.z, y: size.y, z: size.x };
  return slantPlaneZ(z, 0, swapped, { end: cut.end === 2 ? 0 : 1, axis: 'y', angleDeg: cut.angleDeg });
}

export function maxSlantAngle(size: Vec3, axis: SlantCutAxis, sign: number, oppositeCut: SlantCut | null, end = 0): number {
  const s = isWidthEnd(end) ? { x: size.z, y: size.y, z: size.x } : size;
  let u = 0;
  if (oppositeCut && oppositeCut.angleDeg !== 0 && Number.isFinite(oppositeCut.angleDeg)) {
    const t = tanDeg(oppositeCut.angleDeg);
    if (oppositeCut.axis === 'xz') u = s.y * t;
    else if (axis === 'xz' || sign === 0 || Math.sign(oppositeCut.angleDeg) === Math.sign(sign)) u = s.x * t;
  }
  const run = axis === 'y' ? s.x : s.y;
  if (!(run > 1e-9) || !(s.z - u > 0)) return 0;
  const deg = (Math.atan((s.z - u) / run) * 180) / Math.PI - 0.01;
  return Math.max(0, Math.min(89, deg));
}

/**
 * The angle an end takes when `angleDeg` is asked for: its magnitude limited by
 * `maxSlantAngle` against the opposite end's cut and kept to 0.1 degree, sign kept.
 * The magnitude is rounded toward zero, so rounding never carries it past the limit.
 */
export function limitSlantAngle(angleDeg: number, size: Vec3, axis: SlantCutAxis, oppositeCut: SlantCut | null, end: number): number {
  if (!Number.isFinite(angleDeg) || angleDeg === 0) return 0;
  const sign = Math.sign(angleDeg);
  const limit = maxSlantAngle(size, axis, sign, oppositeCut, end);
  if (!(limit > 0)) return 0;
  const mag = Math.min(Math.abs(angleDeg), limit);
  // The small allowance keeps typed tenths (12.3) from dropping a step through float error.
  let tenths = Math.floor(mag * 10 + 1e-7);
  while (tenths > 0 && tenths / 10 > limit) tenths -= 1;
  return tenths === 0 ? 0 : sign * (tenths / 10);
}

/**
 * The cuts with every angle limited so that material is left. Cuts are taken in list
 * order and each is limited against the already clamped cut of the opposite end, so
 * two steep cuts share the length instead of both being removed.
 */
export function clampSlantCuts(cuts: readonly SlantCut[] | null | undefined, size: Vec3): SlantCut[] {
  const out: SlantCut[] = [];
  for (const cut of cuts ?? []) {
    if (!Number.isFinite(cut.angleDeg) || cut.angleDeg === 0) continue;
    const opposite = findSlantCut(out, oppositeEnd(cut.end));
    const limit = maxSlantAngle(size, cut.axis, Math.sign(cut.angleDeg), opposite, cut.end);
    if (!(limit > 0)) continue;
    const mag = Math.min(Math.abs(cut.angleDeg), limit);
    out.push({ end: cut.end, axis: cut.axis, angleDeg: Math.sign(cut.angleDeg) * mag });
  }
  return out;
}

export function slantCutsFromCutAngles(cutAngles: readonly number[] | null | undefined, includeWidthEnds = false): SlantCut[] {
  if (!cutAngles || cutAngles.length < 4) return [];
  const ok = (a: unknown): a is number => typeof a === 'number' && Number.isFinite(a) && a !== 0;
  const out: SlantCut[] = [];
  for (const t of [0, 1]) {
    if (ok(cutAngles[2 * t])) out.push({ end: t, axis: 'y', angleDeg: cutAngles[2 * t] });
    else if (ok(cutAngles[2 * t + 1])) out.push({ end: t, axis: 'xz', angleDeg: cutAngles[2 * t + 1] });
  }
  if (includeWidthEnds && cutAngles.length >= 8) {
    if (ok(cutAngles[4])) out.push({ end: 2, axis: 'y', angleDeg: cutAngles[4] });
    if (ok(cutAngles[6])) out.push({ end: 3, axis: 'y', angleDeg: cutAngles[6] });
  }
  return out;
}

export function applySlantCutsToGeometry(geometry: BufferGeometry, size: Vec3, cuts: readonly SlantCut[] | null | undefined, recomputeNormals: boolean): BufferGeometry {
  const front = findSlantCut(cuts, 0), back = findSlantCut(cuts, 1);
  const pos = geometry.getAttribute('position');
  if (pos && (front || back)) {
    for (let i = 0; i < pos.count; i++) {
      const x = pos.getX(i), y = pos.getY(i), z = pos.getZ(i);
      if (front && z > 1e-9) pos.setZ(i, slantPlaneZ(x, y, size, front));
      else if (back && z < -1e-9) pos.setZ(i, slantPlaneZ(x, y, size, back));
    }
    pos.needsUpdate = true;
  }
  if (recomputeNormals) geometry.computeVertexNormals();
  geometry.computeBoundingBox();
  geometry.computeBoundingSphere();
  return geometry;
}

export function buildEndCapOverlayGeometry(size: Vec3, shape: 'circle' | 'rect', cut: SlantCut | null, end: number): BufferGeometry {
  const g: BufferGeometry = shape === 'circle' ? new CircleGeometry(size.x / 2, 64) : new PlaneGeometry(size.x, size.y);
  const pos = g.getAttribute('position');
  for (let i = 0; i < pos.count; i++) {
    const x = pos.getX(i), y = pos.getY(i);
    pos.setZ(i, cut ? slantPlaneZ(x, y, size, cut) : end === 0 ? size.z / 2 : -size.z / 2);
  }
  g.computeVertexNormals();
  return g;
}

export function sheetCutLines(size: Vec3, cuts: readonly SlantCut[] | null | undefined): SheetCutLine[] {
  const lines: SheetCutLine[] = [];
  for (const cut of cuts ?? []) {
    if (!cut.angleDeg || cut.axis !== 'y') continue;
    if (isWidthEnd(cut.end)) {
      const c = slantPlaneX(0, size, cut);
      const d = slantPlaneX(1, size, cut) - c;
      if (Math.abs(d) < 1e-15) continue;
      lines.push({ m: 1 / d, b: -c / d, front: cut.angleDeg > 0 });
    } else {
      const c = slantPlaneZ(0, 0, size, cut);
      lines.push({ m: slantPlaneZ(1, 0, size, cut) - c, b: c, front: cut.end === 0 });
    }
  }
  return lines;
}

export function sheetColumnLimits(x: number, size: Vec3, cuts: readonly SlantCut[] | null | undefined): { zFront: number; zBack: number } {
  let zFront = size.z / 2, zBack = -size.z / 2;
  for (const l of sheetCutLines(size, cuts)) {
    const z = l.m * x + l.b;
    if (l.front) zFront = Math.min(zFront, z);
    else zBack = Math.max(zBack, z);
  }
  return { zFront, zBack };
}

export function sheetCutBreakpoints(size: Vec3, cuts: readonly SlantCut[] | null | undefined): number[] {
  const hx = size.x / 2, hz = size.z / 2;
  const lines: { m: number; b: number }[] = [...sheetCutLines(size, cuts), { m: 0, b: hz }, { m: 0, b: -hz }];
  const xs: number[] = [];
  for (let i = 0; i < lines.length; i++) {
    for (let j = i + 1; j < lines.length; j++) {
      const dm = lines[i].m - lines[j].m;
      if (Math.abs(dm) < 1e-12) continue;
      const x = (lines[j].b - lines[i].b) / dm;
      if (x > -hx + 1e-9 && x < hx - 1e-9) xs.push(x);
    }
  }
  xs.sort((a, b) => a - b);
  const out: number[] = [];
  for (const x of xs) if (out.length === 0 || x - out[out.length - 1] > 1e-9) out.push(x);
  return out;
}

export function clipPolygonXZ(points: readonly PointXZ[], f: (p: PointXZ) => number): PointXZ[] {
  const out: PointXZ[] = [];
  const add = (p: PointXZ) => {
    const last = out[out.length - 1];
    if (last && Math.abs(last.x - p.x) <= 1e-12 && Math.abs(last.z - p.z) <= 1e-12) return;
    out.push(p);
  };
  const n = points.length;
  for (let i = 0; i < n; i++) {
    const cur = points[i], prev = points[(i + n - 1) % n];
    const fc = f(cur), fp = f(prev);
    const inC = fc <= 1e-12, inP = fp <= 1e-12;
    if (inC !== inP && Math.abs(fp - fc) > 1e-15) {
      const t = fp / (fp - fc);
      add({ x: prev.x + (cur.x - prev.x) * t, z: prev.z + (cur.z - prev.z) * t });
    }
    if (inC) add({ x: cur.x, z: cur.z });
  }
  if (out.length > 1) {
    const a = out[0], b = out[out.length - 1];
    if (Math.abs(a.x - b.x) <= 1e-12 && Math.abs(a.z - b.z) <= 1e-12) out.pop();
  }
  return out;
}

export function sheetOutline(size: Vec3, cuts: readonly SlantCut[] | null | undefined): PointXZ[] {
  const hx = size.x / 2, hz = size.z / 2;
  let poly: PointXZ[] = [{ x: -hx, z: -hz }, { x: hx, z: -hz }, { x: hx, z: hz }, { x: -hx, z: hz }];
  for (const l of sheetCutLines(size, cuts)) {
    poly = clipPolygonXZ(poly, l.front ? (p) => p.z - (l.m * p.x + l.b) : (p) => l.m * p.x + l.b - p.z);
    if (poly.length < 3) return [];
  }
  return poly;
}

export function sheetEndDistanceFn(size: Vec3, cuts: readonly SlantCut[] | null | undefined, end: number): (p: PointXZ) => number {
  const cut = findSlantCut(cuts, end);
  const hx = size.x / 2, hz = size.z / 2;
  const planeCut = cut && cut.angleDeg && cut.axis === 'y' ? cut : null;
  if (end === 0 || end === 1) {
    const L = (x: number) => (planeCut ? slantPlaneZ(x, 0, size, planeCut) : end === 0 ? hz : -hz);
    return end === 0 ? (p) => p.z - L(p.x) : (p) => L(p.x) - p.z;
  }
  const W = (z: number) => (planeCut ? slantPlaneX(z, size, planeCut) : end === 2 ? hx : -hx);
  return end === 2 ? (p) => p.x - W(p.z) : (p) => W(p.z) - p.x;
}

export function sheetEndPickBand(size: Vec3, end: number): number {
  const extent = isWidthEnd(end) ? size.x : size.z;
  return Math.min(0.04, Math.max(0.01, 0.08 * extent));
}

function fanGeometryXZ(points: readonly PointXZ[]): BufferGeometry {
  const g = new BufferGeometry();
  const pos: number[] = [], nor: number[] = [], idx: number[] = [];
  for (const p of points) { pos.push(p.x, 0, p.z); nor.push(0, 1, 0); }
  for (let k = 1; k + 1 < points.length; k++) idx.push(0, k + 1, k);
  g.setAttribute('position', new BufferAttribute(new Float32Array(pos), 3));
  g.setAttribute('normal', new BufferAttribute(new Float32Array(nor), 3));
  g.setIndex(idx);
  return g;
}

/** Triangles of a fan over a plan outline, wound to face +y. */
export function fanIndicesFacingUp(points: readonly PointXZ[]): number[] {
  // signed area in the x-z plane; +y-facing triangles wind clockwise seen from +y in (x, z)
  let area = 0;
  for (let i = 0; i < points.length; i++) {
    const a = points[i], b = points[(i + 1) % points.length];
    area += a.x * b.z - b.x * a.z;
  }
  const idx: number[] = [];
  for (let k = 1; k + 1 < points.length; k++) {
    if (area > 0) idx.push(0, k + 1, k);
    else idx.push(0, k, k + 1);
  }
  return idx;
}

export function buildSheetEndOverlayGeometry(size: Vec3, cuts: readonly SlantCut[] | null | undefined, end: number, band = sheetEndPickBand(size, end)): BufferGeometry {
  const outline = sheetOutline(size, cuts);
  if (outline.length < 3) return new BufferGeometry();
  const f = sheetEndDistanceFn(size, cuts, end);
  const strip = clipPolygonXZ(outline, (p) => -band - f(p));
  if (strip.length < 3) return new BufferGeometry();
  const g = fanGeometryXZ(strip);
  g.setIndex(fanIndicesFacingUp(strip));
  return g;
}

export function sheetEndSegment(size: Vec3, cuts: readonly SlantCut[] | null | undefined, end: number): { a: PointXZ; b: PointXZ } | null {
  const f = sheetEndDistanceFn(size, cuts, end);
  const pts = sheetOutline(size, cuts).filter((p) => Math.abs(f(p)) < 1e-7);
  if (pts.length < 2) return null;
  const key = (p: PointXZ) => (isWidthEnd(end) ? p.z : p.x);
  let a = pts[0], b = pts[0];
  for (const p of pts) {
    if (key(p) < key(a)) a = p;
    if (key(p) > key(b)) b = p;
  }
  if (key(b) - key(a) < 1e-9) return null;
  return { a, b };
}

export function rimSign(rim: number): 1 | -1 | null {
  return rim === 0 ? 1 : rim === 1 ? -1 : null;
}

export function rimOffset(rim: number, length: number): number | null {
  const s = rimSign(rim);
  return s === null ? null : (s * length) / 2;
}

export function maxRimFaceADist(mode: string, radius: number): number {
  return mode === 'cut' ? 2 * radius : radius;
}

export function maxRimFaceBDist(length: number, otherRimFaceBDist = 0): number {
  return Math.max(0, length - Math.max(0, otherRimFaceBDist));
}

export function minSizeForRoundEdgeCuts(roundEdgeCuts: readonly EdgeCut[] | null | undefined): Vec3 {
  if (!roundEdgeCuts || roundEdgeCuts.length === 0) return { x: 0.001, y: 0.001, z: 0.001 };
  let maxA = 0, b0 = 0, b1 = 0;
  for (const c of roundEdgeCuts) {
    maxA = Math.max(maxA, c.faceADist || 0);
    if (c.edgeIndex === 0) b0 = Math.max(b0, c.faceBDist || 0);
    if (c.edgeIndex === 1) b1 = Math.max(b1, c.faceBDist || 0);
  }
  const xy = Math.max(0.001, 2 * maxA);
  return { x: xy, y: xy, z: Math.max(0.001, b0 + b1) };
}
