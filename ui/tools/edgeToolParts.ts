// Scene pieces and screen measures shared by the edge, rim and end-cut tools.
import {
  type Camera, ConeGeometry, CylinderGeometry, Group, Mesh, MeshBasicMaterial, type Object3D, OrthographicCamera,
  PerspectiveCamera, Quaternion, Raycaster, Vector2, Vector3,
} from 'three';
import { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import { LineSegmentsGeometry } from 'three/examples/jsm/lines/LineSegmentsGeometry.js';
import type { EdgeToolPointer } from './edgeToolTypes';

/** Handles live on this layer; the tools' ray caster tests it alone. */
export const HANDLE_LAYER = 1;
export const CONE_RADIUS = 0.0267;
export const CONE_HEIGHT = 0.08;
export const CONE_A_COLOR = 0xff4444;
export const CONE_B_COLOR = 0x4488ff;
export const CONE_HOVER_COLOR = 0xaaaaff;
export const PICK_RENDER_ORDER = 998;
export const HANDLE_RENDER_ORDER = 999;
export const HIGHLIGHT_RENDER_ORDER = 1000;

const UP = new Vector3(0, 1, 0);

function onHandleLayer(o: Object3D): void {
  o.traverse((c) => c.layers.set(HANDLE_LAYER));
}

/** A cone on a short stem; its tip sits at the group's origin and points along `direction`. */
export function makeCone(color: number): Group {
  const material = new MeshBasicMaterial({ color, transparent: true, opacity: 0.8, depthTest: false, depthWrite: false });
  const cone = new Mesh(new ConeGeometry(CONE_RADIUS, CONE_HEIGHT, 16), material);
  cone.position.y = -CONE_HEIGHT / 2;
  const stem = new Mesh(new CylinderGeometry(CONE_RADIUS * 0.2, CONE_RADIUS * 0.2, CONE_HEIGHT * 0.75, 8), material);
  stem.position.y = -CONE_HEIGHT - (CONE_HEIGHT * 0.75) / 2;
  const group = new Group();
  group.add(cone, stem);
  for (const m of [cone, stem]) m.renderOrder = HANDLE_RENDER_ORDER;
  onHandleLayer(group);
  group.userData.coneMaterial = material;
  return group;
}

export function setConeColor(cone: Object3D, color: number): void {
  (cone.userData.coneMaterial as MeshBasicMaterial).color.setHex(color);
}

/** Turns a cone (built pointing +y) to point along `direction`. */
export function pointCone(cone: Object3D, direction: Vector3): void {
  cone.quaternion.copy(new Quaternion().setFromUnitVectors(UP, direction.clone().normalize()));
}

/** An invisible cylinder from `a` to `b` that the ray caster still hits. */
export function makePickCylinder(a: Vector3, b: Vector3, radius: number): Mesh {
  const length = a.distanceTo(b);
  const material = new MeshBasicMaterial({ transparent: true, opacity: 0, depthTest: false, depthWrite: false, colorWrite: false });
  const mesh = new Mesh(new CylinderGeometry(radius, radius, Math.max(length, 1e-6), 8), material);
  mesh.position.copy(a).add(b).multiplyScalar(0.5);
  if (length > 1e-12) mesh.quaternion.setFromUnitVectors(UP, b.clone().sub(a).normalize());
  mesh.renderOrder = PICK_RENDER_ORDER;
  onHandleLayer(mesh);
  return mesh;
}

/** Screen-space lines of a fixed pixel width, drawn over everything. */
export function makeScreenLines(color: number, widthPx: number, opacity: number): LineSegments2 {
  const material = new LineMaterial({ color, linewidth: widthPx, transparent: true, opacity, depthTest: false, depthWrite: false });
  const lines = new LineSegments2(new LineSegmentsGeometry(), material);
  lines.renderOrder = HIGHLIGHT_RENDER_ORDER;
  lines.frustumCulled = false;
  onHandleLayer(lines);
  return lines;
}

/** Pairs of points, one segment each. */
export function setLineSegments(lines: LineSegments2, points: readonly Vector3[]): void {
  const flat: number[] = [];
  for (const p of points) flat.push(p.x, p.y, p.z);
  lines.geometry.dispose();
  const geometry = new LineSegmentsGeometry();
  if (flat.length >= 6) geometry.setPositions(flat);
  lines.geometry = geometry;
  lines.visible = flat.length >= 6;
}

export function setLineResolution(lines: LineSegments2, width: number, height: number): void {
  lines.material.resolution.set(Math.max(1, width), Math.max(1, height));
}

/** The screen-constant scale of a handle group at `at`. */
export function gizmoScale(camera: Camera, at: Vector3): number {
  if (camera instanceof OrthographicCamera) return ((camera.top - camera.bottom) / (camera.zoom || 1)) * 0.4;
  if (camera instanceof PerspectiveCamera) {
    const d = camera.getWorldPosition(new Vector3()).distanceTo(at);
    return camera.fov * 0.002 * d * 3.5;
  }
  return 1;
}

/** The length in the scene of one canvas pixel at `distance` from the camera. */
export function pixelSize(camera: Camera, distance: number, canvasHeight: number): number {
  const h = Math.max(1, canvasHeight);
  if (camera instanceof OrthographicCamera) return (camera.top - camera.bottom) / (camera.zoom || 1) / h;
  if (camera instanceof PerspectiveCamera) return (distance * Math.tan(((camera.fov * Math.PI) / 180) / 2) * 2) / h;
  return 0;
}

/** The unit screen direction (canvas pixels, y down) of a world direction drawn from `from`. */
export function screenDirection(camera: Camera, from: Vector3, direction: Vector3, width: number, height: number): Vector2 | null {
  camera.updateMatrixWorld();
  const toPixel = (p: Vector3) => {
    const n = p.clone().project(camera);
    return new Vector2(((n.x + 1) / 2) * width, ((1 - n.y) / 2) * height);
  };
  const a = toPixel(from);
  const b = toPixel(from.clone().add(direction.clone().normalize().multiplyScalar(0.1)));
  const d = b.sub(a);
  const len = d.length();
  return len > 1e-9 && Number.isFinite(len) ? d.divideScalar(len) : null;
}

/**
 * The metres a cone drag has moved: the pointer's travel since the press along the
 * screen image of the cone's inward direction, at the tool's distance from the camera.
 */
export function coneDragAmount(pointer: EdgeToolPointer, press: { x: number; y: number }, centre: Vector3, inward: Vector3): number {
  const dir = screenDirection(pointer.camera, centre, inward, pointer.width, pointer.height);
  if (!dir) return 0;
  const px = (pointer.pixel.x - press.x) * dir.x + (pointer.pixel.y - press.y) * dir.y;
  const distance = pointer.camera.getWorldPosition(new Vector3()).distanceTo(centre);
  return px * pixelSize(pointer.camera, distance, pointer.height);
}

export function pointerRaycaster(pointer: EdgeToolPointer): Raycaster {
  const raycaster = new Raycaster();
  raycaster.layers.set(HANDLE_LAYER);
  pointer.camera.updateMatrixWorld();
  raycaster.setFromCamera(new Vector2(pointer.ndc.x, pointer.ndc.y), pointer.camera);
  return raycaster;
}

/** Frees the geometries and materials below `root`. */
export function disposeTree(root: Object3D): void {
  root.traverse((o) => {
    const m = o as Partial<Mesh>;
    m.geometry?.dispose();
    const mat = m.material;
    if (Array.isArray(mat)) mat.forEach((x) => x.dispose());
    else mat?.dispose();
  });
}

export function isLengthInputChar(char: string): boolean {
  return /^[0-9+\-.*/]$/.test(char);
}
