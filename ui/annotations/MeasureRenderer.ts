// What the measure tool draws: the straight line between two points with its
// length, its x, y and z legs with theirs, the dot where the next click lands
// and the dot at the start. Nothing of it is part of the document.
import { BufferGeometry, Float32BufferAttribute, Group, Points, PointsMaterial, Vector3, type Camera } from 'three';
import { CSS2DObject } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import { Line2 } from 'three/examples/jsm/lines/Line2.js';
import { LineGeometry } from 'three/examples/jsm/lines/LineGeometry.js';
import { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { resolveLengthUnit } from '../foundation/units';
import { snapDotTexture } from '../tools/snapDotTexture';
import { formatMeasureLength, measureLegs } from './measureLabels';

export const MEASURE_COLORS = { main: 0x16a34a, x: 0xdc2626, y: 0x16a34a, z: 0x2563eb, snap: 0xfacc15, start: 0xdc2626 } as const;
const DOT_PX = 14;
const DASH_PX = 8;
const GAP_PX = 4;

const hex = (c: number) => `#${c.toString(16).padStart(6, '0')}`;

function labelElement(borderColor: number, main: boolean): HTMLDivElement {
  const el = document.createElement('div');
  el.className = 'measure-label';
  Object.assign(el.style, {
    background: 'rgba(255, 255, 255, 0.92)',
    border: `2px solid ${hex(borderColor)}`,
    borderRadius: '3px',
    padding: '2px 6px',
    fontFamily: 'ui-monospace, SFMono-Regular, Menlo, monospace',
    fontSize: '12px',
    lineHeight: '1.2',
    color: '#000',
    pointerEvents: 'none',
    userSelect: 'none',
    whiteSpace: 'pre',
  } satisfies Partial<CSSStyleDeclaration>);
  if (main) {
    el.style.fontWeight = '600';
    el.style.zIndex = '1';
  }
  return el;
}

interface Labelled {
  line: Line2;
  label: CSS2DObject | null;
}

function wideLine(color: number, widthPx: number, opacity: number, dashed: boolean): Line2 {
  const geometry = new LineGeometry();
  geometry.setPositions([0, 0, 0, 0, 0, 0]);
  const material = new LineMaterial({ color, linewidth: widthPx, worldUnits: false, transparent: true, opacity, depthTest: false, dashed });
  const line = new Line2(geometry, material);
  line.visible = false;
  line.frustumCulled = false;
  line.raycast = () => {};
  return line;
}

function dot(color: number): Points {
  const geometry = new BufferGeometry();
  geometry.setAttribute('position', new Float32BufferAttribute([0, 0, 0], 3));
  const material = new PointsMaterial({ color, size: DOT_PX, sizeAttenuation: false, map: snapDotTexture(), transparent: true, depthTest: false });
  const points = new Points(geometry, material);
  points.renderOrder = 1002;
  points.visible = false;
  points.frustumCulled = false;
  points.raycast = () => {};
  return points;
}

export class MeasureRenderer {
  readonly group = new Group();
  private readonly main: Labelled;
  private readonly legs: Labelled[];
  private readonly snapDot = dot(MEASURE_COLORS.snap);
  private readonly startDot = dot(MEASURE_COLORS.start);
  private start: Vector3 | null = null;
  private end: Vector3 | null = null;

  constructor() {
    this.group.name = 'MeasureRenderer';
    this.group.visible = false;
    this.group.renderOrder = 1000;
    const withLabel = (line: Line2, color: number, main: boolean): Labelled => {
      this.group.add(line);
      if (typeof document === 'undefined') return { line, label: null };
      const label = new CSS2DObject(labelElement(color, main));
      label.visible = false;
      this.group.add(label);
      return { line, label };
    };
    const mainLine = wideLine(MEASURE_COLORS.main, 3, 0.95, false);
    mainLine.renderOrder = 1001;
    this.main = withLabel(mainLine, MEASURE_COLORS.main, true);
    this.legs = (['x', 'y', 'z'] as const).map((axis) => withLabel(wideLine(MEASURE_COLORS[axis], 2, 0.85, true), MEASURE_COLORS[axis], false));
    this.group.add(this.snapDot, this.startDot);
  }

  show(): void {
    this.group.visible = true;
  }

  /** Hides everything and forgets both points. */
  hide(): void {
    this.group.visible = false;
    this.setSnapHover(null);
    this.setStartPoint(null);
  }

  setSnapHover(point: Vector3 | null): void {
    this.placeDot(this.snapDot, point);
  }

  /** A new start forgets the end. */
  setStartPoint(point: Vector3 | null): void {
    this.start = point ? point.clone() : null;
    this.placeDot(this.startDot, point);
    this.end = null;
    this.hideLines();
  }

  updateEnd(point: Vector3 | null): void {
    if (!this.start) return;
    if (!point) {
      this.end = null;
      this.hideLines();
      return;
    }
    this.end = point.clone();
    const start = this.start;
    this.setLine(this.main, start, point, formatMeasureLength(start.distanceTo(point)), true);
    measureLegs(start, point, resolveLengthUnit()).forEach((leg, i) => this.setLine(this.legs[i], leg.from, leg.to, leg.label, leg.visible));
  }

  getCurrentPoints(): { start: Vector3; end: Vector3 } | null {
    return this.start && this.end ? { start: this.start.clone(), end: this.end.clone() } : null;
  }

  /** The lines' resolution and the legs' dashes in pixels. */
  updateScale(camera: Camera, width: number, height: number): void {
    if (!this.group.visible) return;
    const w = Math.max(1, width);
    const h = Math.max(1, height);
    const pixel = pixelSizeAt(camera, this.start ?? new Vector3(), h);
    for (const { line } of [this.main, ...this.legs]) {
      line.material.resolution.set(w, h);
      if (line.material.dashed) {
        line.material.dashSize = DASH_PX * pixel;
        line.material.gapSize = GAP_PX * pixel;
      }
    }
  }

  /** The text of each shown label, main first (for tests and the page's own checks). */
  labelTexts(): string[] {
    return [this.main, ...this.legs].filter((l) => l.line.visible).map((l) => l.label?.element.textContent ?? '');
  }

  dispose(): void {
    this.group.removeFromParent();
    for (const { line, label } of [this.main, ...this.legs]) {
      line.geometry.dispose();
      line.material.dispose();
      label?.element.remove();
    }
    for (const d of [this.snapDot, this.startDot]) {
      d.geometry.dispose();
      (d.material as PointsMaterial).dispose();
    }
  }

  private placeDot(d: Points, point: Vector3 | null): void {
    d.visible = point !== null;
    if (point) d.position.copy(point);
  }

  private hideLines(): void {
    for (const { line, label } of [this.main, ...this.legs]) {
      line.visible = false;
      if (label) label.visible = false;
    }
  }

  private setLine(target: Labelled, from: Vector3, to: Vector3, text: string, visible: boolean): void {
    const { line, label } = target;
    line.visible = visible;
    if (label) label.visible = visible;
    if (!visible) return;
    line.geometry.setPositions([from.x, from.y, from.z, to.x, to.y, to.z]);
    line.computeLineDistances();
    if (label) {
      label.position.copy(from).add(to).multiplyScalar(0.5);
      label.element.textContent = text;
    }
  }
}

function pixelSizeAt(camera: Camera, point: Vector3, height: number): number {
  const c = camera as Camera & { isPerspectiveCamera?: boolean; fov?: number; top?: number; bottom?: number; zoom?: number };
  if (c.isPerspectiveCamera && c.fov) {
    const d = Math.max(1e-3, camera.position.distanceTo(point));
    return (2 * d * Math.tan((c.fov * Math.PI) / 360)) / height;
  }
  if (c.top !== undefined && c.bottom !== undefined) return (c.top - c.bottom) / (c.zoom ?? 1) / height;
  return 0.001;
}
