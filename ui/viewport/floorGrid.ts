// Floor grid: sub lines, main lines and the red x and blue z axes.
import { BufferGeometry, Color, Float32BufferAttribute, Group, LineBasicMaterial, LineSegments } from 'three';

export const AXIS_LIFT_M = 0.001;
const GRID_MIN_EXTENT_M = 10;

export type ColorTriple = readonly [number, number, number];

/** Number of sub cells from the centre to the edge: at least 10 m, ending on a main line. */
export function gridHalfCells(pitchM: number, subDiv: number): number {
  const r = pitchM / subDiv;
  const need = Math.max(1, Math.ceil(GRID_MIN_EXTENT_M / r - 1e-9));
  return Math.ceil(need / subDiv) * subDiv;
}

export class FloorGrid {
  readonly group = new Group();
  pitchM = 0;
  subDiv = 0;
  halfCells = 0;
  private readonly subLines: LineSegments;
  private readonly mainLines: LineSegments;
  private readonly axisLines: LineSegments;
  private axisX: ColorTriple = [1, 0.2, 0.2];
  private axisZ: ColorTriple = [0.2, 0.4, 1];
  private liftScale = 1;

  constructor() {
    this.group.name = 'FloorGrid';
    this.group.userData.isFloorDecoration = true;
    this.subLines = new LineSegments(new BufferGeometry(), new LineBasicMaterial({ color: 0xdcdcdc }));
    this.mainLines = new LineSegments(new BufferGeometry(), new LineBasicMaterial({ color: 0xc0c0c0 }));
    this.axisLines = new LineSegments(new BufferGeometry(), new LineBasicMaterial({ vertexColors: true }));
    for (const l of [this.subLines, this.mainLines, this.axisLines]) {
      l.raycast = () => {};
      l.userData.isFloorDecoration = true;
      this.group.add(l);
    }
    this.axisLines.renderOrder = 1;
    this.rebuild(1, 1);
  }

  /** True when it rebuilt. */
  rebuild(pitchM: number, subDiv: number, _halfExtentM = GRID_MIN_EXTENT_M): boolean {
    if (!(pitchM > 0) || !Number.isInteger(subDiv) || subDiv < 1) return false;
    const half = gridHalfCells(pitchM, subDiv);
    if (pitchM === this.pitchM && subDiv === this.subDiv && half === this.halfCells) return false;
    this.pitchM = pitchM;
    this.subDiv = subDiv;
    this.halfCells = half;
    const r = pitchM / subDiv;
    const extent = half * r;
    const sub: number[] = [];
    const main: number[] = [];
    for (let i = -half; i <= half; i++) {
      if (i === 0) continue;
      const p = i * r;
      const target = i % subDiv === 0 ? main : sub;
      target.push(-extent, 0, p, extent, 0, p, p, 0, -extent, p, 0, extent);
    }
    this.subLines.geometry.dispose();
    this.subLines.geometry = new BufferGeometry().setAttribute('position', new Float32BufferAttribute(sub, 3));
    this.mainLines.geometry.dispose();
    this.mainLines.geometry = new BufferGeometry().setAttribute('position', new Float32BufferAttribute(main, 3));
    this.axisLines.geometry.dispose();
    this.axisLines.geometry = new BufferGeometry()
      .setAttribute('position', new Float32BufferAttribute([-extent, 0, 0, extent, 0, 0, 0, 0, -extent, 0, 0, extent], 3))
      .setAttribute('color', new Float32BufferAttribute([...this.axisX, ...this.axisX, ...this.axisZ, ...this.axisZ], 3));
    this.setLiftScale(this.liftScale);
    return true;
  }

  /** Sub and main line counts (for checks). */
  lineCounts(): { sub: number; main: number } {
    const count = (l: LineSegments) => (l.geometry.getAttribute('position')?.count ?? 0) / 2;
    return { sub: count(this.subLines), main: count(this.mainLines) };
  }

  setLineColors(main: number, sub: number = main): void {
    (this.mainLines.material as LineBasicMaterial).color.set(main);
    (this.subLines.material as LineBasicMaterial).color.set(sub);
  }

  setAxisColors(x: ColorTriple, z: ColorTriple): void {
    this.axisX = [x[0], x[1], x[2]];
    this.axisZ = [z[0], z[1], z[2]];
    const colors = this.axisLines.geometry.getAttribute('color');
    if (!colors) return;
    const c = [...this.axisX, ...this.axisX, ...this.axisZ, ...this.axisZ];
    for (let i = 0; i < c.length; i++) (colors.array as Float32Array)[i] = c[i];
    colors.needsUpdate = true;
  }

  axisColors(): { x: ColorTriple; z: ColorTriple } {
    return { x: this.axisX, z: this.axisZ };
  }

  mainColor(): Color {
    return (this.mainLines.material as LineBasicMaterial).color;
  }

  setLiftScale(s: number): void {
    this.liftScale = Math.min(1, Math.max(0, s));
    this.axisLines.position.y = AXIS_LIFT_M * this.liftScale;
  }

  dispose(): void {
    for (const l of [this.subLines, this.mainLines, this.axisLines]) {
      l.geometry.dispose();
      (l.material as LineBasicMaterial).dispose();
    }
  }
}
