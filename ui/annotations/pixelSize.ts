// How many metres one screen pixel covers at a point, and whether a flat
// annotation is seen exactly edge-on.
import { Vector3, type Camera, type Object3D, type OrthographicCamera, type PerspectiveCamera } from 'three';

const scratchA = new Vector3();
const scratchB = new Vector3();
export const UP_NORMAL: Readonly<Vector3> = new Vector3(0, 1, 0);

/** Metres per screen pixel at `point` for a viewport `height` pixels high. */
export function pixelSizeAt(camera: Camera, point: Vector3, height: number): number {
  const h = height > 0 ? height : 1;
  const ortho = camera as OrthographicCamera;
  if (ortho.isOrthographicCamera) return (ortho.top - ortho.bottom) / (ortho.zoom || 1) / h;
  const persp = camera as PerspectiveCamera;
  const distance = scratchA.setFromMatrixPosition(camera.matrixWorld).distanceTo(point);
  const fov = ((persp.fov ?? 50) * Math.PI) / 180;
  return (2 * distance * Math.tan(fov / 2)) / h;
}

/**
 * True when the object's face (its local `normal`, +y by default) is seen edge-on:
 * |normal · view direction| ≤ 0.01, the direction from the camera to the object
 * (perspective) or the camera's forward direction (orthographic).
 */
export function isObjectFaceEdgeOn(mesh: Object3D, camera: Camera, cameraPosition: Vector3, normal: Readonly<Vector3> = UP_NORMAL): boolean {
  // the last render's world matrix; a parent that moved since is a frame late at worst
  if (!mesh.parent) mesh.updateMatrixWorld();
  const n = scratchA.copy(normal).transformDirection(mesh.matrixWorld);
  let direction: Vector3;
  if ((camera as OrthographicCamera).isOrthographicCamera) direction = camera.getWorldDirection(scratchB);
  else {
    direction = scratchB.setFromMatrixPosition(mesh.matrixWorld).sub(cameraPosition);
    if (direction.lengthSq() === 0) return false;
    direction.normalize();
  }
  return Math.abs(n.dot(direction)) <= 0.01;
}
