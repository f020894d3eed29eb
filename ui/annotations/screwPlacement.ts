// Where the screw tool puts a screw: the face under the pointer, its size and
// turn, the suggested screw length, and the part touching the face's far side.
import { Matrix4, Quaternion, Vector3, type Object3D, type Raycaster } from 'three';
import { SCREW_LENGTHS_MM } from '../geometry/screwStandards';
import { clipConvex, counterClockwise, polygonArea, type Point2 } from './convexClip';

export { nearestScrewDiameterIndex } from '../geometry/screwStandards';

/** The faces in material index order 0..5. */
export const SCREW_FACE_KEYS = ['+X', '-X', '+Y', '-Y', '+Z', '-Z'] as const;
export type ScrewFaceKey = (typeof SCREW_FACE_KEYS)[number];

/** The types a screw is driven into. */
export const SCREW_PART_TYPES: ReadonlySet<string> = new Set(['lumber', 'board']);

/** A mate this far behind the face (beyond the part's thickness) still touches it, metres. */
export const MATE_GAP_M = 0.0005;
/** The mate ray starts this far inside the face, metres. */
export const MATE_RAY_INSET_M = 0.0001;
const MIN_CONTACT_AREA_M2 = 1e-6;

export function faceKeyOfMaterialIndex(index: number): ScrewFaceKey | null {
  return Number.isInteger(index) && index >= 0 && index < 6 ? SCREW_FACE_KEYS[index] : null;
}

/** The part's thickness plus as much again (10..25 mm), up to the next length of the table. */
export function suggestScrewLengthMm(thicknessMm: number): number {
  const wanted = thicknessMm + Math.min(25, Math.max(10, thicknessMm));
  // a hair of slack so that 19 mm read back from metres still gives 40
  return SCREW_LENGTHS_MM.find((l) => l >= wanted - 1e-6) ?? SCREW_LENGTHS_MM[SCREW_LENGTHS_MM.length - 1];
}

/** The table's length nearest to a length in metres; the shorter one wins a tie. */
export function nearestScrewLengthMm(lengthM: number): number {
  let best = SCREW_LENGTHS_MM[0];
  let bestDiff = Infinity;
  for (const l of SCREW_LENGTHS_MM) {
    // to a nanometre, so that halfway values tie exactly
    const diff = Math.round(Math.abs(l - lengthM * 1000) * 1e6);
    if (diff < bestDiff) {
      best = l;
      bestDiff = diff;
    }
  }
  return best;
}

const AXIS_OF_FACE: Record<ScrewFaceKey, { axis: 'x' | 'y' | 'z'; sign: 1 | -1 }> = {
  '+X': { axis: 'x', sign: 1 },
  '-X': { axis: 'x', sign: -1 },
  '+Y': { axis: 'y', sign: 1 },
  '-Y': { axis: 'y', sign: -1 },
  '+Z': { axis: 'z', sign: 1 },
  '-Z': { axis: 'z', sign: -1 },
};

const deg = (d: number) => (d * Math.PI) / 180;
const X = new Vector3(1, 0, 0);
const Z = new Vector3(0, 0, 1);

/** The turn that makes a screw's local +y the face's outward normal. */
const FACE_TURNS: Record<ScrewFaceKey, Quaternion> = {
  '+Y': new Quaternion(),
  '-Y': new Quaternion().setFromAxisAngle(X, deg(180)),
  '+X': new Quaternion().setFromAxisAngle(Z, deg(270)),
  '-X': new Quaternion().setFromAxisAngle(Z, deg(-270)),
  '+Z': new Quaternion().setFromAxisAngle(X, deg(90)),
  '-Z': new Quaternion().setFromAxisAngle(X, deg(270)),
};

export function screwFaceTurn(faceKey: ScrewFaceKey): Quaternion {
  return FACE_TURNS[faceKey].clone();
}

/** The part a screw goes into: its size (metres) and its mesh for the world placement. */
export interface ScrewPartModel {
  readonly size: { x: number; y: number; z: number };
}

export interface ScrewMate {
  thickness: number;
  mateObjectId: string;
  /** The centre of the contact strip, when the faces overlap. */
  center?: Vector3 | null;
}

export interface ScrewFaceInfo {
  width: number;
  depth: number;
  thickness: number;
  faceCenter: Vector3;
  quaternion: Quaternion;
  faceKey: ScrewFaceKey;
  suggestedLengthM: number;
  mateObjectId: string | null;
}

function worldPlacement(mesh: Object3D): { position: Vector3; quaternion: Quaternion; matrix: Matrix4 } {
  mesh.updateWorldMatrix(true, false);
  const position = new Vector3();
  const quaternion = new Quaternion();
  mesh.matrixWorld.decompose(position, quaternion, new Vector3());
  // the box's own frame without scale: sizes are the record's
  const matrix = new Matrix4().compose(position, quaternion, new Vector3(1, 1, 1));
  return { position, quaternion, matrix };
}

function faceExtents(size: ScrewPartModel['size'], faceKey: ScrewFaceKey): { width: number; depth: number; thickness: number } {
  switch (AXIS_OF_FACE[faceKey].axis) {
    case 'x':
      return { width: size.y, depth: size.z, thickness: size.x };
    case 'y':
      return { width: size.x, depth: size.z, thickness: size.y };
    case 'z':
      return { width: size.x, depth: size.y, thickness: size.z };
  }
}

function faceCentreLocal(size: ScrewPartModel['size'], faceKey: ScrewFaceKey): Vector3 {
  const { axis, sign } = AXIS_OF_FACE[faceKey];
  const v = new Vector3();
  v[axis] = (sign * size[axis]) / 2;
  return v;
}

/** The face's size, centre and turn in the world, and the screw it suggests. */
export function screwFaceInfo(model: ScrewPartModel, mesh: Object3D, faceKey: ScrewFaceKey, mate?: ScrewMate | null): ScrewFaceInfo {
  const { width, depth, thickness } = faceExtents(model.size, faceKey);
  const { quaternion, matrix } = worldPlacement(mesh);
  const faceCenter = mate?.center ? mate.center.clone() : faceCentreLocal(model.size, faceKey).applyMatrix4(matrix);
  return {
    width,
    depth: mate ? mate.thickness : depth,
    thickness,
    faceCenter,
    quaternion: quaternion.clone().multiply(FACE_TURNS[faceKey]).normalize(),
    faceKey,
    suggestedLengthM: suggestScrewLengthMm(thickness * 1000) / 1000,
    mateObjectId: mate ? mate.mateObjectId : null,
  };
}

/** An object the mate ray may meet. */
export interface MateCandidate {
  id: string;
  type: string;
  locked: boolean;
  visible: boolean;
  size: { x: number; y: number; z: number };
  mesh: Object3D;
}

/** The thickness of a mate across a ray: the smaller of its two sizes across the ray's main local axis. */
export function mateThicknessAcross(size: MateCandidate['size'], localDirection: Vector3): number {
  const ax = Math.abs(localDirection.x);
  const ay = Math.abs(localDirection.y);
  const az = Math.abs(localDirection.z);
  if (ax >= ay && ax >= az) return Math.min(size.y, size.z);
  if (ay >= az) return Math.min(size.x, size.z);
  return Math.min(size.x, size.y);
}

/**
 * The part touching the far side of a face: a ray from just inside the face
 * runs through the part against the normal; the first visible, unlocked
 * non-screw object it meets within the part's thickness (and a hair) is the mate.
 */
export function findScrewMate(
  point: Vector3,
  normal: Vector3,
  thickness: number,
  candidates: readonly MateCandidate[],
  raycaster: Raycaster,
): { thickness: number; mateObjectId: string } | null {
  const direction = normal.clone().normalize().negate();
  const origin = point.clone().addScaledVector(direction, MATE_RAY_INSET_M);
  const reach = thickness + MATE_GAP_M + MATE_RAY_INSET_M;
  raycaster.set(origin, direction);
  raycaster.near = 0;
  raycaster.far = reach;
  let best: { distance: number; candidate: MateCandidate } | null = null;
  const centre = new Vector3();
  for (const c of candidates) {
    if (c.type === 'screw' || c.locked || !c.visible) continue;
    // parts whose bounding sphere the short ray cannot reach are not ray tested
    const e = c.mesh.matrixWorld.elements;
    centre.set(e[12], e[13], e[14]);
    const radius = 0.5 * Math.hypot(c.size.x, c.size.y, c.size.z) + MATE_GAP_M;
    if (centre.distanceTo(origin) > reach + radius || raycaster.ray.distanceSqToPoint(centre) > radius * radius) continue;
    for (const hit of raycaster.intersectObject(c.mesh, true)) {
      if (!(hit.object as { isMesh?: boolean }).isMesh || hit.distance > reach) continue;
      if (!best || hit.distance < best.distance) best = { distance: hit.distance, candidate: c };
      break;
    }
  }
  if (!best) return null;
  const { candidate } = best;
  const { quaternion } = worldPlacement(candidate.mesh);
  const local = direction.clone().applyQuaternion(quaternion.invert());
  return { thickness: mateThicknessAcross(candidate.size, local), mateObjectId: candidate.id };
}

/** The four corners of a box face in the world. */
function faceCorners(size: ScrewPartModel['size'], faceKey: ScrewFaceKey, matrix: Matrix4): Vector3[] {
  const { axis, sign } = AXIS_OF_FACE[faceKey];
  const [u, v] = (['x', 'y', 'z'] as const).filter((a) => a !== axis);
  const out: Vector3[] = [];
  for (const [su, sv] of [
    [-1, -1],
    [1, -1],
    [1, 1],
    [-1, 1],
  ]) {
    const p = new Vector3();
    p[axis] = (sign * size[axis]) / 2;
    p[u] = (su * size[u]) / 2;
    p[v] = (sv * size[v]) / 2;
    out.push(p.applyMatrix4(matrix));
  }
  return out;
}

/**
 * The centre of the strip where the hovered face meets the mate's opposite
 * face, in the world; null when no face of the mate faces it or they do not overlap.
 */
export function screwContactCenter(
  model: ScrewPartModel,
  mesh: Object3D,
  faceKey: ScrewFaceKey,
  normal: Vector3,
  mateModel: ScrewPartModel,
  mateMesh: Object3D,
): Vector3 | null {
  const n = normal.clone().normalize();
  const own = worldPlacement(mesh);
  const mate = worldPlacement(mateMesh);
  let mateFace: ScrewFaceKey | null = null;
  let mostOpposite = Infinity;
  for (const key of SCREW_FACE_KEYS) {
    const { axis, sign } = AXIS_OF_FACE[key];
    const outward = new Vector3();
    outward[axis] = sign;
    const dot = outward.applyQuaternion(mate.quaternion).dot(n);
    if (dot < mostOpposite) {
      mostOpposite = dot;
      mateFace = key;
    }
  }
  if (!mateFace || mostOpposite > -0.99) return null;

  const origin = faceCentreLocal(model.size, faceKey).applyMatrix4(own.matrix);
  const up = Math.abs(n.y) > 0.9 ? new Vector3(1, 0, 0) : new Vector3(0, 1, 0);
  const u = new Vector3().crossVectors(up, n).normalize();
  const v = new Vector3().crossVectors(n, u);
  const to2d = (p: Vector3): Point2 => {
    const d = p.clone().sub(origin);
    return [d.dot(u), d.dot(v)];
  };
  const a = counterClockwise(faceCorners(model.size, faceKey, own.matrix).map(to2d));
  const b = counterClockwise(faceCorners(mateModel.size, mateFace, mate.matrix).map(to2d));
  if (!boundsOverlap(a, b)) return null;
  const clipped = clipConvex(a, b);
  if (clipped.length < 3 || polygonArea(clipped) < MIN_CONTACT_AREA_M2) return null;
  let sx = 0;
  let sy = 0;
  for (const [x, y] of clipped) {
    sx += x;
    sy += y;
  }
  return origin.addScaledVector(u, sx / clipped.length).addScaledVector(v, sy / clipped.length);
}

function boundsOverlap(a: readonly Point2[], b: readonly Point2[]): boolean {
  const box = (p: readonly Point2[]) => ({
    minX: Math.min(...p.map((q) => q[0])),
    maxX: Math.max(...p.map((q) => q[0])),
    minY: Math.min(...p.map((q) => q[1])),
    maxY: Math.max(...p.map((q) => q[1])),
  });
  const A = box(a);
  const B = box(b);
  return A.minX < B.maxX && B.minX < A.maxX && A.minY < B.maxY && B.minY < A.maxY;
}
