// Synthetic pointers for driving the edge tools in tests: a camera and pixel/NDC pairs.
import { type Camera, PerspectiveCamera, Vector3 } from 'three';
import type { EdgeToolPointer } from './edgeToolTypes';

export const TEST_VIEW = { width: 800, height: 600 };

export function cameraAt(position: Vector3, target: Vector3, up = new Vector3(0, 1, 0)): PerspectiveCamera {
  const camera = new PerspectiveCamera(50, TEST_VIEW.width / TEST_VIEW.height, 0.01, 100);
  camera.position.copy(position);
  camera.up.copy(up);
  camera.lookAt(target);
  camera.updateMatrixWorld();
  return camera;
}

/** The pointer over a world point. */
export function pointerAt(camera: Camera, world: Vector3, shift = false): EdgeToolPointer {
  const n = world.clone().project(camera);
  return pointerAtNdc(camera, n.x, n.y, shift);
}

export function pointerAtNdc(camera: Camera, x: number, y: number, shift = false): EdgeToolPointer {
  const { width, height } = TEST_VIEW;
  return { ndc: { x, y }, pixel: { x: ((x + 1) / 2) * width, y: ((1 - y) / 2) * height }, camera, width, height, shift };
}

/** The same pointer moved by pixels. */
export function movedBy(p: EdgeToolPointer, dx: number, dy: number): EdgeToolPointer {
  const pixel = { x: p.pixel.x + dx, y: p.pixel.y + dy };
  return { ...p, pixel, ndc: { x: (pixel.x / p.width) * 2 - 1, y: 1 - (pixel.y / p.height) * 2 } };
}
