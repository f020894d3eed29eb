// The axis-aligned box around a list of points.
import type { Vec3 } from '../model/types';

export interface VertexBox {
  min: Vec3;
  max: Vec3;
}

/** The smallest and largest coordinate on each axis, or null for no points. */
export function vertexBox(vertices: readonly Vec3[]): VertexBox | null {
  if (vertices.length === 0) return null;
  const min = { x: Infinity, y: Infinity, z: Infinity };
  const max = { x: -Infinity, y: -Infinity, z: -Infinity };
  for (const v of vertices) {
    if (v.x < min.x) min.x = v.x;
    if (v.y < min.y) min.y = v.y;
    if (v.z < min.z) min.z = v.z;
    if (v.x > max.x) max.x = v.x;
    if (v.y > max.y) max.y = v.y;
    if (v.z > max.z) max.z = v.z;
  }
  return { min, max };
}
