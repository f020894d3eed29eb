// Where comments, text boards and pictures are placed: the comment display
// patterns, the quarter turns on faces and on the floor, and the size a picture
// takes on a face.
import { Quaternion, Vector3 } from 'three';
import type { Quat, Vec3 } from '../model/types';

export const COMMENT_PATTERN_COUNT = 8;
/** The text anchor of a new comment lies this far from its arrow point (metres). */
export const COMMENT_TEXT_OFFSET: Readonly<Vec3> = { x: 0.08, y: 0.06, z: 0 };
/** The longer side of a picture placed on the floor (metres). */
export const FLOOR_PICTURE_SIDE = 0.3;

const Y_AXIS = new Vector3(0, 1, 0);
const X_AXIS = new Vector3(1, 0, 0);
const Z_AXIS = new Vector3(0, 0, 1);

/** Patterns 1..4 stand upright turned about the vertical; 5..8 lie flat turned about their normal. */
export function quaternionFromCommentDispPattern(n: number): Quaternion {
  const pattern = Number.isInteger(n) && n >= 1 && n <= COMMENT_PATTERN_COUNT ? n : 1;
  if (pattern <= 4) return new Quaternion().setFromAxisAngle(Y_AXIS, ((pattern - 1) * Math.PI) / 2);
  const flat = new Quaternion().setFromAxisAngle(X_AXIS, -Math.PI / 2);
  return new Quaternion().setFromAxisAngle(Y_AXIS, ((pattern - 5) * Math.PI) / 2).multiply(flat);
}

export function nextCommentDispPattern(n: number): number {
  return (n % COMMENT_PATTERN_COUNT) + 1;
}

/** "+X" … "−Z" of a box material index; "+Y" when missing or out of range. */
export function faceKeyFromMaterialIndex(index: number | null | undefined): string {
  const keys = ['+X', '-X', '+Y', '-Y', '+Z', '-Z'];
  return typeof index === 'number' && Number.isInteger(index) && index >= 0 && index < 6 ? keys[index] : '+Y';
}

/** The turn that lays a flat object (+y up) onto a box face, by material index (xPlus, xMinus, yPlus, yMinus, zPlus, zMinus). */
export function boxFaceTurn(materialIndex: number): Quaternion {
  const q = new Quaternion();
  switch (materialIndex) {
    case 0:
      return q.setFromAxisAngle(Z_AXIS, (270 * Math.PI) / 180);
    case 1:
      return q.setFromAxisAngle(Z_AXIS, (-270 * Math.PI) / 180);
    case 3:
      return q.setFromAxisAngle(X_AXIS, Math.PI);
    case 4:
      return q.setFromAxisAngle(X_AXIS, Math.PI / 2);
    case 5:
      return q.setFromAxisAngle(X_AXIS, (270 * Math.PI) / 180);
    default:
      return q;
  }
}

/** `step` quarter turns about the local y axis. */
function stepTurn(step: number): Quaternion {
  return new Quaternion().setFromAxisAngle(Y_AXIS, (((step % 4) + 4) % 4) * (Math.PI / 2));
}

/** On the floor: `step` quarter turns about the vertical. */
export function floorQuaternion(step: number): Quaternion {
  return stepTurn(step);
}

/** A text board on a face: the shortest turn from +y to the face normal, then `step` quarter turns about its own y. */
export function textBoardFaceQuaternion(normal: Vector3, step: number): Quaternion {
  const n = normal.clone().normalize();
  return new Quaternion().setFromUnitVectors(Y_AXIS, n).multiply(stepTurn(step));
}

export interface PictureSize {
  width: number;
  depth: number;
}

/**
 * The largest size of the image's proportions (width ÷ depth = `aspect`) that fits
 * a face W across and D along; W and D change places for odd steps.
 */
export function fitPictureToFace(faceWidth: number, faceDepth: number, aspect: number, step = 0): PictureSize {
  const a = Number.isFinite(aspect) && aspect > 0 ? aspect : 1;
  const odd = ((step % 2) + 2) % 2 === 1;
  const W = odd ? faceDepth : faceWidth;
  const D = odd ? faceWidth : faceDepth;
  if (D / W > 1 / a) return { width: W, depth: W / a };
  return { width: D * a, depth: D };
}

/** On the floor a picture is 0.3 m on its longer side. */
export function floorPictureSize(aspect: number): PictureSize {
  const a = Number.isFinite(aspect) && aspect > 0 ? aspect : 1;
  return a >= 1 ? { width: FLOOR_PICTURE_SIDE, depth: FLOOR_PICTURE_SIDE / a } : { width: FLOOR_PICTURE_SIDE * a, depth: FLOOR_PICTURE_SIDE };
}

export interface PicturePlacement {
  position: Vec3;
  quaternion: Quat;
  size: Vec3;
}

/** A part's box as the picture placement reads it. */
export interface FaceHost {
  size: Vec3;
  position: Vec3;
  quaternion: Quat;
}

const toQuat = (q: Quaternion): Quat => ({ x: q.x, y: q.y, z: q.z, w: q.w });

/** A picture on the face `materialIndex` of a part: at the face's centre, fitted to it, turned by the step. */
export function picturePlacementOnFace(host: FaceHost, materialIndex: number, aspect: number, step: number): PicturePlacement {
  const part = new Quaternion(host.quaternion.x, host.quaternion.y, host.quaternion.z, host.quaternion.w);
  const face = boxFaceTurn(materialIndex);
  const local = face.clone().multiply(stepTurn(step));
  const half = new Vector3(host.size.x / 2, host.size.y / 2, host.size.z / 2);
  const normal = Y_AXIS.clone().applyQuaternion(face);
  const extentAlong = (axis: Vector3) => Math.abs(axis.x) * host.size.x + Math.abs(axis.y) * host.size.y + Math.abs(axis.z) * host.size.z;
  // the face's extents as the unturned picture sees them
  const across = extentAlong(X_AXIS.clone().applyQuaternion(face));
  const along = extentAlong(Z_AXIS.clone().applyQuaternion(face));
  const { width, depth } = fitPictureToFace(across, along, aspect, step);
  const centre = new Vector3(normal.x * half.x, normal.y * half.y, normal.z * half.z)
    .applyQuaternion(part)
    .add(new Vector3(host.position.x, host.position.y, host.position.z));
  return {
    position: { x: centre.x, y: centre.y, z: centre.z },
    quaternion: toQuat(part.multiply(local)),
    size: { x: width, y: 0, z: depth },
  };
}

/** A picture on the floor under a point: at height 0, turned by the step. */
export function picturePlacementOnFloor(point: Vec3, aspect: number, step: number): PicturePlacement {
  const { width, depth } = floorPictureSize(aspect);
  return { position: { x: point.x, y: 0, z: point.z }, quaternion: toQuat(floorQuaternion(step)), size: { x: width, y: 0, z: depth } };
}
