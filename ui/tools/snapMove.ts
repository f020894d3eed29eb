// Move snapping: the moving parts' points against the points of the parts
// near them (and the floor grid), and a single free point against the parts.
import { Vector3, type Object3D } from 'three';
import { expandObb, meshObb, obbsIntersect, type Obb } from '../geometry/obb';
import {
  GRID_FLOOR_MESH_ID,
  MOVE_SNAP_MAX_OBJECTS,
  SNAP_TIE_TOLERANCE,
  isShown,
  meshObjectId,
  meshSnapPoints,
  moveSnapThreshold,
  noModels,
  objectSizeOf,
  type MoveSnapResult,
  type SnapModelOf,
  type SnapPoint,
} from './snapPoints';

export interface SnapGrid {
  pitchM: number;
  subDiv: number;
}

/** Half the diagonal of a mesh's box (the 0.1 m stand-in box without a size). */
function halfDiagonal(mesh: Object3D): number {
  const s = objectSizeOf(mesh);
  return s ? Math.sqrt(s.x * s.x + s.y * s.y + s.z * s.z) / 2 : Math.sqrt(3) * 0.05;
}

/** Every other shown part whose box, grown by r, meets the box of a moving part grown by r. */
function moveCandidates(moving: readonly Object3D[], others: Iterable<Object3D>, r: number): Object3D[] {
  const movingSet = new Set(moving);
  const movingIds = new Set(moving.map(meshObjectId));
  const grown: Obb[] = moving.map((m) => expandObb(meshObb(m), r));
  // A sphere around each moving box rules out far parts before the box test.
  const spheres = moving.map((m) => ({ c: m.position, rad: halfDiagonal(m) + r }));
  const out: Object3D[] = [];
  for (const other of others) {
    const id = meshObjectId(other);
    if (!id || movingSet.has(other) || movingIds.has(id) || !isShown(other)) continue;
    const reach = halfDiagonal(other);
    let near = false;
    for (const s of spheres) {
      const gap = s.rad + reach;
      if (s.c.distanceToSquared(other.position) <= gap * gap) {
        near = true;
        break;
      }
    }
    if (!near) continue;
    const box = meshObb(other);
    if (grown.some((g) => obbsIntersect(g, box))) out.push(other);
  }
  return out;
}

function pointsOf(mesh: Object3D, type: SnapPoint['type'], modelOf: SnapModelOf, into: SnapPoint[]): void {
  const meshId = meshObjectId(mesh) ?? '';
  meshSnapPoints(mesh, modelOf).forEach((position, vertexIndex) => into.push({ type, meshId, vertexIndex, position }));
}

/** The four grid nodes around every moving point within r of the floor, each node once. */
function gridPoints(sources: readonly SnapPoint[], grid: SnapGrid, r: number, into: SnapPoint[]): void {
  const step = grid.pitchM / Math.max(1, grid.subDiv);
  if (!(step > 0) || !Number.isFinite(step)) return;
  const seen = new Set<string>();
  for (const src of sources) {
    const p = src.position;
    if (Math.abs(p.y) > r) continue;
    const x0 = Math.floor(p.x / step) * step;
    const z0 = Math.floor(p.z / step) * step;
    for (const x of [x0, x0 + step]) {
      for (const z of [z0, z0 + step]) {
        const key = `${x.toFixed(4)},${z.toFixed(4)}`;
        if (seen.has(key)) continue;
        seen.add(key);
        into.push({ type: 'dst', meshId: GRID_FLOOR_MESH_ID, vertexIndex: -1, position: new Vector3(x, 0, z) });
      }
    }
  }
}

/**
 * The nearest source-destination pairs within r, by a sweep over the points
 * sorted by x; pairs tied with the best (within the tolerance) join it.
 */
function nearestPairs(points: SnapPoint[], r: number): { src: SnapPoint[]; dst: SnapPoint[] } {
  points.sort((a, b) => a.position.x - b.position.x);
  const r2 = r * r;
  let best = Infinity;
  const src: SnapPoint[] = [];
  const dst: SnapPoint[] = [];
  for (let i = 0; i < points.length; i++) {
    const a = points[i];
    const pa = a.position;
    for (let j = i + 1; j < points.length; j++) {
      const b = points[j];
      const pb = b.position;
      const dx = pb.x - pa.x;
      if (dx > r) break;
      if (a.meshId === b.meshId || a.type === b.type) continue;
      const dy = pb.y - pa.y;
      const dz = pb.z - pa.z;
      if (Math.abs(dy) > r || Math.abs(dz) > r) continue;
      const d2 = dx * dx + dy * dy + dz * dz;
      if (d2 > r2) continue;
      const [s, d] = a.type === 'src' ? [a, b] : [b, a];
      if (d2 < best - SNAP_TIE_TOLERANCE) {
        best = d2;
        src.length = 0;
        dst.length = 0;
        src.push(s);
        dst.push(d);
      } else if (Math.abs(d2 - best) <= SNAP_TIE_TOLERANCE) {
        src.push(s);
        dst.push(d);
      }
    }
  }
  return { src, dst };
}

/**
 * Snaps moving parts to the nearest point of a nearby part or grid node.
 * `cameraDistance` sets the threshold (min(d x 0.008, 0.02) m). Null when
 * nothing or more than 20 parts move, or no pair lies within the threshold.
 */
export function computeMoveSnap(
  movingMeshes: readonly Object3D[],
  otherMeshes: Iterable<Object3D>,
  cameraDistance: number,
  grid: SnapGrid | null,
  modelOf: SnapModelOf = noModels,
): MoveSnapResult | null {
  if (movingMeshes.length === 0 || movingMeshes.length > MOVE_SNAP_MAX_OBJECTS) return null;
  const r = moveSnapThreshold(cameraDistance);
  if (!(r > 0)) return null;
  const candidates = moveCandidates(movingMeshes, otherMeshes, r);
  if (candidates.length === 0 && !grid) return null;
  const sources: SnapPoint[] = [];
  for (const mesh of movingMeshes) pointsOf(mesh, 'src', modelOf, sources);
  const points = [...sources];
  for (const mesh of candidates) pointsOf(mesh, 'dst', modelOf, points);
  if (grid) gridPoints(sources, grid, r, points);
  const { src, dst } = nearestPairs(points, r);
  if (src.length === 0) return null;
  return { srcVertices: src, dstVertices: dst, offset: dst[0].position.clone().sub(src[0].position) };
}

/** Snaps one point (a comment's handle) to the nearest snap point of a part around it. */
export function computePointSnap(
  point: Vector3,
  meshes: Iterable<Object3D>,
  excludedId: string | null,
  cameraDistance: number,
  modelOf: SnapModelOf = noModels,
): MoveSnapResult | null {
  const r = moveSnapThreshold(cameraDistance);
  if (!(r > 0)) return null;
  const r2 = r * r;
  let best = Infinity;
  const dst: SnapPoint[] = [];
  for (const mesh of meshes) {
    const id = meshObjectId(mesh);
    const size = objectSizeOf(mesh);
    if (!id || id === excludedId || !size || !isShown(mesh)) continue;
    const reach = Math.sqrt(size.x * size.x + size.y * size.y + size.z * size.z) / 2 + r;
    if (mesh.position.distanceToSquared(point) > reach * reach) continue;
    meshSnapPoints(mesh, modelOf).forEach((p, vertexIndex) => {
      const dx = p.x - point.x;
      const dy = p.y - point.y;
      const dz = p.z - point.z;
      if (Math.abs(dx) > r || Math.abs(dy) > r || Math.abs(dz) > r) return;
      const d2 = dx * dx + dy * dy + dz * dz;
      if (d2 > r2) return;
      if (d2 < best - SNAP_TIE_TOLERANCE) {
        best = d2;
        dst.length = 0;
      } else if (Math.abs(d2 - best) > SNAP_TIE_TOLERANCE) return;
      dst.push({ type: 'dst', meshId: id, vertexIndex, position: p });
    });
  }
  if (dst.length === 0) return null;
  const src = dst.map((): SnapPoint => ({ type: 'src', meshId: '', vertexIndex: -1, position: point.clone() }));
  return { srcVertices: src, dstVertices: dst, offset: dst[0].position.clone().sub(point) };
}
