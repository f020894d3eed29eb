// Resize snapping: a dragged face of a part against the points of the parts
// near it, and the other selected parts that grow along with it.
import { Quaternion, Vector3, type Object3D } from 'three';
import { expandObb, meshObb, obbsIntersect } from '../geometry/obb';
import {
  SNAP_TIE_TOLERANCE,
  isShown,
  meshObjectId,
  meshSnapPoints,
  noModels,
  objectSizeOf,
  resizeSnapSources,
  resizeSnapThreshold,
  worldRotationOf,
  type ResizeFace,
  type ResizeSnapResult,
  type SnapModelOf,
  type SnapPoint,
} from './snapPoints';

const MIN_SIZE_M = 0.001;
/** Corrections below this (1 micrometre) are no snap. */
const MIN_CORRECTION_SQ = 1e-12;
/** Pairs that meet after the correction within 0.1 mm are shown as snapped. */
const MET_AFTER_SQ = 1e-8;
/** Face normals this close count as parallel. */
const PARALLEL_TOLERANCE = 1e-4;

export const faceAxis = (face: ResizeFace): 'x' | 'z' => (face === 'xPlus' || face === 'xMinus' ? 'x' : 'z');
const faceSign = (face: ResizeFace): 1 | -1 => (face === 'xPlus' || face === 'zPlus' ? 1 : -1);
const localAxis = (axis: 'x' | 'z'): Vector3 => (axis === 'x' ? new Vector3(1, 0, 0) : new Vector3(0, 0, 1));
/** The face's outward normal in the part's own frame. */
const faceNormal = (face: ResizeFace): Vector3 => localAxis(faceAxis(face)).multiplyScalar(faceSign(face));

/**
 * Moves the dragged face of `mesh` onto the nearest point of a part near it,
 * counting only the distance along the face's axis. `symmetric` grows both
 * sides (the position stays). Null without a snap within
 * min(d x 0.015, 0.05) m.
 */
export function computeResizeSnap(
  mesh: Object3D,
  meshes: Iterable<Object3D>,
  face: ResizeFace,
  cameraDistance: number,
  symmetric: boolean,
  excludedIds: Iterable<string>,
  modelOf: SnapModelOf = noModels,
): ResizeSnapResult | null {
  const size = objectSizeOf(mesh);
  const id = meshObjectId(mesh);
  if (!size || !id) return null;
  const c = resizeSnapThreshold(cameraDistance);
  if (!(c > 0)) return null;
  const excluded = new Set(excludedIds);
  const own = expandObb(meshObb(mesh), c);
  const sources = resizeSnapSources(mesh, face, modelOf);
  if (sources.length === 0) return null;
  const rotation = worldRotationOf(mesh);
  const toLocal = rotation.clone().invert();
  const axis = faceAxis(face);
  const c2 = c * c;

  const dst: SnapPoint[] = [];
  for (const other of meshes) {
    const otherId = meshObjectId(other);
    if (!otherId || other === mesh || otherId === id || excluded.has(otherId) || !isShown(other)) continue;
    if (!obbsIntersect(own, expandObb(meshObb(other), c))) continue;
    meshSnapPoints(other, modelOf).forEach((position, vertexIndex) => dst.push({ type: 'dst', meshId: otherId, vertexIndex, position }));
  }
  if (dst.length === 0) return null;

  const diff = new Vector3();
  let best = Infinity;
  let first: { s: number; d: number; along: number } | null = null;
  for (let s = 0; s < sources.length; s++) {
    for (let d = 0; d < dst.length; d++) {
      diff.subVectors(dst[d].position, sources[s]).applyQuaternion(toLocal);
      const along = diff[axis];
      const sq = along * along;
      if (sq > c2) continue;
      if (sq < best - SNAP_TIE_TOLERANCE) {
        best = sq;
        first = { s, d, along };
      }
    }
  }
  if (!first || first.along * first.along < MIN_CORRECTION_SQ) return null;

  const correction = first.along;
  const change = correction * faceSign(face) * (symmetric ? 2 : 1);
  const newSize = new Vector3(size.x, size.y, size.z);
  newSize[axis] = Math.max(MIN_SIZE_M, size[axis] + change);
  const newPosition = mesh.position.clone();
  if (!symmetric) newPosition.addScaledVector(faceNormal(face).applyQuaternion(rotation), change / 2);

  // The face moves by the correction along the axis (both sides move on a symmetric one).
  const shift = localAxis(axis).applyQuaternion(rotation).multiplyScalar(correction);
  const srcVertices: SnapPoint[] = [];
  const dstVertices: SnapPoint[] = [];
  const moved = new Vector3();
  sources.forEach((source, s) => {
    moved.addVectors(source, shift);
    for (const d of dst) {
      if (moved.distanceToSquared(d.position) > MET_AFTER_SQ) continue;
      srcVertices.push({ type: 'src', meshId: id, vertexIndex: s, position: source.clone() });
      dstVertices.push(d);
    }
  });
  if (srcVertices.length === 0) {
    srcVertices.push({ type: 'src', meshId: id, vertexIndex: first.s, position: sources[first.s].clone() });
    dstVertices.push(dst[first.d]);
  }
  return { srcVertices, dstVertices, newSize, newPosition };
}

export interface MultiResizeTarget {
  id: string;
  axis: 'x' | 'z';
  /** +1 or -1: the side that moves; 0 when the target grows on both sides. */
  posSign: 1 | -1 | 0;
}

export interface MultiResizeCandidate {
  id: string;
  quaternion: Quaternion;
  excluded: boolean;
  symmetricAxes: { x: boolean; z: boolean };
}

const MULTI_FACE_ORDER: readonly ResizeFace[] = ['xPlus', 'xMinus', 'zPlus', 'zMinus'];

/**
 * For each face of the primary part, the other selected parts that have a face
 * pointing the same way (their first such face in the order xPlus, xMinus,
 * zPlus, zMinus): they grow with the primary when that face is dragged.
 */
export function findMultiResizeTargets(primaryRotation: Quaternion, targets: readonly MultiResizeCandidate[]): Map<ResizeFace, MultiResizeTarget[]> {
  const out = new Map<ResizeFace, MultiResizeTarget[]>();
  const turned = targets.map((t) => MULTI_FACE_ORDER.map((f) => faceNormal(f).applyQuaternion(t.quaternion)));
  for (const face of MULTI_FACE_ORDER) {
    const normal = faceNormal(face).applyQuaternion(primaryRotation);
    const list: MultiResizeTarget[] = [];
    targets.forEach((t, i) => {
      if (t.excluded) return;
      const k = turned[i].findIndex((n) => n.distanceTo(normal) <= PARALLEL_TOLERANCE);
      if (k < 0) return;
      const f = MULTI_FACE_ORDER[k];
      const axis = faceAxis(f);
      list.push({ id: t.id, axis, posSign: t.symmetricAxes[axis] ? 0 : faceSign(f) });
    });
    out.set(face, list);
  }
  return out;
}

/**
 * Grows a target by `delta` on its axis from its drag-start state: the size
 * stays at least 1 mm and at most `maxOnAxis`; the target moves by half the
 * actual change towards its grown side (not at all when it grows on both).
 */
export function applyResizeDelta(
  target: MultiResizeTarget,
  startSize: { x: number; y: number; z: number },
  startPosition: { x: number; y: number; z: number },
  rotation: Quaternion,
  delta: number,
  maxOnAxis?: number,
): { size: Vector3; position: Vector3 } {
  const axis = target.axis;
  const start = startSize[axis];
  let value = Math.max(MIN_SIZE_M, start + delta);
  if (maxOnAxis !== undefined && Number.isFinite(maxOnAxis)) value = Math.min(value, maxOnAxis);
  const size = new Vector3(startSize.x, startSize.y, startSize.z);
  size[axis] = value;
  const position = new Vector3(startPosition.x, startPosition.y, startPosition.z);
  if (target.posSign !== 0) position.addScaledVector(localAxis(axis).applyQuaternion(rotation), ((value - start) / 2) * target.posSign);
  return { size, position };
}
