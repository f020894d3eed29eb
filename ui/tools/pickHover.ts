// What the pointer hovers: a part's snap point, one of its edges, or the face
// under it, with hidden points (behind another part) left out.
import {
  Raycaster,
  Vector2,
  Vector3,
  type BufferGeometry,
  type Camera,
  type Intersection,
  type Object3D,
  type OrthographicCamera,
  type PerspectiveCamera,
} from 'three';
import { comparePickCandidates, type PickCandidate } from '../viewport/selectionRules';
import { isShown, meshObjectId, meshSnapPoints, type SnapModel } from './snapPoints';

export const HOVER_PICK_RADIUS_PX = 10;
/** A ray that tests whether a point is hidden stops this short of it. */
export const OCCLUSION_MARGIN_M = 0.001;

export type HoverTarget =
  | { kind: 'vertex'; objectId: string; position: Vector3 }
  | { kind: 'edge'; objectId: string; start: Vector3; end: Vector3; point: Vector3 }
  | {
      kind: 'face';
      objectId: string;
      point: Vector3;
      normal: Vector3;
      materialIndex: number;
      isAnnotationHandle: boolean;
      annotationHandleObject: Object3D | null;
    };

/** What picking asks of a part's model. */
export interface PickModel extends SnapModel {
  readonly size: { x: number; y: number; z: number };
  getSnapEdges(mesh: Object3D | null): [Vector3, Vector3][] | null;
  needsRecursiveRaycast(): boolean;
}

export interface PickLookup {
  modelOf(id: string): PickModel | null;
  /** True for an object that is locked or in a locked folder. */
  isLocked(id: string): boolean;
}

export interface HoverPickOptions {
  ignoreObjectId?: string | null;
  edgesOnly?: boolean;
  includeEdges?: boolean;
  includeVertices?: boolean;
  edgeObjectFilter?: (objectId: string) => boolean;
}

/** Sorts face candidates in place: nearest (to 0.1 mm), then flat before solid, smaller first. */
export function sortPickCandidates<T extends PickCandidate>(candidates: T[]): T[] {
  return candidates.sort(comparePickCandidates);
}

/** Marks on a comment's parts: its handles, and the link from its pieces to the comment. */
export const COMMENT_HANDLE_FLAG = 'isCommentHandle';
export const COMMENT_TEXT_HANDLE_FLAG = 'isCommentTextHandle';

// a comment's handles carry their kind ("arrow", "middle", "text") in the flag
const isHandle = (o: Object3D): boolean => {
  const flag = o.userData?.[COMMENT_HANDLE_FLAG] as unknown;
  return flag === true || (typeof flag === 'string' && flag !== '') || o.userData?.[COMMENT_TEXT_HANDLE_FLAG] === true;
};

/** The object a hit belongs to: a comment container (linked or marked), else the nearest ancestor with an id. */
function ownerOf(hit: Object3D): Object3D | null {
  for (let o: Object3D | null = hit; o; o = o.parent) {
    const link = o.userData?.commentContainer as unknown;
    if (link && typeof link === 'object' && meshObjectId(link as Object3D)) return link as Object3D;
    if (link === true && meshObjectId(o)) return o;
  }
  for (let o: Object3D | null = hit; o; o = o.parent) if (meshObjectId(o)) return o;
  return null;
}

/** The comment handle a hit lies on (the hit object or an ancestor below the owner), or null. */
function handleOf(hit: Object3D, owner: Object3D): Object3D | null {
  for (let o: Object3D | null = hit; o && o !== owner; o = o.parent) if (isHandle(o)) return o;
  return null;
}

interface Pickable {
  mesh: Object3D;
  id: string;
  model: PickModel | null;
  recursive: boolean;
  /** World sphere around the mesh; null when unknown (always ray-tested). */
  reach: { center: Vector3; radius: number } | null;
}

/**
 * True when a ray segment from `origin` along `direction` (unit) up to `far`
 * can meet the pickable's sphere. Ray tests of meshes the ray passes far from
 * are skipped before the mesh's own test (matrix inversion, tree walk).
 */
function rayMayHit(p: Pickable, origin: Vector3, direction: Vector3, far: number): boolean {
  const reach = p.reach;
  if (!reach || p.recursive) return true;
  const c = reach.center;
  const vx = c.x - origin.x;
  const vy = c.y - origin.y;
  const vz = c.z - origin.z;
  const t = Math.min(far, Math.max(0, vx * direction.x + vy * direction.y + vz * direction.z));
  const dx = vx - direction.x * t;
  const dy = vy - direction.y * t;
  const dz = vz - direction.z * t;
  return dx * dx + dy * dy + dz * dz <= reach.radius * reach.radius;
}

/**
 * A sphere around everything of a mesh that can be picked: its part box and
 * its geometry. Null when the mesh has neither (it is then always looked at).
 */
function reachOf(mesh: Object3D): { center: Vector3; radius: number } | null {
  let center: Vector3;
  let scale: number;
  const parent = mesh.parent as (Object3D & { isScene?: boolean }) | null;
  if (!parent || (parent.isScene && !parent.parent)) {
    // A part in the scene: its own placement is its world placement (and is never stale).
    center = mesh.position.clone();
    scale = Math.max(Math.abs(mesh.scale.x), Math.abs(mesh.scale.y), Math.abs(mesh.scale.z));
  } else {
    mesh.updateWorldMatrix(true, false);
    const e = mesh.matrixWorld.elements;
    center = new Vector3(e[12], e[13], e[14]);
    scale = Math.sqrt(Math.max(e[0] * e[0] + e[1] * e[1] + e[2] * e[2], e[4] * e[4] + e[5] * e[5] + e[6] * e[6], e[8] * e[8] + e[9] * e[9] + e[10] * e[10]));
  }
  let radius = -1;
  const size = mesh.userData?.objectSize as { x: number; y: number; z: number } | undefined;
  if (size) radius = (Math.sqrt(size.x * size.x + size.y * size.y + size.z * size.z) / 2) * scale;
  const geometry = (mesh as Object3D & { geometry?: BufferGeometry }).geometry;
  if (geometry?.attributes?.position) {
    if (!geometry.boundingSphere) geometry.computeBoundingSphere();
    const sphere = geometry.boundingSphere;
    if (sphere) radius = Math.max(radius, (sphere.center.length() + sphere.radius) * scale);
  }
  return radius >= 0 && Number.isFinite(radius) ? { center, radius } : null;
}

/**
 * Keeps the parts whose points can lie within the pick radius of the pointer:
 * a point that many pixels off the pointer ray is at least that far off it in
 * angle (perspective) or in world units (orthographic); 1.5 leaves room.
 */
function nearPointerRay(pickables: readonly Pickable[], pointer: Vector2, camera: Camera, width: number, height: number): Pickable[] {
  ndc.set((pointer.x / width) * 2 - 1, 1 - (pointer.y / height) * 2);
  raycaster.setFromCamera(ndc, camera);
  const ray = raycaster.ray;
  const slackPx = HOVER_PICK_RADIUS_PX * 1.5;
  const perspective = (camera as PerspectiveCamera).isPerspectiveCamera === true;
  let perDepth = 0;
  let flat = 0;
  if (perspective) {
    const fov = ((camera as PerspectiveCamera).getEffectiveFOV() * Math.PI) / 180;
    perDepth = Math.tan((slackPx * 2 * Math.tan(fov / 2)) / height);
  } else {
    const o = camera as OrthographicCamera;
    flat = (slackPx * (o.top - o.bottom)) / (o.zoom || 1) / height;
  }
  const toCenter = new Vector3();
  return pickables.filter(({ reach }) => {
    if (!reach) return true;
    toCenter.subVectors(reach.center, ray.origin);
    const along = toCenter.dot(ray.direction);
    if (perspective && along < -reach.radius) return false;
    const off = Math.sqrt(Math.max(0, toCenter.lengthSq() - along * along));
    const allowance = perspective ? Math.max(0, along + reach.radius) * perDepth : flat;
    return off <= reach.radius + allowance;
  });
}

const raycaster = new Raycaster();
const ndc = new Vector2();
const projected = new Vector3();
const hits: Intersection[] = [];

/** True when a part lies between the camera and the point (closer than 1 mm before it). */
function isOccluded(point: Vector3, camera: Camera, occluders: readonly Pickable[]): boolean {
  projected.copy(point).project(camera);
  ndc.set(projected.x, projected.y);
  raycaster.setFromCamera(ndc, camera);
  const far = raycaster.ray.origin.distanceTo(point) - OCCLUSION_MARGIN_M;
  if (!(far > 0)) return false;
  raycaster.near = 0;
  raycaster.far = far;
  (raycaster as Raycaster & { firstHitOnly?: boolean }).firstHitOnly = true;
  try {
    const { origin, direction } = raycaster.ray;
    for (const o of occluders) {
      if (!rayMayHit(o, origin, direction, far)) continue;
      hits.length = 0;
      raycaster.intersectObject(o.mesh, o.recursive, hits);
      for (const h of hits) if (isShown(h.object)) return true;
    }
    return false;
  } finally {
    hits.length = 0;
    raycaster.far = Infinity;
    (raycaster as Raycaster & { firstHitOnly?: boolean }).firstHitOnly = false;
  }
}

/** Screen position in pixels, or null outside the depth range. */
function toScreen(p: Vector3, camera: Camera, width: number, height: number, out: Vector2): Vector2 | null {
  projected.copy(p).project(camera);
  if (!(projected.z >= -1 && projected.z <= 1)) return null;
  return out.set(((projected.x + 1) / 2) * width, ((1 - projected.y) / 2) * height);
}

function pickVertex(
  pointer: Vector2,
  camera: Camera,
  width: number,
  height: number,
  near: readonly Pickable[],
  pickables: readonly Pickable[],
): HoverTarget | null {
  const found: { d: number; id: string; position: Vector3 }[] = [];
  const screen = new Vector2();
  for (const { mesh, id, model } of near) {
    for (const position of meshSnapPoints(mesh, () => model)) {
      if (!toScreen(position, camera, width, height, screen)) continue;
      const d = screen.distanceTo(pointer);
      if (d <= HOVER_PICK_RADIUS_PX) found.push({ d, id, position });
    }
  }
  // Nearest first (stable); the first one in sight is the one a scan in list order would keep.
  found.sort((a, b) => a.d - b.d);
  for (const f of found) if (!isOccluded(f.position, camera, pickables)) return { kind: 'vertex', objectId: f.id, position: f.position.clone() };
  return null;
}

function pickEdge(
  pointer: Vector2,
  camera: Camera,
  width: number,
  height: number,
  near: readonly Pickable[],
  pickables: readonly Pickable[],
  filter: ((id: string) => boolean) | undefined,
): HoverTarget | null {
  const found: { d: number; id: string; start: Vector3; end: Vector3; t: number }[] = [];
  const a = new Vector2();
  const b = new Vector2();
  const ab = new Vector2();
  for (const { mesh, id, model } of near) {
    if (!model || (filter && !filter(id))) continue;
    for (const [start, end] of model.getSnapEdges(mesh) ?? []) {
      if (!toScreen(start, camera, width, height, a) || !toScreen(end, camera, width, height, b)) continue;
      ab.subVectors(b, a);
      const len2 = ab.lengthSq();
      const t = len2 > 0 ? Math.min(1, Math.max(0, ((pointer.x - a.x) * ab.x + (pointer.y - a.y) * ab.y) / len2)) : 0;
      const ex = a.x + ab.x * t - pointer.x;
      const ey = a.y + ab.y * t - pointer.y;
      const d = Math.sqrt(ex * ex + ey * ey);
      if (d <= HOVER_PICK_RADIUS_PX) found.push({ d, id, start, end, t });
    }
  }
  found.sort((x, y) => x.d - y.d);
  for (const f of found) {
    const point = f.start.clone().lerp(f.end, f.t);
    if (!isOccluded(point, camera, pickables)) return { kind: 'edge', objectId: f.id, start: f.start.clone(), end: f.end.clone(), point };
  }
  return null;
}

function pickFace(pointer: Vector2, camera: Camera, width: number, height: number, pickables: readonly Pickable[]): HoverTarget | null {
  ndc.set((pointer.x / width) * 2 - 1, 1 - (pointer.y / height) * 2);
  raycaster.setFromCamera(ndc, camera);
  raycaster.near = 0;
  raycaster.far = Infinity;
  const all: Intersection[] = [];
  const { origin, direction } = raycaster.ray;
  for (const p of pickables) {
    const mesh = p.mesh;
    if (!rayMayHit(p, origin, direction, Infinity)) continue;
    if (p.recursive) {
      const targets = [mesh, ...((mesh.userData.overlayChildren as Object3D[] | undefined) ?? [])];
      for (const hit of raycaster.intersectObjects(targets, true)) if (isShown(hit.object)) all.push(hit);
    } else {
      raycaster.intersectObject(mesh, false, all);
    }
  }
  all.sort((x, y) => x.distance - y.distance);
  const owned = all.map((hit) => {
    const owner = ownerOf(hit.object);
    return { hit, owner, handle: owner ? handleOf(hit.object, owner) : null };
  });
  const onHandles = owned.filter((h) => h.handle !== null);
  const counted = onHandles.length > 0 ? onHandles : owned;
  const seen = new Set<string>();
  const candidates: (PickCandidate & { entry: (typeof owned)[number] })[] = [];
  for (const entry of counted) {
    const id = entry.owner ? meshObjectId(entry.owner) : undefined;
    if (!id || seen.has(id)) continue;
    seen.add(id);
    const size = (entry.owner?.userData.objectSize as PickCandidate['size'] | undefined) ?? null;
    candidates.push({ id, distance: entry.hit.distance, size, entry });
  }
  const first = sortPickCandidates(candidates)[0];
  if (!first) return null;
  const { hit, handle } = first.entry;
  const normal = hit.face ? hit.face.normal.clone().transformDirection(hit.object.matrixWorld) : new Vector3(0, 1, 0);
  return {
    kind: 'face',
    objectId: first.id,
    point: hit.point.clone(),
    normal,
    materialIndex: hit.face?.materialIndex ?? 0,
    isAnnotationHandle: handle !== null,
    annotationHandleObject: handle,
  };
}

/**
 * The hover target under a pointer (device coordinates) on a canvas of
 * `width` x `height` pixels: a snap point within 10 px in sight, else (when
 * asked) an edge within 10 px in sight, else the face hit first (nearest,
 * then flat and smaller parts first). Hidden, id-less, ignored and locked
 * parts are neither picked nor hide anything.
 */
export function pickHoverTarget(
  pointer: { x: number; y: number },
  camera: Camera,
  width: number,
  height: number,
  meshes: Iterable<Object3D>,
  options: HoverPickOptions,
  lookup: PickLookup,
): HoverTarget | null {
  if (!(width > 0) || !(height > 0)) return null;
  camera.updateMatrixWorld();
  const p = new Vector2(((pointer.x + 1) / 2) * width, ((1 - pointer.y) / 2) * height);
  const pickables: Pickable[] = [];
  for (const mesh of meshes) {
    const id = meshObjectId(mesh);
    if (!id || id === options.ignoreObjectId || !isShown(mesh) || lookup.isLocked(id)) continue;
    const model = lookup.modelOf(id);
    pickables.push({ mesh, id, model, recursive: model?.needsRecursiveRaycast() ?? false, reach: reachOf(mesh) });
  }
  const near = nearPointerRay(pickables, p, camera, width, height);
  if (options.includeVertices !== false && !options.edgesOnly) {
    const vertex = pickVertex(p, camera, width, height, near, pickables);
    if (vertex) return vertex;
  }
  if (options.includeEdges || options.edgesOnly) {
    const edge = pickEdge(p, camera, width, height, near, pickables, options.edgeObjectFilter);
    if (edge || options.edgesOnly) return edge;
  }
  return pickFace(p, camera, width, height, pickables);
}
