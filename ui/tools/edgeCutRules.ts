// The numbers of the box-edge and rim cut tools: limits, stepping and how a value
// typed or dragged on one cone sets both distances. No scene objects here.
import { BOX_EDGES, getBoxEdge, scaleOverlappingEdgeCuts } from '../geometry/halfSpaceSolid';
import { maxRimFaceADist, maxRimFaceBDist } from '../geometry/endCuts';
import type { EdgeCut, EdgeCutMode, Vec3 } from '../model/types';

/** Distances move in steps of 0.5 mm. */
export const EDGE_VALUE_STEP = 0.0005;
export const DEFAULT_BEVEL_DEG = 45;
export const SELECTED_EDGE_COLOR = 0xff2020;

export type EdgeCone = 'A' | 'B';

/** The values a tool edits: the same for every selected edge. */
export interface EdgeCutValues {
  mode: EdgeCutMode;
  faceADist: number;
  faceBDist: number;
  bevelDeg: number;
}

export interface EdgeCutMaxima {
  a: number;
  b: number;
}

/** Nearest 0.5 mm step, never above `max` (a step down when rounding would pass it). */
export function roundToEdgeStep(value: number, max = Number.POSITIVE_INFINITY): number {
  const v = Math.max(0, Math.min(value, max));
  let steps = Math.round(v / EDGE_VALUE_STEP);
  if (steps * EDGE_VALUE_STEP > max + 1e-12) steps = Math.floor(max / EDGE_VALUE_STEP + 1e-9);
  return Math.max(0, steps) * EDGE_VALUE_STEP;
}

function sizeAlong(n: readonly number[], size: Vec3): number {
  return Math.abs(n[0]) * size.x + Math.abs(n[1]) * size.y + Math.abs(n[2]) * size.z;
}

/** The edge on the same axis that shares face A (cone A) or face B (cone B) with this edge. */
export function oppositeParallelEdge(edgeIndex: number, cone: EdgeCone): number | null {
  const e = getBoxEdge(edgeIndex);
  if (!e) return null;
  const want: [number, number] = cone === 'A' ? [-e.signs[0], e.signs[1]] : [e.signs[0], -e.signs[1]];
  const o = BOX_EDGES.find((x) => x.axis === e.axis && x.signs[0] === want[0] && x.signs[1] === want[1]);
  return o ? o.index : null;
}

/**
 * How far each cone of a box edge may go: the part's size along that face's normal;
 * with one edge selected, less what the opposite parallel edge already takes on that face.
 */
export function boxEdgeMaxima(edgeIndex: number, size: Vec3, edgeCuts: readonly EdgeCut[], selectedCount: number): EdgeCutMaxima | null {
  const e = getBoxEdge(edgeIndex);
  if (!e) return null;
  let a = sizeAlong(e.faceANormal, size);
  let b = sizeAlong(e.faceBNormal, size);
  if (selectedCount <= 1) {
    const oa = oppositeParallelEdge(edgeIndex, 'A');
    const ob = oppositeParallelEdge(edgeIndex, 'B');
    a -= Math.max(0, edgeCuts.find((c) => c.edgeIndex === oa)?.faceADist ?? 0);
    b -= Math.max(0, edgeCuts.find((c) => c.edgeIndex === ob)?.faceBDist ?? 0);
  }
  return { a: Math.max(0, a), b: Math.max(0, b) };
}

/** Rim limits: A radial, B axial; a round rim keeps both within the smaller. */
export function rimMaxima(mode: EdgeCutMode, radius: number, length: number, otherRimFaceBDist: number): EdgeCutMaxima {
  const a = Math.max(0, maxRimFaceADist(mode, radius));
  const b = maxRimFaceBDist(length, otherRimFaceBDist);
  if (mode === 'round') {
    const m = Math.min(a, b);
    return { a: m, b: m };
  }
  return { a, b };
}

/**
 * The values after `value` is set on one cone, by mode: a bevel keeps its angle, a round
 * keeps both equal, a cut or an elliptic round changes only that cone.
 */
export function applyEdgeValue(values: EdgeCutValues, cone: EdgeCone, value: number, max: EdgeCutMaxima): EdgeCutValues {
  if (!Number.isFinite(value) || value < 0) return values;
  const out = { ...values };
  if (values.mode === 'chamfer45') {
    const t = Math.tan((values.bevelDeg * Math.PI) / 180);
    if (!(t > 1e-9)) return values;
    let a = cone === 'A' ? value : value / t;
    let b = cone === 'A' ? value * t : value;
    if (a > max.a) { a = max.a; b = a * t; }
    if (b > max.b) { b = max.b; a = Math.min(b / t, max.a); }
    out.faceADist = roundToEdgeStep(a, max.a);
    out.faceBDist = roundToEdgeStep(b, max.b);
  } else if (values.mode === 'round') {
    const v = roundToEdgeStep(value, Math.min(max.a, max.b));
    out.faceADist = v;
    out.faceBDist = v;
  } else if (cone === 'A') {
    out.faceADist = roundToEdgeStep(value, max.a);
  } else {
    out.faceBDist = roundToEdgeStep(value, max.b);
  }
  return out;
}

/**
 * Switching the mode. `round` takes the mean of both distances; `chamfer45` on a box edge
 * takes its angle from the distances (on a rim it starts again at 45 degrees) and then
 * derives B from A; `cut` and `roundEllipse` keep the distances.
 */
export function switchEdgeMode(values: EdgeCutValues, mode: EdgeCutMode, max: EdgeCutMaxima, kind: 'box' | 'rim'): EdgeCutValues {
  let out: EdgeCutValues = { ...values, mode };
  if (mode === 'round') {
    out = applyEdgeValue(out, 'A', (values.faceADist + values.faceBDist) / 2, max);
  } else if (mode === 'chamfer45') {
    if (kind === 'rim') {
      out.bevelDeg = DEFAULT_BEVEL_DEG;
    } else if (values.faceADist > 1e-9 && values.faceBDist > 1e-9) {
      const deg = (Math.atan2(values.faceBDist, values.faceADist) * 180) / Math.PI;
      out.bevelDeg = Math.max(1, Math.min(89, deg));
    }
    if (out.faceADist > 1e-9) out = applyEdgeValue(out, 'A', out.faceADist, max);
  }
  return out;
}

/** With more than one edge selected only the modes that suit every edge may be chosen. */
export function isEdgeModeEnabled(mode: EdgeCutMode, selectedTotal: number): boolean {
  return selectedTotal <= 1 || (mode !== 'cut' && mode !== 'roundEllipse');
}

/** The mode change the multi-edge rule forces, or null when the current mode may stay. */
export function enforceMultiEdgeMode(values: EdgeCutValues, selectedTotal: number, max: EdgeCutMaxima): EdgeCutValues | null {
  if (isEdgeModeEnabled(values.mode, selectedTotal)) return null;
  return switchEdgeMode(values, 'chamfer45', max, 'box');
}

/** The read-only or editable angle of the label: derived in `cut`, the bevel in `chamfer45`. */
export function edgeAngleText(values: EdgeCutValues): { text: string; editable: boolean } {
  if (values.mode === 'cut') {
    const deg = values.faceADist <= 1e-9 ? 0 : (Math.atan2(values.faceBDist, values.faceADist) * 180) / Math.PI;
    return { text: `${deg.toFixed(1)}°`, editable: false };
  }
  if (values.mode === 'chamfer45') return { text: `${values.bevelDeg.toFixed(1)}°`, editable: true };
  return { text: '—', editable: false };
}

/** A typed bevel angle: kept within 1..89 degrees, then B follows from A. */
export function applyBevelAngle(values: EdgeCutValues, deg: number, max: EdgeCutMaxima): EdgeCutValues {
  if (!Number.isFinite(deg)) return values;
  const out = { ...values, bevelDeg: Math.max(1, Math.min(89, deg)) };
  return applyEdgeValue(out, 'A', out.faceADist, max);
}

export function edgeCutFromValues(edgeIndex: number, v: EdgeCutValues): EdgeCut {
  return { edgeIndex, mode: v.mode, faceADist: v.faceADist, faceBDist: v.faceBDist };
}

/** The selected edges with the current values, shrunk together where opposite cuts would meet. */
export function scaledEdgeList(indices: readonly number[], v: EdgeCutValues, size: Vec3): EdgeCut[] {
  const list = indices.map((i) => edgeCutFromValues(i, v));
  scaleOverlappingEdgeCuts(list, size);
  return list;
}

/**
 * The part's cut list with the edited edges put in: entries of the same edges are
 * replaced, and an edge whose two distances are 0 has no entry.
 */
export function mergeEdgeCuts(existing: readonly EdgeCut[] | undefined, edits: readonly EdgeCut[]): EdgeCut[] {
  const byEdge = new Map(edits.map((e) => [e.edgeIndex, e] as const));
  const hasCut = (e: EdgeCut) => e.faceADist > 0 || e.faceBDist > 0;
  const out: EdgeCut[] = [];
  for (const c of existing ?? []) {
    const e = byEdge.get(c.edgeIndex);
    if (!e) out.push(c);
    else if (hasCut(e)) out.push({ ...e });
    byEdge.delete(c.edgeIndex);
  }
  for (const e of byEdge.values()) if (hasCut(e)) out.push({ ...e });
  return out;
}

/** A rim entry kept within its limits; null when both distances are 0 (the rim has no cut). */
export function clampRimCut(cut: EdgeCut, radius: number, length: number, otherRimFaceBDist: number): EdgeCut | null {
  const a = Math.max(0, Math.min(cut.faceADist, maxRimFaceADist(cut.mode, radius)));
  const b = Math.max(0, Math.min(cut.faceBDist, maxRimFaceBDist(length, otherRimFaceBDist)));
  if (!(a > 0) && !(b > 0)) return null;
  return { ...cut, faceADist: a, faceBDist: b };
}

export function mergeRimCut(existing: readonly EdgeCut[] | undefined, rim: number, cut: EdgeCut | null): EdgeCut[] {
  const out: EdgeCut[] = [];
  let placed = false;
  for (const c of existing ?? []) {
    if (c.edgeIndex !== rim) out.push(c);
    else if (cut && !placed) { out.push({ ...cut, edgeIndex: rim }); placed = true; }
  }
  if (cut && !placed) out.push({ ...cut, edgeIndex: rim });
  return out;
}
