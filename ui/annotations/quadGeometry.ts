// The flat quad of text boards and pictures: lying in its x-z plane, facing +y.
import { BufferAttribute, BufferGeometry } from 'three';

/** Texture corners of an upright image: u along +x, the image's top towards −z. */
const BASE_UV: readonly (readonly [number, number])[] = [
  [0, 1],
  [1, 1],
  [0, 0],
  [1, 0],
];

/** Quarter turns of a content rotation in degrees (0..3). */
export function quarterTurnsOf(rotationDeg: number): number {
  const turns = Math.round((Number.isFinite(rotationDeg) ? rotationDeg : 0) / 90);
  return ((turns % 4) + 4) % 4;
}

/** A width × depth quad facing +y whose texture corners turn by `rotationDeg` in quarter steps. */
export function buildQuadGeometry(width: number, depth: number, rotationDeg = 0): BufferGeometry {
  const w = width / 2;
  const d = depth / 2;
  // corners: (−w, −d), (w, −d), (−w, d), (w, d)
  const positions = new Float32Array([-w, 0, -d, w, 0, -d, -w, 0, d, w, 0, d]);
  const normals = new Float32Array([0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0]);
  const turns = quarterTurnsOf(rotationDeg);
  const uvs = new Float32Array(8);
  for (let i = 0; i < 4; i++) {
    let [u, v] = BASE_UV[i];
    // a quarter turn of the image about its centre, counter-clockwise as seen from above
    for (let k = 0; k < turns; k++) [u, v] = [v, 1 - u];
    uvs[i * 2] = u;
    uvs[i * 2 + 1] = v;
  }
  const geometry = new BufferGeometry();
  geometry.setAttribute('position', new BufferAttribute(positions, 3));
  geometry.setAttribute('normal', new BufferAttribute(normals, 3));
  geometry.setAttribute('uv', new BufferAttribute(uvs, 2));
  geometry.setIndex([0, 2, 3, 0, 3, 1]);
  geometry.computeBoundingBox();
  geometry.computeBoundingSphere();
  return geometry;
}
