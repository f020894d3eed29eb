// The end-cut tool: sets the angled end cuts of tubes, steel sections, corrugated
// sheets and wire mesh. Cone A turns the end in plan (axis y), cone B in elevation
// (axis xz); each shows on both sides until the end has a cut.
import {
  BufferGeometry, DoubleSide, Group, Matrix4, Mesh, MeshBasicMaterial, type Object3D, Plane, type Camera, type Raycaster, Vector3,
} from 'three';
import {
  buildEndCapOverlayGeometry, buildSheetEndOverlayGeometry, clampSlantCuts, findSlantCut, isWidthEnd, sheetEndSegment,
  slantPlaneX, slantPlaneZ,
} from '../geometry/endCuts';
import type { SlantCut, SlantCutAxis, Vec3 } from '../model/types';
import { SELECTED_EDGE_COLOR } from './edgeCutRules';
import {
  CONE_A_COLOR, CONE_B_COLOR, CONE_HEIGHT, CONE_HOVER_COLOR, gizmoScale, HIGHLIGHT_RENDER_ORDER, isLengthInputChar,
  makeCone, makeScreenLines, pointCone, pointerRaycaster, setConeColor, setLineResolution, setLineSegments,
} from './edgeToolParts';
import type {
  EdgeEditPhase, EdgeTool, EdgeToolHooks, EdgeToolPart, EdgeToolPointer, EdgeToolPress, EdgeValueField, EdgeValueLabelView,
} from './edgeToolTypes';
import {
  type ConeSide, endAngles, mergeSlantCut, type SlantCrossSection, slantAngleAtPoint, slantAxesOf, type SlantCutChange,
  slantCutChange, snapSlantAngle, typedSlantAngle, wheelSlantAngle,
} from './slantCutRules';
import { ConeToolBase } from './coneToolBase';

export interface SlantPart extends EdgeToolPart {
  slantCuts: readonly SlantCut[];
  crossSection: SlantCrossSection;
}

export interface SlantConePlacement {
  axis: SlantCutAxis;
  side: ConeSide;
  /** Tip position and pointing direction, in the part's frame. */
  position: Vector3;
  direction: Vector3;
}

const HOVER_END_COLOR = 0xffff00;

/** End coordinates (lateral, height, depth) to the part's frame. */
function endPoint(end: number, lateral: number, height: number, depth: number): Vector3 {
  return isWidthEnd(end) ? new Vector3(depth, height, lateral) : new Vector3(lateral, height, depth);
}

function endFrame(end: number, size: Vec3) {
  const hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  const depth = end === 0 ? hz : end === 1 ? -hz : end === 2 ? hx : -hx;
  const inward = end === 0 || end === 2 ? -1 : 1;
  const halfLateral = isWidthEnd(end) ? hz : hx;
  /** The probe point (lateral, height) of a cone. */
  const probe = (axis: SlantCutAxis, side: ConeSide): [number, number] =>
    axis === 'y' ? [side * halfLateral, 0] : [0, (end === 0 ? -side : side) * hy];
  return { depth, inward, probe };
}

/**
 * Where the cones of an end stand. Without a cut every cone sits just outside its probe
 * point pointing inward; with a cut only the cone of its axis and sign shows, past the
 * end of the cut line, pointing across it.
 */
export function slantConePlacements(end: number, size: Vec3, cut: SlantCut | null, scale: number, crossSection: SlantCrossSection): SlantConePlacement[] {
  const { depth, inward, probe } = endFrame(end, size);
  const k = scale * (CONE_HEIGHT / 2 + 0.04);
  const out: SlantConePlacement[] = [];
  const angle = cut && Math.abs(cut.angleDeg) > 1e-9 ? cut : null;
  for (const axis of slantAxesOf(end, crossSection)) {
    for (const side of [1, -1] as const) {
      const [pl, ph] = probe(axis, side);
      const p = Math.hypot(pl, ph);
      if (!(p > 1e-12)) continue;
      const ul = pl / p, uh = ph / p;
      if (!angle) {
        out.push({ axis, side, position: endPoint(end, pl + k * ul, ph + k * uh, depth), direction: endPoint(end, -ul, -uh, 0) });
        continue;
      }
      if (angle.axis !== axis || Math.sign(angle.angleDeg) !== side) continue;
      const a = (Math.abs(angle.angleDeg) * Math.PI) / 180;
      const c = Math.cos(a), s = Math.sin(a);
      const t = 2 * p + k;
      out.push({
        axis, side,
        position: endPoint(end, -pl + t * c * ul, -ph + t * c * uh, depth + t * s * inward),
        direction: endPoint(end, -s * ul, -s * uh, c * inward).normalize(),
      });
    }
  }
  return out;
}

/** Guide segments (pairs of points) per axis: across the end, or along the cut line. */
export function slantGuideSegments(end: number, size: Vec3, cut: SlantCut | null, crossSection: SlantCrossSection): Record<SlantCutAxis, Vector3[]> {
  const { depth, inward, probe } = endFrame(end, size);
  const out: Record<SlantCutAxis, Vector3[]> = { y: [], xz: [] };
  const angle = cut && Math.abs(cut.angleDeg) > 1e-9 ? cut : null;
  for (const axis of slantAxesOf(end, crossSection)) {
    if (angle && angle.axis !== axis) continue;
    const side: ConeSide = angle ? (Math.sign(angle.angleDeg) as ConeSide) : 1;
    const [pl, ph] = probe(axis, side);
    const p = Math.hypot(pl, ph);
    if (!(p > 1e-12)) continue;
    if (!angle) {
      out[axis] = [endPoint(end, pl, ph, depth), endPoint(end, -pl, -ph, depth)];
      continue;
    }
    const a = (Math.abs(angle.angleDeg) * Math.PI) / 180;
    const c = Math.cos(a), s = Math.sin(a);
    out[axis] = [endPoint(end, -pl, -ph, depth), endPoint(end, -pl + 2 * p * c * (pl / p), -ph + 2 * p * c * (ph / p), depth + 2 * p * s * inward)];
  }
  return out;
}

const coneKey = (axis: SlantCutAxis, side: ConeSide) => `${axis}:${side}`;

/** The end's face on its present cut plane, in the part's frame: the end highlights' fill. */
export function slantEndFillGeometry(size: Vec3, cuts: readonly SlantCut[], crossSection: SlantCrossSection, end: number): BufferGeometry {
  const clamped = clampSlantCuts(cuts, size);
  if (crossSection === 'sheet') return buildSheetEndOverlayGeometry(size, clamped, end);
  return buildEndCapOverlayGeometry(size, crossSection === 'circle' ? 'circle' : 'rect', findSlantCut(clamped, end), end);
}

type SlantCone = { axis: SlantCutAxis; side: ConeSide };

export class SlantCutTool extends ConeToolBase<SlantCone, SlantCone, SlantPart> implements EdgeTool {
  private cuts: SlantCut[] = [];
  private end = 0;
  private hoverEnd: number | null = null;
  private readonly cones = new Map<string, Group>();
  private readonly guideA = makeScreenLines(CONE_A_COLOR, 2, 0.9);
  private readonly guideB = makeScreenLines(CONE_B_COLOR, 2, 0.9);
  private readonly selectedOutline = makeScreenLines(SELECTED_EDGE_COLOR, 6, 0.95);
  private readonly selectedFill: Mesh;
  private readonly hoverFill: Mesh;

  onSlantCutChange: ((change: SlantCutChange, phase: EdgeEditPhase) => void) | null = null;

  constructor(private readonly hooks: EdgeToolHooks = {}) {
    super();
    for (const axis of ['y', 'xz'] as const) {
      for (const side of [1, -1] as const) {
        const cone = makeCone(axis === 'y' ? CONE_A_COLOR : CONE_B_COLOR);
        cone.userData.slantCone = { axis, side };
        this.cones.set(coneKey(axis, side), cone);
        this.frame.add(cone);
      }
    }
    const fill = (color: number, opacity: number) => {
      const m = new Mesh(new BufferGeometry(), new MeshBasicMaterial({
        color, transparent: true, opacity, side: DoubleSide, depthTest: false, depthWrite: false,
      }));
      m.renderOrder = HIGHLIGHT_RENDER_ORDER - 1;
      return m;
    };
    this.selectedFill = fill(SELECTED_EDGE_COLOR, 0.2);
    this.hoverFill = fill(HOVER_END_COLOR, 0.3);
    this.frame.add(this.guideA, this.guideB, this.selectedOutline, this.selectedFill, this.hoverFill);
  }

  /** Shows the tool; selects the end of the first cut, else end 0. */
  show(part: SlantPart): void {
    this.place(part);
    const first = this.cuts.find((c) => this.endExists(c.end));
    this.end = first ? first.end : 0;
    this.hoverEnd = null;
    this.refresh();
  }

  update(part: SlantPart): void {
    if (!this.isVisible() || this.part?.id !== part.id) {
      this.show(part);
      return;
    }
    this.place(part);
    this.refresh();
  }

  private place(part: SlantPart): void {
    this.placeFrame({ ...part, size: { ...part.size }, slantCuts: [...part.slantCuts] });
    this.cuts = part.slantCuts.map((c) => ({ ...c }));
  }

  private endExists(end: number): boolean {
    if (!this.part) return false;
    return end === 0 || end === 1 || (this.part.crossSection === 'sheet' && (end === 2 || end === 3));
  }

  selectedEnd(): number {
    return this.end;
  }

  selectEndByIndex(end: number): void {
    if (!this.endExists(end)) return;
    this.end = end;
    this.editing = null;
    this.refresh();
  }

  hoveredEnd(): number | null {
    return this.hoverEnd;
  }

  setHoveredEnd(end: number | null): void {
    const next = end !== null && this.endExists(end) ? end : null;
    if (next === this.hoverEnd) return;
    this.hoverEnd = next;
    this.refreshHighlights();
  }

  angles(): { y: number; xz: number } {
    return endAngles(this.cuts, this.end);
  }

  private clampedCut(end: number): SlantCut | null {
    return this.part ? findSlantCut(clampSlantCuts(this.cuts, this.part.size), end) : null;
  }

  private refresh(): void {
    this.placeCones();
    this.refreshHighlights();
    this.hooks.onChanged?.();
  }

  private placeCones(): void {
    for (const cone of this.cones.values()) cone.visible = false;
    if (!this.part) return;
    const placements = slantConePlacements(this.end, this.part.size, this.clampedCut(this.end), this.scale, this.part.crossSection);
    for (const p of placements) {
      const cone = this.cones.get(coneKey(p.axis, p.side))!;
      cone.visible = true;
      cone.position.copy(p.position);
      pointCone(cone, p.direction);
      cone.scale.setScalar(this.scale);
    }
    const guides = slantGuideSegments(this.end, this.part.size, this.clampedCut(this.end), this.part.crossSection);
    setLineSegments(this.guideA, guides.y);
    setLineSegments(this.guideB, guides.xz);
    this.frame.updateMatrixWorld(true);
    this.paintCones();
  }

  private endOverlay(end: number): { fill: BufferGeometry; outline: Vector3[] } {
    const part = this.part!;
    const size = part.size;
    const clamped = clampSlantCuts(this.cuts, size);
    const cut = findSlantCut(clamped, end);
    const fill = slantEndFillGeometry(size, this.cuts, part.crossSection, end);
    if (part.crossSection === 'sheet') {
      const seg = sheetEndSegment(size, clamped, end);
      return { fill, outline: seg ? [new Vector3(seg.a.x, 0, seg.a.z), new Vector3(seg.b.x, 0, seg.b.z)] : [] };
    }
    const shape = part.crossSection === 'circle' ? 'circle' : 'rect';
    const z = (x: number, y: number) => (cut ? slantPlaneZ(x, y, size, cut) : end === 0 ? size.z / 2 : -size.z / 2);
    const ring: Vector3[] = [];
    if (shape === 'circle') {
      const r = size.x / 2;
      for (let i = 0; i < 64; i++) {
        const a = (i / 64) * Math.PI * 2;
        ring.push(new Vector3(Math.cos(a) * r, Math.sin(a) * r, 0));
      }
    } else {
      const hx = size.x / 2, hy = size.y / 2;
      ring.push(new Vector3(-hx, -hy, 0), new Vector3(hx, -hy, 0), new Vector3(hx, hy, 0), new Vector3(-hx, hy, 0));
    }
    for (const p of ring) p.z = z(p.x, p.y);
    const outline: Vector3[] = [];
    ring.forEach((p, i) => outline.push(p, ring[(i + 1) % ring.length]));
    return { fill, outline };
  }

  private refreshHighlights(): void {
    if (!this.part) return;
    const selected = this.endOverlay(this.end);
    this.selectedFill.geometry.dispose();
    this.selectedFill.geometry = selected.fill;
    setLineSegments(this.selectedOutline, selected.outline);
    this.hoverFill.geometry.dispose();
    const hover = this.hoverEnd !== null && this.hoverEnd !== this.end ? this.endOverlay(this.hoverEnd).fill : new BufferGeometry();
    this.hoverFill.geometry = hover;
    this.hoverFill.visible = hover.getAttribute('position') !== undefined;
  }

  updateScale(camera: Camera, width: number, height: number): void {
    if (!this.object.visible) return;
    const scale = gizmoScale(camera, this.frame.getWorldPosition(new Vector3()));
    // Cones stand off by a scaled distance, so they move with the scale; lines are rebuilt only then.
    if (Math.abs(scale - this.scale) > 1e-9 * Math.max(1, scale)) {
      this.scale = scale;
      this.placeCones();
    }
    for (const l of [this.guideA, this.guideB, this.selectedOutline]) setLineResolution(l, width, height);
  }

  protected paintCones(): void {
    const active = this.drag ?? this.hovered;
    for (const [key, cone] of this.cones) {
      const { axis } = cone.userData.slantCone as { axis: SlantCutAxis };
      const on = active !== null && key === coneKey(active.axis, active.side);
      setConeColor(cone, on ? CONE_HOVER_COLOR : axis === 'y' ? CONE_A_COLOR : CONE_B_COLOR);
    }
  }

  private coneUnder(raycaster: Raycaster): { axis: SlantCutAxis; side: ConeSide } | null {
    const visible = [...this.cones.values()].filter((c) => c.visible);
    const hit = raycaster.intersectObjects(visible, true)[0];
    let o: Object3D | null = hit?.object ?? null;
    while (o && !o.userData.slantCone) o = o.parent;
    return o ? { ...(o.userData.slantCone as { axis: SlantCutAxis; side: ConeSide }) } : null;
  }

  onMouseMove(pointer: EdgeToolPointer): boolean {
    if (!this.object.visible || this.drag) return this.drag !== null;
    this.hovered = this.coneUnder(pointerRaycaster(pointer));
    this.paintCones();
    return this.hovered !== null;
  }

  onMouseDown(pointer: EdgeToolPointer): EdgeToolPress {
    if (!this.object.visible) return null;
    const cone = this.coneUnder(pointerRaycaster(pointer));
    if (!cone) return null;
    this.drag = cone;
    this.hovered = cone;
    this.paintCones();
    return 'drag';
  }

  onDrag(pointer: EdgeToolPointer): void {
    const drag = this.drag;
    if (!drag || !this.part) return;
    const ray = pointerRaycaster(pointer).ray.clone();
    ray.applyMatrix4(new Matrix4().copy(this.frame.matrixWorld).invert());
    const plane = drag.axis === 'y' ? new Plane(new Vector3(0, 1, 0), 0) : new Plane(new Vector3(1, 0, 0), 0);
    const hit = ray.intersectPlane(plane, new Vector3());
    if (!hit) return;
    const current = this.angles()[drag.axis];
    let angle = slantAngleAtPoint(this.end, drag.axis, hit, this.part.size, current, drag.side);
    if (pointer.shift !== true) angle = snapSlantAngle(angle);
    this.apply(drag.axis, angle, 'live');
  }

  hoveredCone(): { axis: SlantCutAxis; side: ConeSide } | null {
    return this.hovered ? { ...this.hovered } : null;
  }

  /** Sets the selected end's angle on one axis (the other axis of the end becomes 0) and reports it. */
  apply(axis: SlantCutAxis, angleDeg: number, phase: EdgeEditPhase): void {
    if (!this.part || !Number.isFinite(angleDeg)) return;
    if (!slantAxesOf(this.end, this.part.crossSection).includes(axis)) return;
    const change = slantCutChange(this.end, axis, angleDeg, this.part.size, this.cuts);
    this.cuts = mergeSlantCut(this.cuts, change);
    this.onSlantCutChange?.(change, phase);
    this.refresh();
  }

  applyWheelAdjustment(steps: number): boolean {
    if (!this.object.visible || this.drag || !this.hovered) return false;
    const { axis, side } = this.hovered;
    this.apply(axis, wheelSlantAngle(this.angles()[axis], steps, side), 'wheel');
    return true;
  }

  private fieldAxis(field: EdgeValueField): SlantCutAxis | null {
    if (!this.part || field === 'angle') return null;
    const axis = field === 'A' ? 'y' : 'xz';
    return slantAxesOf(this.end, this.part.crossSection).includes(axis) ? axis : null;
  }

  openValueField(field: EdgeValueField): boolean {
    const axis = this.fieldAxis(field);
    if (!this.object.visible || !axis) return false;
    this.editing = { field, text: Math.abs(this.angles()[axis]).toFixed(1), selectAll: true };
    return true;
  }

  beginHoveredValueInputWithChar(char: string): boolean {
    if (!this.object.visible || !isLengthInputChar(char)) return false;
    this.editing = { field: this.hovered?.axis === 'xz' ? 'B' : 'A', text: char, selectAll: false };
    return true;
  }

  commitValueField(text: string): void {
    const editing = this.editing;
    this.editing = null;
    const axis = editing ? this.fieldAxis(editing.field) : null;
    if (!axis) return;
    const typed = Number.parseFloat(text.trim().replace(',', '.'));
    const side: ConeSide = this.hovered?.side ?? 1;
    const angle = typedSlantAngle(typed, this.angles()[axis], side);
    if (angle === null) {
      this.hooks.onChanged?.();
      return;
    }
    this.apply(axis, angle, 'commit');
  }

  tabValueField(text: string): void {
    const field = this.editing?.field;
    this.commitValueField(text);
    if (!this.openValueField(field === 'A' ? 'B' : 'A')) this.openValueField('A');
  }

  cancelValueField(): void {
    this.editing = null;
  }

  /** The end-cut tool has no modes. */
  chooseMode(): void {}

  labelView(): EdgeValueLabelView | null {
    if (!this.object.visible || !this.part) return null;
    const size = this.part.size;
    const cut = this.clampedCut(this.end);
    const anchor = isWidthEnd(this.end)
      ? new Vector3(cut ? slantPlaneX(0, size, cut) : this.end === 2 ? size.x / 2 : -size.x / 2, 0, 0)
      : new Vector3(0, 0, cut ? slantPlaneZ(0, 0, size, cut) : this.end === 0 ? size.z / 2 : -size.z / 2);
    const a = this.angles();
    const fields: EdgeValueLabelView['fields'] = [
      { field: 'A', prefix: 'A: ', text: `${Math.abs(a.y).toFixed(1)}°`, editable: true, textColor: 0xdd4444, frameColor: CONE_A_COLOR },
    ];
    if (this.fieldAxis('B')) {
      fields.push({ field: 'B', prefix: 'B: ', text: `${Math.abs(a.xz).toFixed(1)}°`, editable: true, textColor: 0x3366cc, frameColor: CONE_B_COLOR });
    }
    return { anchor: this.frame.localToWorld(anchor), buttons: [], fields, editing: this.editing ? { ...this.editing } : null };
  }

}
