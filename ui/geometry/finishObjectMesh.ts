import { BufferGeometry, Color, LineBasicMaterial, LineSegments, Material, Mesh, Object3D, SRGBColorSpace, Vector3 } from 'three';
import type { ColorRGB, ObjectPlain } from '../model/types';
import { edgeLineGeometry } from './edgeLines';

export const EDGE_LINE_ANGLE_DEG = 35;

const NO_OUTLINE_TYPES = new Set(['screw', 'picture', 'dimension', 'protractor', 'textBoard', 'tube']);
const AABB_EDGE_TYPES = new Set(['waveBoard', 'wireMesh', 'steelProfile']);

/** Line colour darker than the part: 55 % of a dark colour, 32 % of white. */
export function edgeLineColor(color: ColorRGB): Color {
  const L = 0.2126 * color.r + 0.7152 * color.g + 0.0722 * color.b;
  const f = 0.55 + (0.32 - 0.55) * L;
  return new Color().setRGB(color.r * f, color.g * f, color.b * f, SRGBColorSpace);
}

export function createEdgeLineMaterial(color: ColorRGB): LineBasicMaterial {
  return new LineBasicMaterial({ color: edgeLineColor(color) });
}

export function materialList(obj: Object3D): Material[] {
  const m = (obj as Mesh).material;
  if (!m) return [];
  return Array.isArray(m) ? m : [m];
}

/** The child edge line of a mesh: edges where faces meet at more than 35 degrees. */
export function createEdgeLine(mesh: Mesh, color: ColorRGB): LineSegments {
  const source = mesh.geometry?.getAttribute('position') ? mesh.geometry : null;
  const line = new LineSegments(source ? edgeLineGeometry(source, EDGE_LINE_ANGLE_DEG) : new BufferGeometry(), createEdgeLineMaterial(color));
  line.userData.isEdgeLine = true;
  line.raycast = () => {};
  return line;
}

export function finishObjectMesh<T extends Object3D>(mesh: T, plain: ObjectPlain): T {
  mesh.position.set(plain.position.x, plain.position.y, plain.position.z);
  mesh.quaternion.set(plain.quaternion.x, plain.quaternion.y, plain.quaternion.z, plain.quaternion.w);
  const shadows = plain.type !== 'picture' && plain.type !== 'textBoard';
  mesh.castShadow = shadows;
  mesh.receiveShadow = shadows;
  mesh.userData.objectId = plain.id;
  mesh.userData.objectSize = new Vector3(plain.size.x, plain.size.y, plain.size.z);
  const noOutline = (plain as { noOutline?: boolean }).noOutline === true;
  if (!noOutline && !NO_OUTLINE_TYPES.has(plain.type) && (mesh as unknown as Mesh).isMesh) {
    for (const m of materialList(mesh)) {
      m.polygonOffset = true;
      m.polygonOffsetFactor = 1;
      m.polygonOffsetUnits = 1;
    }
    const line = createEdgeLine(mesh as unknown as Mesh, plain.color);
    if (AABB_EDGE_TYPES.has(plain.type)) {
      line.visible = false;
      line.userData.isAabbEdge = true;
    }
    mesh.add(line);
  }
  return mesh;
}
