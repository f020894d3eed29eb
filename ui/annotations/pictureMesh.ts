// The mesh of a picture: a quad showing its image at full brightness, with a
// selection frame around it.
import { Color, DoubleSide, Mesh, MeshStandardMaterial, Vector3, type Object3D } from 'three';
import type { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import type { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { finishObjectMesh } from '../geometry/finishObjectMesh';
import { createPatternLine } from '../geometry/patternLine';
import type { ObjectPlain } from '../model/types';
import { createPictureTexture } from './pictureTexture';
import { buildQuadGeometry } from './quadGeometry';

type PictureFields = ObjectPlain & { imageBase64?: string; imageMimeType?: string; contentRotation?: number };

function framePoints(width: number, depth: number): Vector3[] {
  const w = width / 2;
  const d = depth / 2;
  const y = 0.0001;
  const c = [new Vector3(-w, y, -d), new Vector3(w, y, -d), new Vector3(w, y, d), new Vector3(-w, y, d)];
  return [c[0], c[1], c[1], c[2], c[2], c[3], c[3], c[0]];
}

function createSelectionFrame(width: number, depth: number): LineSegments2 {
  const frame = createPatternLine(framePoints(width, depth), 0xff3333, 2, 0);
  const material = frame.material as LineMaterial;
  material.depthTest = false;
  material.depthWrite = false;
  frame.renderOrder = 2;
  frame.visible = false;
  frame.raycast = () => {};
  frame.userData.isSelectionFrame = true;
  return frame;
}

/** Fits the selection frame to a new quad size. */
export function updatePictureSelectionFrame(mesh: Object3D, width: number, depth: number): void {
  const frame = mesh.userData.pictureSelectionFrame as LineSegments2 | undefined;
  if (!frame) return;
  frame.geometry.setPositions(framePoints(width, depth).flatMap((p) => [p.x, p.y, p.z]));
}

export function createPictureMesh(plain: ObjectPlain): Object3D {
  const p = plain as PictureFields;
  const width = p.size.x;
  const depth = p.size.z;
  const rotation = p.contentRotation ?? 0;
  const texture = createPictureTexture(p.imageBase64 ?? '', p.imageMimeType ?? '', width, depth, rotation);
  const material = new MeshStandardMaterial({
    color: new Color(0x000000),
    emissive: new Color(0xffffff),
    emissiveIntensity: 1,
    emissiveMap: texture,
    map: texture,
    transparent: true,
    alphaTest: 0.1,
    side: DoubleSide,
    roughness: 1,
    metalness: 0,
    polygonOffset: true,
    polygonOffsetFactor: -1,
    polygonOffsetUnits: -1,
  });
  const root = new Mesh(buildQuadGeometry(width, depth, rotation), material);
  const frame = createSelectionFrame(width, depth);
  root.add(frame);
  finishObjectMesh(root, plain);
  // the hover look gives back this emissive when it ends
  Object.assign(root.userData, { isPicture: true, baseEmissive: 0xffffff, baseEmissiveIntensity: 1 });
  // found among the current children: a resize in place swaps them
  Object.defineProperty(root.userData, 'pictureSelectionFrame', {
    configurable: true,
    enumerable: false,
    get: () => root.children.find((c) => c.userData.isSelectionFrame === true) ?? null,
  });
  return root;
}
