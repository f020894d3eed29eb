// Building blocks of the handles: translucent always-on-top materials on the
// gizmo layer, the arrow handle, outlined boxes, and nearest-hit picking.
import {
  BoxGeometry,
  BufferGeometry,
  ConeGeometry,
  CylinderGeometry,
  DoubleSide,
  EdgesGeometry,
  Float32BufferAttribute,
  Group,
  Line,
  LineBasicMaterial,
  LineSegments,
  Mesh,
  MeshBasicMaterial,
  Vector3,
  type Object3D,
  type Raycaster,
  type Intersection,
} from 'three';
import { GIZMO_LAYER, HANDLE_HOVER_COLOR, RENDER_ORDER } from './gizmoMath';

export function handleMaterial(color: number, opacity: number, bothSides = false): MeshBasicMaterial {
  return new MeshBasicMaterial({ color, transparent: true, opacity, depthTest: false, depthWrite: false, side: bothSides ? DoubleSide : undefined });
}

export function lineMaterial(color: number, opacity: number): LineBasicMaterial {
  return new LineBasicMaterial({ color, transparent: true, opacity, depthTest: false, depthWrite: false });
}

/** An invisible shape that only catches the pointer. */
export function pickMaterial(): MeshBasicMaterial {
  const m = new MeshBasicMaterial({ visible: false, side: DoubleSide });
  return m;
}

/** Puts a handle and its children on the gizmo layer with a render order. */
export function onGizmoLayer<T extends Object3D>(object: T, order: number = RENDER_ORDER.handle): T {
  object.traverse((o) => {
    o.layers.set(GIZMO_LAYER);
    if (o.renderOrder === 0) o.renderOrder = order;
  });
  return object;
}

/** A line through the given points. */
export function polyline(points: readonly number[], color: number, opacity: number): Line {
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(points, 3));
  const line = new Line(g, lineMaterial(color, opacity));
  line.raycast = () => {}; // lines are drawn, never picked
  return line;
}

/** An arrow along local +y: shaft 0..L, a cone centred at L + 0.05, a ring at L. */
export class AxisArrowHandle extends Group {
  private readonly coneMaterial: MeshBasicMaterial;
  private readonly shaftMaterial: LineBasicMaterial;
  private readonly ringMaterial: LineBasicMaterial;
  readonly pick: Mesh;
  private lit = false;

  constructor(
    readonly color: number,
    shaft: number,
  ) {
    super();
    this.coneMaterial = handleMaterial(color, 0.8);
    const cone = new Mesh(new ConeGeometry(0.0333, 0.1, 32), this.coneMaterial);
    cone.position.y = shaft + 0.05;
    const ring = new Line(new BufferGeometry().setFromPoints(circlePoints(0.0333, 32)), lineMaterial(color, 0.8));
    ring.rotation.x = Math.PI / 2;
    ring.position.y = shaft;
    ring.raycast = () => {};
    this.ringMaterial = ring.material as LineBasicMaterial;
    const line = polyline([0, 0, 0, 0, shaft, 0], color, 0.5);
    this.shaftMaterial = line.material as LineBasicMaterial;
    this.pick = new Mesh(new CylinderGeometry(0.03, 0.03, shaft + 0.1, 8), pickMaterial());
    this.pick.position.y = (shaft + 0.1) / 2;
    this.pick.renderOrder = RENDER_ORDER.pick;
    this.add(line, ring, cone, this.pick);
    onGizmoLayer(this);
  }

  setLit(on: boolean): void {
    if (on === this.lit) return;
    this.lit = on;
    const c = on ? HANDLE_HOVER_COLOR : this.color;
    this.coneMaterial.color.setHex(c);
    this.shaftMaterial.color.setHex(c);
    this.ringMaterial.color.setHex(c);
  }
}

function circlePoints(radius: number, segments: number): Vector3[] {
  const out: Vector3[] = [];
  for (let i = 0; i <= segments; i++) {
    const a = (i / segments) * Math.PI * 2;
    out.push(new Vector3(Math.cos(a) * radius, Math.sin(a) * radius, 0));
  }
  return out;
}

/** A cube with a dark outline (location and quarter-turn cubes). */
export function outlinedCube(edge: number, color: number, opacity: number): { mesh: Mesh; material: MeshBasicMaterial } {
  const geometry = new BoxGeometry(edge, edge, edge);
  const material = handleMaterial(color, opacity);
  const mesh = new Mesh(geometry, material);
  mesh.renderOrder = RENDER_ORDER.highlight;
  const outline = new LineSegments(new EdgesGeometry(geometry), lineMaterial(0x222222, 1));
  outline.renderOrder = RENDER_ORDER.cubeEdge;
  outline.raycast = () => {};
  mesh.add(outline);
  onGizmoLayer(mesh, RENDER_ORDER.highlight);
  return { mesh, material };
}

/** The nearest hit among shown objects (a hidden ancestor hides it). */
export function nearestShownHit(raycaster: Raycaster, objects: readonly Object3D[], out: Intersection[]): Intersection | null {
  out.length = 0;
  for (const o of objects) if (isShown(o)) raycaster.intersectObject(o, true, out);
  let best: Intersection | null = null;
  for (const hit of out) if (isShown(hit.object) && (!best || hit.distance < best.distance)) best = hit;
  return best;
}

function isShown(o: Object3D): boolean {
  for (let p: Object3D | null = o; p; p = p.parent) if (!p.visible) return false;
  return true;
}

export function disposeTree(root: Object3D): void {
  root.traverse((o) => {
    const withGeometry = o as Mesh;
    withGeometry.geometry?.dispose();
    const m = withGeometry.material;
    if (Array.isArray(m)) m.forEach((x) => x.dispose());
    else m?.dispose();
  });
}
