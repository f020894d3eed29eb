import { BufferAttribute, BufferGeometry, Vector3 } from 'three';
import type { WaveBoardPlain } from '../model/types';
import { clampSlantCuts, sheetColumnLimits, sheetCutBreakpoints } from './endCuts';

export interface CorrugationParams {
  pitch: number;
  depth: number;
  segmentsPerWave: number;
  shape: 'sine' | 'trapezoidal';
}

export function corrugationParams(subType: string, sizeY?: number): CorrugationParams {
  if (subType === 'sineLarge') return { pitch: 0.0762, depth: 0.018, segmentsPerWave: 64, shape: 'sine' };
  if (subType === 'trapezoidal') {
    const depth = typeof sizeY === 'number' && Number.isFinite(sizeY) && sizeY > 0 ? sizeY : 0.015;
    return { pitch: 0.15, depth, segmentsPerWave: 4, shape: 'trapezoidal' };
  }
  return { pitch: 0.032, depth: 0.009, segmentsPerWave: 64, shape: 'sine' };
}

/**
 * Most points across a sheet: 64 per wave up to 10 m of the small corrugation,
 * fewer per wave beyond, so a wide sheet costs no more than a 10 m one.
 */
export const MAX_PROFILE_POINTS = 20_001;

export function corrugationProfile(width: number, params: CorrugationParams): { x: number; y: number }[] {
  const o = params.depth / 2;
  const x0 = -width / 2;
  const pts: { x: number; y: number }[] = [];
  if (params.shape === 'sine') {
    const n = Math.min(MAX_PROFILE_POINTS, Math.max(2, Math.ceil(width / (params.pitch / params.segmentsPerWave)) + 1));
    for (let i = 0; i < n; i++) {
      const x = x0 + (width * i) / (n - 1);
      pts.push({ x, y: o * Math.sin((2 * Math.PI * (x - x0)) / params.pitch) });
    }
    return pts;
  }
  const p = params.pitch;
  const template = [[0, o], [0.175 * p, o], [0.325 * p, -o], [0.675 * p, -o], [0.825 * p, o]];
  outer: for (let u = 0; u < width; u += p) {
    for (const [tx, ty] of template) {
      if (u + tx > width) break outer;
      pts.push({ x: x0 + u + tx, y: ty });
    }
  }
  if (pts.length === 0 || pts[pts.length - 1].x < x0 + width) {
    pts.push({ x: x0 + width, y: pts.length ? pts[pts.length - 1].y : 0 });
  }
  return pts;
}

export interface WaveProfilePoint {
  x: number;
  y: number;
  zFront: number;
  zBack: number;
}

type WaveInput = Pick<WaveBoardPlain, 'size' | 'subType' | 'slantCuts'>;

/** Profile points across the sheet with the z limits left by the end cuts. */
export function waveProfilePoints(plain: WaveInput): WaveProfilePoint[] {
  const { size } = plain;
  const base = corrugationProfile(size.x, corrugationParams(plain.subType, size.y));
  const uncut = base.map((p) => ({ x: p.x, y: p.y, zFront: size.z / 2, zBack: -size.z / 2 }));
  const cuts = clampSlantCuts(plain.slantCuts, size);
  if (cuts.length === 0) return uncut;
  const breaks = sheetCutBreakpoints(size, cuts);
  const withBreaks: { x: number; y: number }[] = [];
  for (let i = 0; i < base.length; i++) {
    if (i > 0) {
      const a = base[i - 1], b = base[i];
      for (const bx of breaks) {
        const last = withBreaks[withBreaks.length - 1];
        if (bx > a.x && bx < b.x && bx - last.x > 1e-9) {
          const t = (bx - a.x) / (b.x - a.x);
          withBreaks.push({ x: bx, y: a.y + (b.y - a.y) * t });
        }
      }
    }
    withBreaks.push(base[i]);
  }
  const limited = withBreaks
    .map((p) => ({ ...p, ...sheetColumnLimits(p.x, size, cuts) }))
    .filter((p) => !(p.zFront < p.zBack - 1e-9));
  return limited.length < 2 ? uncut : limited;
}

function profileNormals(pts: readonly { x: number; y: number }[]): [number, number][] {
  return pts.map((_, i) => {
    const a = pts[Math.max(0, i - 1)], b = pts[Math.min(pts.length - 1, i + 1)];
    const dx = b.x - a.x, dy = b.y - a.y;
    const len = Math.hypot(dx, dy);
    if (len < 1e-9) return [0, 1];
    let nx = -dy / len, ny = dx / len;
    if (ny < 0) { nx = -nx; ny = -ny; }
    return [nx, ny];
  });
}

export interface WaveSheetResult {
  geometry: BufferGeometry;
  profileRows: { back: Vector3[]; front: Vector3[] };
}

export function buildWaveSheetGeometry(plain: WaveInput): WaveSheetResult {
  const pts = waveProfilePoints(plain);
  const normals = profileNormals(pts);
  const width = plain.size.x || 1;
  const n = pts.length;
  const pos = new Float32Array(n * 2 * 3), nor = new Float32Array(n * 2 * 3), uv = new Float32Array(n * 2 * 2);
  pts.forEach((p, i) => {
    const u = p.x / width + 0.5;
    pos.set([p.x, p.y, p.zBack], i * 3);
    pos.set([p.x, p.y, p.zFront], (n + i) * 3);
    nor.set([normals[i][0], normals[i][1], 0], i * 3);
    nor.set([normals[i][0], normals[i][1], 0], (n + i) * 3);
    uv.set([u, 0], i * 2);
    uv.set([u, 1], (n + i) * 2);
  });
  const index: number[] = [];
  for (let e = 0; e + 1 < n; e++) index.push(e, n + e, n + e + 1, e, n + e + 1, e + 1);
  let g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(pos, 3));
  g.setAttribute('normal', new BufferAttribute(nor, 3));
  g.setAttribute('uv', new BufferAttribute(uv, 2));
  g.setIndex(index);
  if (corrugationParams(plain.subType, plain.size.y).shape === 'trapezoidal') {
    const flat = g.toNonIndexed();
    g.dispose();
    flat.computeVertexNormals();
    g = flat;
  }
  return {
    geometry: g,
    profileRows: {
      back: pts.map((p) => new Vector3(p.x, p.y, p.zBack)),
      front: pts.map((p) => new Vector3(p.x, p.y, p.zFront)),
    },
  };
}

/** The sheet as one closed solid of its wall thickness, for solid operations. */
export function buildWaveSheetSolidGeometry(plain: WaveInput & { thickness?: number }): BufferGeometry {
  const pts = waveProfilePoints(plain);
  const normals = profileNormals(pts);
  const h = Math.max(Number.isFinite(plain.thickness) ? (plain.thickness as number) : 0, 0.0001) / 2;
  const n = pts.length;
  // per point: 0 top-back, 1 top-front, 2 bottom-back, 3 bottom-front
  const pos = new Float32Array(n * 4 * 3);
  pts.forEach((p, i) => {
    const [nx, ny] = normals[i];
    pos.set([p.x + nx * h, p.y + ny * h, p.zBack, p.x + nx * h, p.y + ny * h, p.zFront,
      p.x - nx * h, p.y - ny * h, p.zBack, p.x - nx * h, p.y - ny * h, p.zFront], i * 12);
  });
  const idx: number[] = [];
  const quad = (a: number, b: number, c: number, d: number) => idx.push(a, b, c, a, c, d);
  for (let e = 0; e + 1 < n; e++) {
    const A = e * 4, B = (e + 1) * 4;
    quad(A, A + 1, B + 1, B); // top, faces +y
    quad(A + 2, B + 2, B + 3, A + 3); // bottom, faces -y
    quad(A + 1, A + 3, B + 3, B + 1); // front end, faces +z
    quad(A, B, B + 2, A + 2); // back end, faces -z
  }
  const L = (n - 1) * 4;
  quad(0, 2, 3, 1); // left edge, faces -x
  quad(L, L + 1, L + 3, L + 2); // right edge, faces +x
  const g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(pos, 3));
  g.setIndex(idx);
  g.computeVertexNormals();
  return g;
}
