import { BoxGeometry, BufferGeometry } from 'three';
import type { Font } from 'three/examples/jsm/loaders/FontLoader.js';
import { TextGeometry } from 'three/examples/jsm/geometries/TextGeometry.js';
import type { Vec3 } from '../model/types';

export interface ExtrudeTextResult {
  geometry: BufferGeometry;
  aspectRatio: number;
  isFallback: boolean;
}

function fallback(size: Vec3): ExtrudeTextResult {
  return { geometry: new BoxGeometry(size.x, size.y, size.z), aspectRatio: 1, isFallback: true };
}

/** Text extruded in the given font and stretched to fill the size box exactly. */
export function buildExtrudeTextGeometry(text: string | undefined, size: Vec3, font: Font | null | undefined): ExtrudeTextResult {
  const content = text ? text : 'Text';
  if (!font) return fallback(size);
  const g = new TextGeometry(content, { font, size: 1, depth: 1, curveSegments: 6, bevelEnabled: false });
  g.computeBoundingBox();
  const box = g.boundingBox;
  if (!box || box.isEmpty()) {
    g.dispose();
    return fallback(size);
  }
  const c = box.getCenter(box.min.clone());
  g.translate(-c.x, -c.y, -c.z);
  const w = Math.max(box.max.x - box.min.x, 0.001);
  const h = Math.max(box.max.y - box.min.y, 0.001);
  const d = Math.max(box.max.z - box.min.z, 0.001);
  g.scale(size.x / w, size.y / h, size.z / d);
  g.computeBoundingBox();
  return { geometry: g, aspectRatio: w / h, isFallback: false };
}
