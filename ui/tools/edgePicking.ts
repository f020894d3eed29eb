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

/** The box edge within `tolerance` metres of a local point (nearest first), or -1. */
export function boxEdgeNear(local: Vec3, size: Vec3, tolerance: number): number {
  let best = -1;
  let bestDistance = tolerance;
  const p = new Vector3();
  const along = new Vector3();
  const at = new Vector3(local.x, local.y, local.z);
  for (let i = 0; i < 12; i++) {
    const [a, b] = boxEdgeEndpoints(i, size)!;
    p.set(a.x, a.y, a.z);
    along.set(b.x - a.x, b.y - a.y, b.z - a.z);
    const t = Math.min(1, Math.max(0, at.clone().sub(p).dot(along) / along.lengthSq()));
    const d = at.distanceTo(p.addScaledVector(along, t));
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

/** The box face (0 +x, 1 −x, 2 +y, 3 −y, 4 +z, 5 −z) whose plane lies nearest a local point. */
export function boxFaceAt(local: Vec3, size: Vec3): number {
  const gaps = [
    Math.abs(size.x / 2 - Math.abs(local.x)), Math.abs(size.y / 2 - Math.abs(local.y)), Math.abs(size.z / 2 - Math.abs(local.z)),
  ];
  const axis = gaps.indexOf(Math.min(...gaps));
  const component = axis === 0 ? local.x : axis === 1 ? local.y : local.z;
  return axis * 2 + (component >= 0 ? 0 : 1);
}

/** The given box edges as segments in the part's frame. */
export function boxEdgeSegments(indices: readonly number[], size: Vec3): [Vector3, Vector3][] {
  return indices.flatMap((i) => {
    const ends = boxEdgeEndpoints(i, size);
    return ends ? [[new Vector3(ends[0].x, ends[0].y, ends[0].z), new Vector3(ends[1].x, ends[1].y, ends[1].z)] as [Vector3, Vector3]] : [];
  });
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
