import { BufferAttribute, BufferGeometry } from 'three';
import type { EdgeCut, Vec3 } from '../model/types';
import { toCreasedNormalsPrecise } from './creaseNormals';

export interface HalfSpacePlane {
  normal: [number, number, number];
  offset: number;
}

export type BoxFaceName = 'xPlus' | 'xMinus' | 'yPlus' | 'yMinus' | 'zPlus' | 'zMinus';
export const BOX_FACE_NAMES: readonly BoxFaceName[] = ['xPlus', 'xMinus', 'yPlus', 'yMinus', 'zPlus', 'zMinus'];
export const BOX_FACE_KEYS = ['+X', '-X', '+Y', '-Y', '+Z', '-Z'] as const;

export interface TextureGroups {
  textured: ReadonlySet<string> | readonly string[];
  longAxis: 'x' | 'y' | 'z';
}

export interface ConvexGeometryOptions {
  textureGroups?: TextureGroups;
  smoothAngleDeg?: number;
}

export interface BoxCorners {
  FTR: Vec3; FBR: Vec3; FTL: Vec3; FBL: Vec3;
  BTR: Vec3; BBR: Vec3; BTL: Vec3; BBL: Vec3;
}

export interface BoxEdge {
  index: number;
  axis: 'x' | 'y' | 'z';
  signs: readonly [number, number];
  faceANormal: readonly [number, number, number];
  faceBNormal: readonly [number, number, number];
}

function edge(index: number, axis: 'x' | 'y' | 'z', s0: number, s1: number,
  a: [number, number, number], b: [number, number, number]): BoxEdge {
  return Object.freeze({ index, axis, signs: Object.freeze([s0, s1]) as readonly [number, number],
    faceANormal: Object.freeze(a) as readonly [number, number, number],
    faceBNormal: Object.freeze(b) as readonly [number, number, number] });
}

export const BOX_EDGES: readonly BoxEdge[] = Object.freeze([
  edge(0, 'x', 1, 1, [0, 1, 0], [0, 0, 1]),
  edge(1, 'x', 1, -1, [0, 1, 0], [0, 0, -1]),
  edge(2, 'x', -1, 1, [0, -1, 0], [0, 0, 1]),
  edge(3, 'x', -1, -1, [0, -1, 0], [0, 0, -1]),
  edge(4, 'y', 1, 1, [1, 0, 0], [0, 0, 1]),
  edge(5, 'y', 1, -1, [1, 0, 0], [0, 0, -1]),
  edge(6, 'y', -1, 1, [-1, 0, 0], [0, 0, 1]),
  edge(7, 'y', -1, -1, [-1, 0, 0], [0, 0, -1]),
  edge(8, 'z', 1, 1, [1, 0, 0], [0, 1, 0]),
  edge(9, 'z', 1, -1, [1, 0, 0], [0, -1, 0]),
  edge(10, 'z', -1, 1, [-1, 0, 0], [0, 1, 0]),
  edge(11, 'z', -1, -1, [-1, 0, 0], [0, -1, 0]),
]);

export const DEFAULT_CUT_ANGLES: readonly number[] = Object.freeze([0, 0, 0, 0, 0, 0, 0, 0]);

// A cut at 90 degrees or more has no finite plane; angles read from files stop short of it.
export const MAX_CUT_ANGLE_DEG = 89;

/** Eight finite angles, each kept within ±MAX_CUT_ANGLE_DEG. */
export function normalizeCutAngles(angles: unknown): number[] {
  const out = [...DEFAULT_CUT_ANGLES];
  if (!Array.isArray(angles)) return out;
  for (let i = 0; i < 8 && i < angles.length; i++) {
    const a: unknown = angles[i];
    if (typeof a === 'number' && Number.isFinite(a)) {
      out[i] = Math.max(-MAX_CUT_ANGLE_DEG, Math.min(MAX_CUT_ANGLE_DEG, a));
    }
  }
  return out;
}

export function getBoxEdge(index: number): BoxEdge | null {
  return Number.isInteger(index) && index >= 0 && index <= 11 ? BOX_EDGES[index] : null;
}

export function boxEdgeEndpoints(edgeIndex: number, size: Vec3): [Vec3, Vec3] | null {
  const e = getBoxEdge(edgeIndex);
  if (!e) return null;
  const [s0, s1] = e.signs;
  const hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  if (e.axis === 'x') return [{ x: -hx, y: s0 * hy, z: s1 * hz }, { x: hx, y: s0 * hy, z: s1 * hz }];
  if (e.axis === 'y') return [{ x: s0 * hx, y: -hy, z: s1 * hz }, { x: s0 * hx, y: hy, z: s1 * hz }];
  return [{ x: s0 * hx, y: s1 * hy, z: -hz }, { x: s0 * hx, y: s1 * hy, z: hz }];
}

const FACE_NORMALS: readonly (readonly [number, number, number])[] = [
  [1, 0, 0], [-1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1],
];

function sameVec(a: readonly number[], b: readonly number[]): boolean {
  return a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
}

export function boxFaceEdgeIndices(face: number): number[] {
  if (!Number.isInteger(face) || face < 0 || face > 5) return [];
  const n = FACE_NORMALS[face];
  return BOX_EDGES.filter((e) => sameVec(e.faceANormal, n) || sameVec(e.faceBNormal, n)).map((e) => e.index);
}

function edgePoint(e: BoxEdge, size: Vec3): [number, number, number] {
  const h = [size.x / 2, size.y / 2, size.z / 2];
  const [s0, s1] = e.signs;
  if (e.axis === 'x') return [0, s0 * h[1], s1 * h[2]];
  if (e.axis === 'y') return [s0 * h[0], 0, s1 * h[2]];
  return [s0 * h[0], s1 * h[1], 0];
}

function axisVector(axis: 'x' | 'y' | 'z'): [number, number, number] {
  return axis === 'x' ? [1, 0, 0] : axis === 'y' ? [0, 1, 0] : [0, 0, 1];
}

const dot = (a: readonly number[], b: readonly number[]) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a: readonly number[], b: readonly number[]): [number, number, number] =>
  [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];

function edgeCutPlanes(cut: EdgeCut, size: Vec3): HalfSpacePlane[] {
  const e = getBoxEdge(cut.edgeIndex);
  if (!e) return [];
  const dA = cut.faceADist, dB = cut.faceBDist;
  if (!(dA > 0) || !(dB > 0)) return [];
  const E = edgePoint(e, size);
  const nA = e.faceANormal, nB = e.faceBNormal;
  if (cut.mode === 'cut' || cut.mode === 'chamfer45') {
    const v = [nA[0] * dB + nB[0] * dA, nA[1] * dB + nB[1] * dA, nA[2] * dB + nB[2] * dA];
    const len = Math.hypot(v[0], v[1], v[2]);
    if (len < 1e-9) return [];
    const n: [number, number, number] = [v[0] / len, v[1] / len, v[2] / len];
    const q = [E[0] - nA[0] * dA, E[1] - nA[1] * dA, E[2] - nA[2] * dA];
    return [{ normal: n, offset: dot(n, q) }];
  }
  if (cut.mode === 'round' || cut.mode === 'roundEllipse') {
    const C = [0, 1, 2].map((k) => E[k] - nA[k] * dA - nB[k] * dB);
    const pts: number[][] = [];
    for (let i = 0; i <= 9; i++) {
      const t = (Math.PI / 2) * (i / 9);
      const c = Math.cos(t), s = Math.sin(t);
      pts.push([0, 1, 2].map((k) => C[k] + nA[k] * dA * c + nB[k] * dB * s));
    }
    const axis = axisVector(e.axis);
    const planes: HalfSpacePlane[] = [];
    for (let i = 0; i < 9; i++) {
      const a = pts[i], b = pts[i + 1];
      const c = cross(axis, [b[0] - a[0], b[1] - a[1], b[2] - a[2]]);
      const len = Math.hypot(c[0], c[1], c[2]);
      if (len < 1e-9) continue;
      let n: [number, number, number] = [c[0] / len, c[1] / len, c[2] / len];
      const mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2];
      if (dot(n, [E[0] - mid[0], E[1] - mid[1], E[2] - mid[2]]) < 0) n = [-n[0], -n[1], -n[2]];
      planes.push({ normal: n, offset: dot(n, a) });
    }
    return planes;
  }
  return [];
}

function hasSignificantAngle(angles: readonly number[]): boolean {
  return angles.some((a) => Math.abs(a) > 0.001);
}

/** The eight corners of a part with tilted ends and sides (angles already normalised). */
export function boxCorners(size: Vec3, cutAngles: readonly number[]): BoxCorners {
  const a = [...cutAngles];
  a[5] = -a[5];
  const hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  const T = (deg: number) => Math.tan((Math.abs(deg) * Math.PI) / 180);
  const line = (deg: number, zero: [number, number], pos: [number, number], neg: [number, number]) =>
    deg === 0 ? zero : deg > 0 ? pos : neg;
  const t0 = T(a[0]), t2 = T(a[2]), t4 = T(a[4]), t6 = T(a[6]);
  const front = line(a[0], [0, hz], [-t0, hz - hx * t0], [t0, hz - hx * t0]);
  const back = line(a[2], [0, -hz], [t2, hx * t2 - hz], [-t2, hx * t2 - hz]);
  const right = line(a[4], [0, hx], [-t4, hx - hz * t4], [t4, hx - hz * t4]);
  const left = line(a[6], [0, -hx], [t6, hz * t6 - hx], [-t6, hz * t6 - hx]);
  const corner = (zl: [number, number], xl: [number, number]) => {
    const [p, m] = zl, [q, k] = xl;
    const den = 1 - q * p;
    if (Math.abs(den) < 1e-6) return { x: k, z: m };
    const x = (q * m + k) / den;
    return { x, z: p * x + m };
  };
  const FR = corner(front, right), FL = corner(front, left), BR = corner(back, right), BL = corner(back, left);
  const t1 = T(a[1]), t3 = T(a[3]), t5 = T(a[5]), t7 = T(a[7]);
  const frontOff = (y: number) => (a[1] === 0 ? 0 : a[1] > 0 ? -(hy - y) * t1 : -(y + hy) * t1);
  const backOff = (y: number) => (a[3] === 0 ? 0 : a[3] > 0 ? (y + hy) * t3 : (hy - y) * t3);
  const rightOff = (y: number) => (a[5] === 0 ? 0 : a[5] > 0 ? -(hy - y) * t5 : -(y + hy) * t5);
  const leftOff = (y: number) => (a[7] === 0 ? 0 : a[7] > 0 ? (y + hy) * t7 : (hy - y) * t7);
  const pt = (c: { x: number; z: number }, y: number, side: (y: number) => number, end: (y: number) => number): Vec3 =>
    ({ x: c.x + side(y), y, z: c.z + end(y) });
  return {
    FTR: pt(FR, hy, rightOff, frontOff), FBR: pt(FR, -hy, rightOff, frontOff),
    FTL: pt(FL, hy, leftOff, frontOff), FBL: pt(FL, -hy, leftOff, frontOff),
    BTR: pt(BR, hy, rightOff, backOff), BBR: pt(BR, -hy, rightOff, backOff),
    BTL: pt(BL, hy, leftOff, backOff), BBL: pt(BL, -hy, leftOff, backOff),
  };
}

function planeThrough(p1: Vec3, p2: Vec3, p3: Vec3, hint: [number, number, number]): HalfSpacePlane {
  const u = [p2.x - p1.x, p2.y - p1.y, p2.z - p1.z];
  const v = [p3.x - p1.x, p3.y - p1.y, p3.z - p1.z];
  let n = cross(u, v);
  const len = Math.hypot(n[0], n[1], n[2]);
  if (len > 0) n = [n[0] / len, n[1] / len, n[2] / len];
  if (dot(n, hint) < 0) n = [-n[0], -n[1], -n[2]];
  return { normal: n, offset: n[0] * p1.x + n[1] * p1.y + n[2] * p1.z };
}

export function buildBoxSolidPlanes(size: Vec3, edgeCuts?: readonly EdgeCut[] | null, cutAngles?: readonly number[] | null): HalfSpacePlane[] {
  const angles = normalizeCutAngles(cutAngles ?? DEFAULT_CUT_ANGLES);
  const hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  let planes: HalfSpacePlane[];
  if (!hasSignificantAngle(angles)) {
    planes = [
      { normal: [1, 0, 0], offset: hx }, { normal: [-1, 0, 0], offset: hx },
      { normal: [0, 1, 0], offset: hy }, { normal: [0, -1, 0], offset: hy },
      { normal: [0, 0, 1], offset: hz }, { normal: [0, 0, -1], offset: hz },
    ];
  } else {
    const c = boxCorners(size, angles);
    planes = [
      planeThrough(c.FTR, c.BTR, c.BTL, [0, 1, 0]),
      planeThrough(c.FBR, c.FBL, c.BBL, [0, -1, 0]),
      planeThrough(c.FTR, c.FTL, c.FBL, [0, 0, 1]),
      planeThrough(c.BTR, c.BBR, c.BBL, [0, 0, -1]),
      planeThrough(c.FTR, c.FBR, c.BBR, [1, 0, 0]),
      planeThrough(c.FTL, c.BTL, c.BBL, [-1, 0, 0]),
    ];
  }
  for (const cut of edgeCuts ?? []) planes.push(...edgeCutPlanes(cut, size));
  return planes;
}

const INSIDE_TOL = 1e-7;
const DET_MIN = 1e-7;
const MERGE_D2 = 1e-12;

/** Box-face index (material index) of a face normal: dominant component, ties x, y, z. */
export function dominantBoxFace(nx: number, ny: number, nz: number): number {
  const ax = Math.abs(nx), ay = Math.abs(ny), az = Math.abs(nz);
  if (ax >= ay && ax >= az) return nx >= 0 ? 0 : 1;
  if (ay >= az) return ny >= 0 ? 2 : 3;
  return nz >= 0 ? 4 : 5;
}

/** Intersects the half-spaces into one triangle geometry (one set of vertices per face). */
export function buildConvexGeometry(planes: readonly HalfSpacePlane[], options: ConvexGeometryOptions = {}): BufferGeometry {
  const n = planes.length;
  const N = new Float64Array(n * 3), D = new Float64Array(n);
  for (let i = 0; i < n; i++) {
    N[i * 3] = planes[i].normal[0]; N[i * 3 + 1] = planes[i].normal[1]; N[i * 3 + 2] = planes[i].normal[2];
    D[i] = planes[i].offset;
  }
  const vx: number[] = [], vy: number[] = [], vz: number[] = [];
  const vPlanes: Set<number>[] = [];
  let lastOut = 0;
  for (let i = 0; i < n - 2; i++) {
    const ax = N[i * 3], ay = N[i * 3 + 1], az = N[i * 3 + 2], ad = D[i];
    for (let j = i + 1; j < n - 1; j++) {
      const bx = N[j * 3], by = N[j * 3 + 1], bz = N[j * 3 + 2], bd = D[j];
      // b x c terms reused for the determinant and Cramer's rule.
      const abx = ay * bz - az * by, aby = az * bx - ax * bz, abz = ax * by - ay * bx;
      if (abx * abx + aby * aby + abz * abz < 1e-28) {
        // Parallel pair: every triple with it has a zero determinant.
        continue;
      }
      for (let k = j + 1; k < n; k++) {
        const cx = N[k * 3], cy = N[k * 3 + 1], cz = N[k * 3 + 2], cd = D[k];
        const det = abx * cx + aby * cy + abz * cz;
        if (Math.abs(det) < DET_MIN) continue;
        // x = (d_a (b x c) + d_b (c x a) + d_c (a x b)) / det
        const bcx = by * cz - bz * cy, bcy = bz * cx - bx * cz, bcz = bx * cy - by * cx;
        const cax = cy * az - cz * ay, cay = cz * ax - cx * az, caz = cx * ay - cy * ax;
        const px = (ad * bcx + bd * cax + cd * abx) / det;
        const py = (ad * bcy + bd * cay + cd * aby) / det;
        const pz = (ad * bcz + bd * caz + cd * abz) / det;
        // The plane that rejected the last point is the likeliest to reject this one.
        if (N[lastOut * 3] * px + N[lastOut * 3 + 1] * py + N[lastOut * 3 + 2] * pz > D[lastOut] + INSIDE_TOL) continue;
        let inside = true;
        for (let m = 0; m < n; m++) {
          if (N[m * 3] * px + N[m * 3 + 1] * py + N[m * 3 + 2] * pz > D[m] + INSIDE_TOL) { inside = false; lastOut = m; break; }
        }
        if (!inside) continue;
        let found = -1;
        for (let v = 0; v < vx.length; v++) {
          const dx = vx[v] - px, dy = vy[v] - py, dz = vz[v] - pz;
          if (dx * dx + dy * dy + dz * dz < MERGE_D2) { found = v; break; }
        }
        if (found >= 0) {
          const s = vPlanes[found];
          s.add(i); s.add(j); s.add(k);
        } else {
          vx.push(px); vy.push(py); vz.push(pz);
          vPlanes.push(new Set([i, j, k]));
        }
      }
    }
  }

  const positions: number[] = [], normals: number[] = [], uvs: number[] = [], index: number[] = [];
  const faceMaterial: { start: number; count: number; mat: number }[] = [];
  const tg = options.textureGroups;
  const longAxis = tg ? axisVector(tg.longAxis) : null;
  for (let f = 0; f < n; f++) {
    const members: number[] = [];
    for (let v = 0; v < vx.length; v++) if (vPlanes[v].has(f)) members.push(v);
    if (members.length < 3) continue;
    const nx = N[f * 3], ny = N[f * 3 + 1], nz = N[f * 3 + 2];
    const normal = [nx, ny, nz];
    let cx = 0, cy = 0, cz = 0;
    for (const v of members) { cx += vx[v]; cy += vy[v]; cz += vz[v]; }
    cx /= members.length; cy /= members.length; cz /= members.length;
    const anx = Math.abs(nx), any = Math.abs(ny), anz = Math.abs(nz);
    const ref = anx <= any && anx <= anz ? [1, 0, 0] : any <= anz ? [0, 1, 0] : [0, 0, 1];
    let u = cross(normal, ref);
    const ul = Math.hypot(u[0], u[1], u[2]);
    u = [u[0] / ul, u[1] / ul, u[2] / ul];
    const w = cross(normal, u);
    const ang = new Map<number, number>();
    for (const v of members) {
      const dx = vx[v] - cx, dy = vy[v] - cy, dz = vz[v] - cz;
      ang.set(v, Math.atan2(dx * w[0] + dy * w[1] + dz * w[2], dx * u[0] + dy * u[1] + dz * u[2]));
    }
    members.sort((a, b) => ang.get(a)! - ang.get(b)!);

    // Texture directions in metres.
    let tref: number[];
    if (tg && longAxis) {
      if (Math.abs(dot(normal, longAxis)) < 0.9) tref = longAxis;
      else tref = anx <= any ? [1, 0, 0] : [0, 1, 0];
    } else {
      tref = any > 0.9 ? [0, 0, 1] : [0, 1, 0];
    }
    let tu = cross(tref, normal);
    const tl = Math.hypot(tu[0], tu[1], tu[2]) || 1;
    tu = [tu[0] / tl, tu[1] / tl, tu[2] / tl];
    const tv = cross(normal, tu);

    const base = positions.length / 3;
    for (const v of members) {
      positions.push(vx[v], vy[v], vz[v]);
      normals.push(nx, ny, nz);
      uvs.push(vx[v] * tu[0] + vy[v] * tu[1] + vz[v] * tu[2], vx[v] * tv[0] + vy[v] * tv[1] + vz[v] * tv[2]);
    }
    const start = index.length;
    for (let k = 1; k + 1 < members.length; k++) index.push(base, base + k, base + k + 1);
    if (tg) faceMaterial.push({ start, count: index.length - start, mat: dominantBoxFace(nx, ny, nz) });
  }

  const geometry = new BufferGeometry();
  geometry.setAttribute('position', new BufferAttribute(new Float32Array(positions), 3));
  geometry.setAttribute('normal', new BufferAttribute(new Float32Array(normals), 3));
  geometry.setAttribute('uv', new BufferAttribute(new Float32Array(uvs), 2));
  geometry.setIndex(index);
  if (tg) {
    for (const fm of faceMaterial) {
      const last = geometry.groups[geometry.groups.length - 1];
      if (last && last.materialIndex === fm.mat && last.start + last.count === fm.start) last.count += fm.count;
      else geometry.addGroup(fm.start, fm.count, fm.mat);
    }
  }
  if (options.smoothAngleDeg !== undefined && positions.length > 0) {
    const creased = toCreasedNormalsPrecise(geometry, options.smoothAngleDeg);
    geometry.dispose();
    return creased;
  }
  return geometry;
}

/**
 * Shrinks all edge cuts of a part when two cuts on opposite edges of one face would
 * need more than the face's width. Distances are rounded down to 0.5 mm so the
 * shrunken pair never overlaps again.
 */
export function scaleOverlappingEdgeCuts(edgeCuts: EdgeCut[], size: Vec3): void {
  let ratio = 0;
  const sizeAlong = (n: readonly number[]) => Math.abs(n[0]) * size.x + Math.abs(n[1]) * size.y + Math.abs(n[2]) * size.z;
  const opposite = (a: readonly number[], b: readonly number[]) =>
    Math.abs(a[0] + b[0]) < 1e-6 && Math.abs(a[1] + b[1]) < 1e-6 && Math.abs(a[2] + b[2]) < 1e-6;
  for (let ci = 0; ci < edgeCuts.length; ci++) {
    const c = edgeCuts[ci];
    const ec = getBoxEdge(c.edgeIndex);
    if (!ec) continue;
    for (const cFace of ['A', 'B'] as const) {
      const nF = cFace === 'A' ? ec.faceANormal : ec.faceBNormal;
      const cDist = cFace === 'A' ? c.faceADist : c.faceBDist;
      // the sign of c across its other face: second entry when F is A, first when B
      const cOtherSign = cFace === 'A' ? ec.signs[1] : ec.signs[0];
      for (let di = ci + 1; di < edgeCuts.length; di++) {
        const d = edgeCuts[di];
        const ed = getBoxEdge(d.edgeIndex);
        if (!ed || ed.axis !== ec.axis) continue;
        for (const dFace of ['A', 'B'] as const) {
          const nG = dFace === 'A' ? ed.faceANormal : ed.faceBNormal;
          if (!opposite(nF, nG)) continue;
          const dOtherSign = dFace === 'A' ? ed.signs[1] : ed.signs[0];
          if (dOtherSign !== cOtherSign) continue;
          const extent = sizeAlong(nF);
          if (extent < 1e-9) continue;
          const dDist = dFace === 'A' ? d.faceADist : d.faceBDist;
          ratio = Math.max(ratio, (Math.max(0, cDist) + Math.max(0, dDist)) / extent);
        }
      }
    }
  }
  if (ratio <= 1) return;
  const down = (v: number) => (Math.floor((v / ratio) * 2000 + 1e-6) / 2000);
  for (const cut of edgeCuts) {
    cut.faceADist = down(cut.faceADist);
    cut.faceBDist = down(cut.faceBDist);
  }
}
