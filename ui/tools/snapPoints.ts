// The points parts snap by: every part's characteristic points in world
// space, the nine points of a resize face, and the distances within which
// snapping takes hold.
import { Quaternion, Vector3, type Object3D } from 'three';
import { UNIT_BOX_SNAP_POINTS } from '../model/modelBase';

/** The mesh id of grid points (they belong to no part). */
export const GRID_FLOOR_MESH_ID = '__grid_floor__';

export const MOVE_SNAP_MAX_OBJECTS = 20;
export const MOVE_SNAP_DISTANCE_FACTOR = 0.008;
export const MOVE_SNAP_MAX_M = 0.02;
export const RESIZE_SNAP_DISTANCE_FACTOR = 0.015;
export const RESIZE_SNAP_MAX_M = 0.05;
/** Squared distances this close count as equal. */
export const SNAP_TIE_TOLERANCE = 1e-10;

export type ResizeFace = 'xPlus' | 'zPlus' | 'zMinus' | 'xMinus';
export const RESIZE_FACES: readonly ResizeFace[] = ['xPlus', 'xMinus', 'zPlus', 'zMinus'];
/** The gizmo's handle numbers, which the models' resize hooks take. */
export const RESIZE_FACE_HANDLE: Readonly<Record<ResizeFace, number>> = { xPlus: 0, zPlus: 1, zMinus: 2, xMinus: 3 };

export interface SnapPoint {
  type: 'src' | 'dst';
  /** Object id, or `GRID_FLOOR_MESH_ID`. */
  meshId: string;
  /** Index in the part's point list; -1 for grid points and free points. */
  vertexIndex: number;
  position: Vector3;
}

export interface SnapPairs {
  /** Matched pairs: `srcVertices[i]` snaps onto `dstVertices[i]`. */
  srcVertices: SnapPoint[];
  dstVertices: SnapPoint[];
}

export interface MoveSnapResult extends SnapPairs {
  /** First destination minus first source. */
  offset: Vector3;
}

export interface ResizeSnapResult extends SnapPairs {
  newSize: Vector3;
  newPosition: Vector3;
}

export type SnapResult = MoveSnapResult | ResizeSnapResult;

/** What snapping asks of a part's model; every model class has these. */
export interface SnapModel {
  getSnapVertices(mesh: Object3D | null): Vector3[];
  getResizeSnapSources(mesh: Object3D | null, handle: number): Vector3[] | null;
}

/** The model of a mesh's object, or null (then the part is treated as a box of its `objectSize`). */
export type SnapModelOf = (id: string) => SnapModel | null;

export const noModels: SnapModelOf = () => null;

export const meshObjectId = (mesh: Object3D): string | undefined => mesh.userData?.objectId as string | undefined;

export function objectSizeOf(mesh: Object3D): { x: number; y: number; z: number } | null {
  const size = mesh.userData?.objectSize as { x: number; y: number; z: number } | undefined;
  return size && Number.isFinite(size.x) && Number.isFinite(size.y) && Number.isFinite(size.z) ? size : null;
}

export const moveSnapThreshold = (cameraDistance: number): number => Math.min(cameraDistance * MOVE_SNAP_DISTANCE_FACTOR, MOVE_SNAP_MAX_M);
export const resizeSnapThreshold = (cameraDistance: number): number => Math.min(cameraDistance * RESIZE_SNAP_DISTANCE_FACTOR, RESIZE_SNAP_MAX_M);

/** The 26 box points of a size, placed by the mesh's world transform. */
function boxSnapPoints(mesh: Object3D, size: { x: number; y: number; z: number }): Vector3[] {
  mesh.updateWorldMatrix(true, false);
  return UNIT_BOX_SNAP_POINTS.map(([x, y, z]) => new Vector3(x * size.x, y * size.y, z * size.z).applyMatrix4(mesh.matrixWorld));
}

/** A part's snap points in world space: its model's own, else the box of its `objectSize`, else none. */
export function meshSnapPoints(mesh: Object3D, modelOf: SnapModelOf = noModels): Vector3[] {
  const id = meshObjectId(mesh);
  const own = id ? modelOf(id)?.getSnapVertices(mesh) : undefined;
  if (own && own.length > 0) return own;
  const size = objectSizeOf(mesh);
  return size ? boxSnapPoints(mesh, size) : [];
}

const FACE_BOX_INDICES: Readonly<Record<ResizeFace, readonly number[]>> = {
  xPlus: [0, 3, 4, 7, 11, 12, 14, 19, 24],
  zPlus: [0, 1, 2, 3, 8, 12, 13, 16, 20],
  zMinus: [4, 5, 6, 7, 10, 14, 15, 18, 21],
  xMinus: [1, 2, 5, 6, 9, 13, 15, 17, 25],
};

/** The points of a resized face that snap: the model's own, else the face's nine box points. */
export function resizeSnapSources(mesh: Object3D, face: ResizeFace, modelOf: SnapModelOf = noModels): Vector3[] {
  const id = meshObjectId(mesh);
  const own = id ? modelOf(id)?.getResizeSnapSources(mesh, RESIZE_FACE_HANDLE[face]) : null;
  if (own) return own;
  const points = meshSnapPoints(mesh, modelOf);
  if (points.length < UNIT_BOX_SNAP_POINTS.length) return [];
  return FACE_BOX_INDICES[face].map((i) => points[i]);
}

/** The mesh's rotation in the world. */
export function worldRotationOf(mesh: Object3D): Quaternion {
  mesh.updateWorldMatrix(true, false);
  const q = new Quaternion();
  mesh.matrixWorld.decompose(new Vector3(), q, new Vector3());
  return q;
}

/** True for a mesh that is drawn (it and every ancestor). */
export function isShown(mesh: Object3D): boolean {
  for (let o: Object3D | null = mesh; o; o = o.parent) if (!o.visible) return false;
  return true;
}
