// Both dimensions of a box face at once: which axes they measure and on which sides they sit.
import { Matrix4, Quaternion, Vector3 } from 'three';
import type { BoxFaceName } from '../geometry/halfSpaceSolid';
import { BOX_FACE_NAMES } from '../geometry/halfSpaceSolid';
import type { Quat, Vec3 } from '../model/types';

export type Axis = 'x' | 'y' | 'z';
export type FaceDimensionPattern = 'default' | 'pattern2' | 'pattern3' | 'pattern4';

export const FACE_DIMENSION_AXES: Readonly<Record<BoxFaceName, { normal: Axis; sign: 1 | -1; first: Axis; second: Axis }>> = {
  xPlus: { normal: 'x', sign: 1, first: 'y', second: 'z' },
  xMinus: { normal: 'x', sign: -1, first: 'y', second: 'z' },
  yPlus: { normal: 'y', sign: 1, first: 'x', second: 'z' },
  yMinus: { normal: 'y', sign: -1, first: 'x', second: 'z' },
  zPlus: { normal: 'z', sign: 1, first: 'y', second: 'x' },
  zMinus: { normal: 'z', sign: -1, first: 'y', second: 'x' },
};

export interface FaceDimensionPatternRow {
  firstSide: 1 | -1;
  secondSide: 1 | -1;
  firstReversed: boolean;
  secondReversed: boolean;
}

export const FACE_DIMENSION_PATTERNS: Readonly<Record<FaceDimensionPattern, FaceDimensionPatternRow>> = {
  default: { firstSide: 1, secondSide: 1, firstReversed: true, secondReversed: false },
  pattern2: { firstSide: 1, secondSide: -1, firstReversed: true, secondReversed: true },
  pattern3: { firstSide: -1, secondSide: -1, firstReversed: false, secondReversed: true },
  pattern4: { firstSide: -1, secondSide: 1, firstReversed: false, secondReversed: false },
};

const ORDER: readonly FaceDimensionPattern[] = ['default', 'pattern2', 'pattern3', 'pattern4'];

export function nextFaceDimensionPattern(pattern: FaceDimensionPattern): FaceDimensionPattern {
  return ORDER[(ORDER.indexOf(pattern) + 1) % ORDER.length];
}

/** The face of a box's material index (0..5), or null. */
export function boxFaceOfMaterialIndex(index: number): BoxFaceName | null {
  return Number.isInteger(index) && index >= 0 && index < BOX_FACE_NAMES.length ? BOX_FACE_NAMES[index] : null;
}

export interface FaceDimensionPlacement {
  start: Vec3;
  end: Vec3;
  quaternion: Quat;
}

const unit = (axis: Axis): Vector3 => new Vector3(axis === 'x' ? 1 : 0, axis === 'y' ? 1 : 0, axis === 'z' ? 1 : 0);
const plainOf = (v: Vector3): Vec3 => ({ x: v.x, y: v.y, z: v.z });

/**
 * The two dimensions of a box's face (part frame: centred box of `size`, turned by `quaternion`,
 * at `position`): the first along the table's first axis, then the second.
 */
export function faceDimensionPlacements(
  face: BoxFaceName,
  pattern: FaceDimensionPattern,
  part: { size: Vec3; position: Vec3; quaternion: Quat },
): [FaceDimensionPlacement, FaceDimensionPlacement] {
  const axes = FACE_DIMENSION_AXES[face];
  const row = FACE_DIMENSION_PATTERNS[pattern];
  const half = (axis: Axis): number => part.size[axis] / 2;
  const turn = new Quaternion(part.quaternion.x, part.quaternion.y, part.quaternion.z, part.quaternion.w);
  const at = new Vector3(part.position.x, part.position.y, part.position.z);
  const one = (a: Axis, b: Axis, side: 1 | -1, reversed: boolean): FaceDimensionPlacement => {
    const base = unit(axes.normal).multiplyScalar(axes.sign * half(axes.normal)).addScaledVector(unit(b), side * half(b));
    let start = base.clone().addScaledVector(unit(a), -half(a));
    let end = base.clone().addScaledVector(unit(a), half(a));
    if (reversed) [start, end] = [end, start];
    start.applyQuaternion(turn).add(at);
    end.applyQuaternion(turn).add(at);
    const z = end.clone().sub(start).normalize();
    const x = unit(b).multiplyScalar(side).applyQuaternion(turn);
    x.addScaledVector(z, -x.dot(z)).normalize();
    const y = new Vector3().crossVectors(z, x);
    const q = new Quaternion().setFromRotationMatrix(new Matrix4().makeBasis(x, y, z)).normalize();
    return { start: plainOf(start), end: plainOf(end), quaternion: { x: q.x, y: q.y, z: q.z, w: q.w } };
  };
  return [one(axes.first, axes.second, row.firstSide, row.firstReversed), one(axes.second, axes.first, row.secondSide, row.secondReversed)];
}
