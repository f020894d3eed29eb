import { BufferAttribute, BufferGeometry } from 'three';
import type { EdgeCut } from '../model/types';
import { toCreasedNormalsPrecise } from './creaseNormals';
import { findEdgeCut } from './endCuts';

export type LatheFace = 'side' | 'top' | 'bottom';

export interface LatheProfilePoint {
  r: number;
  z: number;
  face: LatheFace;
}

export const LATHE_GROUP_INDEX: Record<LatheFace, number> = { side: 0, top: 1, bottom: 2 };

/** Segments around a lathed solid so that the chord sagitta stays at or under 0.15 mm. */
export function radialSegmentsFor(radius: number): number {
  if (!(typeof radius === 'number') || !(radius > 0) || !Number.isFinite(radius)) return 32;
  let n = Math.ceil(Math.PI / Math.sqrt((2 * 0.00015) / radius));
  n = Math.ceil(n / 4) * 4;
  return Math.max(32, Math.min(96, n));
}

function rimDepths(cut: EdgeCut | null): { A: number; B: number; mode: string } | null {
  if (!cut) return null;
  const A = Math.max(0, cut.faceADist || 0), B = Math.max(0, cut.faceBDist || 0);
  if (!(A > 0) || !(B > 0)) return null;
  return { A, B, mode: cut.mode };
}

function rimPoints(R: number, A: number, B: number, mode: string, zf: number, zs: number, rimSegments: number): LatheProfilePoint[] {
  const s = Math.max(0, R - A);
  if (mode === 'round' || mode === 'roundEllipse') {
    const c = zf >= zs ? 1 : -1;
    const pts: LatheProfilePoint[] = [];
    for (let i = 0; i <= rimSegments; i++) {
      const t = (Math.PI / 2) * (i / rimSegments);
      pts.push({ r: s + A * Math.cos(t), z: zs + c * B * Math.sin(t), face: 'side' });
    }
    return pts;
  }
  return [{ r: R, z: zs, face: 'side' }, { r: s, z: zf, face: 'side' }];
}

export function buildLatheProfile(radius: number, length: number, topRimCut: EdgeCut | null, bottomRimCut: EdgeCut | null, rimSegments = 8): LatheProfilePoint[] {
  const a = length / 2;
  const top = rimDepths(topRimCut), bottom = rimDepths(bottomRimCut);
  const rTop = Math.max(0, radius - (top?.A ?? 0));
  const rBottom = Math.max(0, radius - (bottom?.A ?? 0));
  const pts: LatheProfilePoint[] = [{ r: 0, z: a, face: 'top' }, { r: rTop, z: a, face: 'top' }];
  if (top) pts.push(...rimPoints(radius, top.A, top.B, top.mode, a, a - top.B, rimSegments).reverse());
  else pts.push({ r: radius, z: a, face: 'side' });
  pts.push({ r: radius, z: bottom ? -a + bottom.B : -a, face: 'side' });
  if (bottom) pts.push(...rimPoints(radius, bottom.A, bottom.B, bottom.mode, -a, -a + bottom.B, rimSegments).slice(1));
  pts.push({ r: rBottom, z: -a, face: 'bottom' }, { r: 0, z: -a, face: 'bottom' });
  return pts;
}

/**
 * Lathed solid about z. Each ring carries a duplicated seam column (u = 0 and u = 1)
 * so a texture wraps the side once instead of being squeezed into the last strip.
 */
export function buildLatheGeometry(radius: number, length: number, roundEdgeCuts: readonly EdgeCut[] | null | undefined, radialSegments = 32, rimSegments = 8): BufferGeometry {
  const profile = buildLatheProfile(radius, length, findEdgeCut(roundEdgeCuts, 0), findEdgeCut(roundEdgeCuts, 1), rimSegments);
  return latheFromProfile(profile, radialSegments);
}

export function latheFromProfile(profile: readonly LatheProfilePoint[], radialSegments: number, creaseDeg = 30): BufferGeometry {
  const seg = Math.max(3, Math.floor(radialSegments));
  const cols = seg + 1;
  let zmin = Infinity, zmax = -Infinity, rmax = 0;
  for (const p of profile) { zmin = Math.min(zmin, p.z); zmax = Math.max(zmax, p.z); rmax = Math.max(rmax, p.r); }
  const zspan = zmax - zmin || 1;
  if (rmax === 0) rmax = 1;
  const pos: number[] = [], uv: number[] = [];
  for (const p of profile) {
    for (let j = 0; j < cols; j++) {
      const ang = (2 * Math.PI * j) / seg;
      const x = Math.cos(ang) * p.r, y = Math.sin(ang) * p.r;
      pos.push(x, y, p.z);
      if (p.face === 'side') uv.push(j / seg, (p.z - zmin) / zspan);
      else uv.push(0.5 + x / (2 * rmax), 0.5 + y / (2 * rmax));
    }
  }
  const lists: Record<LatheFace, number[]> = { side: [], top: [], bottom: [] };
  for (let i = 0; i + 1 < profile.length; i++) {
    const p = profile[i], q = profile[i + 1];
    if (p.face !== q.face) continue;
    const out = lists[p.face];
    const pAxis = p.r < 1e-9, qAxis = q.r < 1e-9;
    if (pAxis && qAxis) continue;
    const a = i * cols, b = (i + 1) * cols;
    for (let j = 0; j < seg; j++) {
      if (pAxis) out.push(a + j, b + j, b + j + 1);
      else if (qAxis) out.push(a + j, b + j, a + j + 1);
      else out.push(a + j, b + j, b + j + 1, a + j, b + j + 1, a + j + 1);
    }
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(new Float32Array(pos), 3));
  g.setAttribute('uv', new BufferAttribute(new Float32Array(uv), 2));
  const index: number[] = [];
  (['side', 'top', 'bottom'] as const).forEach((face) => {
    const start = index.length;
    index.push(...lists[face]);
    g.addGroup(start, lists[face].length, LATHE_GROUP_INDEX[face]);
  });
  g.setIndex(index);
  const creased = toCreasedNormalsPrecise(g, creaseDeg);
  g.dispose();
  return creased;
}
