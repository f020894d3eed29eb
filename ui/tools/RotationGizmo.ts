// The rotation gizmo: per slot a curved handle for free turns with three
// precision rings, a protractor arc, and a cube for quarter turns.
import {
  BufferGeometry,
  CircleGeometry,
  Float32BufferAttribute,
  Group,
  LineSegments,
  Mesh,
  Plane,
  Quaternion,
  RingGeometry,
  Vector2,
  Vector3,
  type Camera,
  type Intersection,
  type MeshBasicMaterial,
  type Raycaster,
} from 'three';
import type { GizmoAxis } from '../viewport/manipulatorPort';
import { HANDLE_HOVER_COLOR, RENDER_ORDER, SLOT_COLORS, SLOT_LABELS, pointerAngleDeg, scaleColor, slotDirection, slotOf, wrapDeg180 } from './gizmoMath';
import { disposeTree, handleMaterial, lineMaterial, nearestShownHit, onGizmoLayer, outlinedCube, pickMaterial, polyline } from './gizmoParts';

const DEG = Math.PI / 180;
const HANDLE_RADIUS = 0.27;
/** Steps of the precision rings, innermost first. */
export const RING_STEPS: readonly number[] = [5, 1, 0.1];
const RING_OUTER: readonly number[] = [0.3, 0.4, 0.5];
const RING_OPACITY: readonly number[] = [0.15, 0.1, 0.08];
const RING_COLOR_FACTOR: readonly number[] = [0.8, 1, 1.2];
const SNAP_WINDOW_DEG = 5;

/** The ring a distance from the centre (in gizmo units) falls on, or null outside them. */
export function ringAtRadius(r: number): 0 | 1 | 2 | null {
  if (r < 0) return null;
  if (r < RING_OUTER[0]) return 0;
  if (r < RING_OUTER[1]) return 1;
  if (r < RING_OUTER[2]) return 2;
  return null;
}

export interface RotationStepInput {
  startDeg: number;
  currentDeg: number;
  /** The ring under the pointer, or null. */
  ring: 0 | 1 | 2 | null;
  /** The precision chosen last (degrees). */
  remembered: number;
  ctrlOrMeta: boolean;
  shift: boolean;
  reversed: boolean;
}

export interface RotationStepResult {
  totalDeg: number;
  step: number;
  snapped: boolean;
  /** The precision to remember from now on. */
  precision: number;
}

/** The total angle of a rotation drag: rounded to the ring's step, drawn to multiples of 45° unless Shift. */
export function rotationDragStep(input: RotationStepInput): RotationStepResult {
  let precision = input.remembered;
  let step: number;
  if (input.ctrlOrMeta) step = 5;
  else {
    if (input.ring !== null) precision = RING_STEPS[input.ring];
    step = precision;
  }
  const delta = wrapDeg180(input.startDeg - input.currentDeg);
  let total = Math.round(Math.round(delta / step) * step * 1e6) / 1e6;
  let snapped = false;
  if (!input.shift) {
    const nearest = Math.round(total / 45) * 45;
    if (Math.abs(total - nearest) <= SNAP_WINDOW_DEG) {
      total = nearest;
      snapped = true;
    }
  }
  if (input.reversed) total = -total;
  return { totalDeg: total === 0 ? 0 : total, step, snapped, precision };
}

interface Slot {
  root: Group;
  handle: Group;
  handleMaterials: MeshBasicMaterial[];
  pick: Mesh;
  cube: Mesh;
  cubeMaterial: MeshBasicMaterial;
  cubeLine: LineSegments;
  protractor: Mesh;
  rings: Mesh[];
  ringMaterials: MeshBasicMaterial[];
  ticks: LineSegments[];
}

function arcBand(inner: number, outer: number, fromDeg: number, toDeg: number, segments = 16): RingGeometry {
  return new RingGeometry(inner, outer, segments, 1, fromDeg * DEG, (toDeg - fromDeg) * DEG);
}

/** A flat arrowhead along the circle from `fromDeg` to the tip at `tipDeg`. */
function arrowhead(radius: number, width: number, fromDeg: number, tipDeg: number): BufferGeometry {
  const at = (r: number, deg: number) => [Math.cos(deg * DEG) * r, Math.sin(deg * DEG) * r, 0];
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute([...at(radius - width / 2, fromDeg), ...at(radius + width / 2, fromDeg), ...at(radius, tipDeg)], 3));
  return g;
}

function ticks(outer: number, every: number, lengthOf: (deg: number) => number): BufferGeometry {
  const pts: number[] = [];
  for (let deg = 0; deg < 360; deg += every) {
    const len = lengthOf(deg);
    const c = Math.cos(deg * DEG);
    const s = Math.sin(deg * DEG);
    pts.push(c * outer, s * outer, 0, c * (outer - len), s * (outer - len), 0);
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(pts, 3));
  return g;
}

export class RotationGizmo {
  readonly group = new Group();
  private readonly slots: Slot[] = [];
  private readonly pickTargets: Mesh[] = [];
  private readonly space = new Quaternion();
  hoveredFreeAxis: GizmoAxis | null = null;
  hoveredCubeAxis: GizmoAxis | null = null;
  private active: number | null = null;
  private precision = 1;
  private snapped = false;
  private reversed = false;
  private startDeg = 0;
  private total = 0;
  private readonly screenCentre = new Vector2();
  private readonly hits: Intersection[] = [];
  private readonly plane = new Plane();
  private readonly scratch = new Vector3();
  private readonly normal = new Vector3();
  private readonly view = new Vector3();

  constructor() {
    for (let i = 0; i < 3; i++) this.slots.push(this.buildSlot(i));
    for (const s of this.slots) this.pickTargets.push(s.pick, s.cube);
    this.group.visible = false;
  }

  private buildSlot(i: number): Slot {
    const color = SLOT_COLORS[i];
    const root = new Group();
    // the slot's plane is its local x-y plane; its axis is local z
    if (i === 1) root.rotation.x = -Math.PI / 2;
    if (i === 2) root.rotation.y = Math.PI / 2;
    const handle = new Group();
    handle.rotation.z = 45 * DEG;
    const handleMaterials = [handleMaterial(color, 0.8, true), handleMaterial(color, 0.8, true), handleMaterial(color, 0.8, true)];
    handle.add(
      new Mesh(arcBand(HANDLE_RADIUS - 0.025, HANDLE_RADIUS + 0.025, -10, 10), handleMaterials[0]),
      new Mesh(arrowhead(HANDLE_RADIUS, 0.12, 10, 20), handleMaterials[1]),
      new Mesh(arrowhead(HANDLE_RADIUS, 0.12, -10, -20), handleMaterials[2]),
    );
    const pick = new Mesh(arcBand(HANDLE_RADIUS - 0.04, HANDLE_RADIUS + 0.04, -20, 20), pickMaterial());
    pick.renderOrder = RENDER_ORDER.pick;
    pick.userData.freeSlot = i;
    handle.add(pick);
    const { mesh: cube, material: cubeMaterial } = outlinedCube(0.0533, color, 0.6);
    cube.position.z = 0.3375;
    cube.userData.cubeSlot = i;
    const cubeLine = polyline([0, 0, 0, 0, 0, 0.2975], color, 0.6) as unknown as LineSegments;
    const protractor = new Mesh(arcBand(HANDLE_RADIUS - 0.002, HANDLE_RADIUS + 0.002, 45 + 20, 45 + 340, 64), handleMaterial(color, 0.3, true));
    protractor.raycast = () => {};
    const rings: Mesh[] = [];
    const ringMaterials: MeshBasicMaterial[] = [];
    for (let r = 0; r < 3; r++) {
      const material = handleMaterial(scaleColor(color, RING_COLOR_FACTOR[r]), RING_OPACITY[r], true);
      const geometry = r === 0 ? new CircleGeometry(RING_OUTER[0], 64) : new RingGeometry(RING_OUTER[r - 1], RING_OUTER[r], 64);
      const ring = new Mesh(geometry, material);
      ring.raycast = () => {};
      ring.visible = false;
      rings.push(ring);
      ringMaterials.push(material);
    }
    const tickLines = [
      new LineSegments(ticks(0.3, 5, (d) => (d % 30 === 0 ? 0.04 : 0.02)), lineMaterial(0x888888, 0.8)),
      new LineSegments(ticks(0.4, 1, (d) => (d % 30 === 0 ? 0.1 : d % 5 === 0 ? 0.05 : 0.015)), lineMaterial(0x666666, 0.8)),
    ];
    for (const tick of tickLines) {
      tick.raycast = () => {};
      tick.visible = false;
    }
    protractor.visible = false;
    root.add(handle, cube, cubeLine, protractor, ...rings, ...tickLines);
    onGizmoLayer(root);
    this.group.add(root);
    return { root, handle, handleMaterials, pick, cube, cubeMaterial, cubeLine, protractor, rings, ringMaterials, ticks: tickLines };
  }

  show(position: Vector3): void {
    this.group.position.copy(position);
    this.group.visible = true;
    this.refresh();
  }

  hide(): void {
    this.group.visible = false;
    this.hoveredFreeAxis = null;
    this.hoveredCubeAxis = null;
  }

  get visible(): boolean {
    return this.group.visible;
  }

  setSpaceQuaternion(q: Quaternion): void {
    this.space.copy(q);
    this.group.quaternion.copy(q);
  }

  get isDragging(): boolean {
    return this.active !== null;
  }

  get activeAxis(): GizmoAxis | null {
    return this.active === null ? null : SLOT_LABELS[this.active];
  }

  currentPrecision(): number {
    return this.precision;
  }

  isSnappedTo45(): boolean {
    return this.snapped;
  }

  /** Nearest pick among the free handles and the cubes. */
  hitTest(raycaster: Raycaster): boolean {
    const hit = nearestShownHit(raycaster, this.pickTargets, this.hits);
    this.hoveredFreeAxis = null;
    this.hoveredCubeAxis = null;
    for (let o = hit?.object ?? null; o; o = o.parent) {
      if (typeof o.userData.freeSlot === 'number') {
        this.hoveredFreeAxis = SLOT_LABELS[o.userData.freeSlot as number];
        break;
      }
      if (typeof o.userData.cubeSlot === 'number') {
        this.hoveredCubeAxis = SLOT_LABELS[o.userData.cubeSlot as number];
        break;
      }
    }
    this.refresh();
    return hit !== null;
  }

  /** The quarter-turn cube under the pointer (after a hit test), if any. */
  detectCubeClick(): GizmoAxis | null {
    return this.hoveredCubeAxis;
  }

  startDrag(pixel: Vector2, anchor: Vector3, camera: Camera, width: number, height: number): boolean {
    if (this.hoveredFreeAxis === null) return false;
    const slot = slotOf(this.hoveredFreeAxis);
    this.active = slot;
    const axis = slotDirection(slot, this.normal).applyQuaternion(this.space);
    this.reversed = axis.dot(camera.getWorldDirection(this.view)) > 0;
    const p = this.scratch.copy(anchor).project(camera);
    this.screenCentre.set(((p.x + 1) / 2) * width, ((1 - p.y) / 2) * height);
    this.startDeg = pointerAngleDeg(pixel.x - this.screenCentre.x, pixel.y - this.screenCentre.y);
    this.total = 0;
    this.snapped = false;
    this.refresh();
    return true;
  }

  /** The total angle since the start, or null when not dragging. */
  drag(pixel: Vector2, raycaster: Raycaster, shift: boolean, ctrlOrMeta: boolean): { axis: GizmoAxis; totalDeg: number } | null {
    if (this.active === null) return null;
    const current = pointerAngleDeg(pixel.x - this.screenCentre.x, pixel.y - this.screenCentre.y);
    const result = rotationDragStep({
      startDeg: this.startDeg,
      currentDeg: current,
      ring: this.ringUnderRay(raycaster, this.active),
      remembered: this.precision,
      ctrlOrMeta,
      shift,
      reversed: this.reversed,
    });
    this.precision = result.precision;
    this.snapped = result.snapped;
    this.total = result.totalDeg;
    this.refresh();
    return { axis: SLOT_LABELS[this.active], totalDeg: this.total };
  }

  /** The ring the pointer ray meets in the slot's plane. */
  private ringUnderRay(raycaster: Raycaster, slot: number): 0 | 1 | 2 | null {
    const axis = slotDirection(slot, this.normal).applyQuaternion(this.space);
    this.plane.setFromNormalAndCoplanarPoint(axis, this.group.position);
    const at = raycaster.ray.intersectPlane(this.plane, this.scratch);
    if (!at) return null;
    const scale = this.group.scale.x || 1;
    return ringAtRadius(at.distanceTo(this.group.position) / scale);
  }

  endDrag(): void {
    this.active = null;
    this.snapped = false;
    this.refresh();
  }

  /** Lights, rings and visibility for the current hover and drag. */
  private refresh(): void {
    for (let i = 0; i < 3; i++) {
      const s = this.slots[i];
      const label = SLOT_LABELS[i];
      const dragging = this.active !== null;
      const isActive = this.active === i;
      const lit = isActive || (!dragging && this.hoveredFreeAxis === label);
      for (const m of s.handleMaterials) m.color.setHex(lit ? HANDLE_HOVER_COLOR : SLOT_COLORS[i]);
      s.cubeMaterial.color.setHex(!dragging && this.hoveredCubeAxis === label ? HANDLE_HOVER_COLOR : SLOT_COLORS[i]);
      s.handle.visible = !dragging || isActive;
      s.cube.visible = !dragging;
      s.cubeLine.visible = !dragging;
      s.protractor.visible = lit;
      for (let r = 0; r < 3; r++) {
        s.rings[r].visible = lit;
        const highlighted = isActive && !this.snapped && RING_STEPS[r] === this.precision;
        const base = scaleColor(SLOT_COLORS[i], RING_COLOR_FACTOR[r] * (highlighted ? 1.25 : 1));
        s.ringMaterials[r].color.setHex(base);
        s.ringMaterials[r].opacity = highlighted ? 0.28 : RING_OPACITY[r];
      }
      for (const tick of s.ticks) tick.visible = lit;
    }
  }

  /** Whether ring r of a slot is drawn highlighted (tests and the balloon). */
  isRingHighlighted(axis: GizmoAxis, ring: number): boolean {
    return this.slots[slotOf(axis)].ringMaterials[ring].opacity === 0.28;
  }

  dispose(): void {
    disposeTree(this.group);
  }
}
