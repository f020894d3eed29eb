// What the engine needs to turn a hover hit into an edge, rim or end of the edge
// tools. Everything works in the part's own frame (centre at the origin, no rotation).
import { Plane, type Ray, Vector3 } from 'three';
import {
  clampSlantCuts, findSlantCut, sheetEndDistanceFn, sheetEndPickBand, slantPlaneZ,
} from '../geometry/endCuts';
import { boxEdgeEndpoints } from '../geometry/halfSpaceSolid';
import type { SlantCut, Vec3 } from '../model/types';
import type { SlantCrossSection } from './slantCutRules';

/** Pointer tolerance around a cross-section or a sheet outline. */
export const END_PICK_TOLERANCE = 0.003;

const dist = (a: Vec3, b: Vec3) => Math.hypot(a.x - b.x, a.y - b.y, a.z - b.z);

/** The box edge whose end points are nearest to a hovered segment's (either orientation). */
export function nearestBoxEdgeIndex(a: Vec3, b: Vec3, size: Vec3): number {
  let best = 0;
  let bestSum = Number.POSITIVE_INFINITY;
  for (let i = 0; i < 12; i++) {
    const [p, q] = boxEdgeEndpoints(i, size)!;
    const sum = Math.min(dist(a, p) + dist(b, q), dist(a, q) + dist(b, p));
    if (sum < bestSum) {
      bestSum = sum;
      best = i;
    }
  }
  return best;
}

/** The rim on the side of a hit point: rim 0 for local z ≥ 0, else rim 1. */
export function rimAtLocalPoint(p: Vec3): 0 | 1 {
  return p.z >= 0 ? 0 : 1;
}

export interface EndPick {
  end: number;
  /** Distance along the ray, to compare with hits on other meshes. */
  distance: number;
}

function endPlane(end: 0 | 1, size: Vec3, cut: SlantCut | null): Plane {
  if (!cut) return new Plane(new Vector3(0, 0, 1), end === 0 ? -size.z / 2 : size.z / 2);
  const z0 = slantPlaneZ(0, 0, size, cut);
  const gx = slantPlaneZ(1, 0, size, cut) - z0;
  const gy = slantPlaneZ(0, 1, size, cut) - z0;
  return new Plane().setFromNormalAndCoplanarPoint(new Vector3(-gx, -gy, 1).normalize(), new Vector3(0, 0, z0));
}

/**
 * The end of a tube, steel section or sheet that a ray (in the part's frame) points at.
 * Tubes and sections: the nearer of the two end planes hit inside the cross-section;
 * sheets: a hit on the sheet's plane inside its cut outline, given to the nearest end
 * when it lies within twice that end's pick band.
 */
export function slantEndAtRay(ray: Ray, size: Vec3, crossSection: SlantCrossSection, cuts: readonly SlantCut[]): EndPick | null {
  const clamped = clampSlantCuts(cuts, size);
  const tol = END_PICK_TOLERANCE;
  if (crossSection === 'sheet') {
    const hit = ray.intersectPlane(new Plane(new Vector3(0, 1, 0), 0), new Vector3());
    if (!hit) return null;
    const p = { x: hit.x, z: hit.z };
    let best: { end: number; d: number } | null = null;
    for (const end of [0, 1, 2, 3]) {
      const f = sheetEndDistanceFn(size, clamped, end)(p);
      if (f > tol) return null;
      const d = Math.abs(f);
      if (d <= 2 * sheetEndPickBand(size, end) && (!best || d < best.d)) best = { end, d };
    }
    return best ? { end: best.end, distance: ray.origin.distanceTo(hit) } : null;
  }
  let pick: EndPick | null = null;
  for (const end of [0, 1] as const) {
    const hit = ray.intersectPlane(endPlane(end, size, findSlantCut(clamped, end)), new Vector3());
    if (!hit) continue;
    const inside = crossSection === 'circle'
      ? Math.hypot(hit.x, hit.y) <= size.x / 2 + tol
      : Math.abs(hit.x) <= size.x / 2 + tol && Math.abs(hit.y) <= size.y / 2 + tol;
    if (!inside) continue;
    const distance = ray.origin.distanceTo(hit);
    if (!pick || distance < pick.distance) pick = { end, distance };
  }
  return pick;
}
