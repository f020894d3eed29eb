// The measure tool: two clicks on vertices or the floor show the distance and
// its legs; a further click starts the next measurement from the last point;
// Shift on the second click keeps the measurement as a dimension.
import { Plane, Ray, Vector3, type Object3D } from 'three';
import type { HoverTarget } from '../tools/pickHover';
import { MeasureRenderer } from './MeasureRenderer';

/** The floor the tool measures on: 20 × 20 m round the origin. */
export const MEASURE_FLOOR_HALF_M = 10;
/** Two points closer than this (metres) are one point. */
export const MEASURE_MIN_DISTANCE_M = 0.0001;

const FLOOR = new Plane(new Vector3(0, 1, 0), 0);

/** Where a ray meets the floor, at height 0; null when it misses the floor. */
export function raycastFloorPoint(ray: Ray): Vector3 | null {
  const hit = ray.intersectPlane(FLOOR, new Vector3());
  if (!hit || Math.abs(hit.x) > MEASURE_FLOOR_HALF_M || Math.abs(hit.z) > MEASURE_FLOOR_HALF_M) return null;
  hit.y = 0;
  return hit;
}

/** The point a click would take: a hovered vertex, else the floor under the pointer. */
export function measureCandidate(hover: HoverTarget | null, ray: Ray | null): Vector3 | null {
  if (hover?.kind === 'vertex') return hover.position.clone();
  return ray ? raycastFloorPoint(ray) : null;
}

export interface MeasureToolDeps {
  /** Keeps a measurement: one dimension, one undo step. */
  addDimension(start: Vector3, end: Vector3): void;
  /** Back to the move tool. */
  leaveTool(): void;
}

export class MeasureTool {
  readonly renderer = new MeasureRenderer();
  private start: Vector3 | null = null;

  constructor(
    scene: Object3D,
    private readonly deps: MeasureToolDeps,
  ) {
    scene.add(this.renderer.group);
  }

  get startPoint(): Vector3 | null {
    return this.start;
  }

  enter(): void {
    this.start = null;
    this.renderer.setStartPoint(null);
    this.renderer.show();
  }

  leave(): void {
    this.renderer.hide();
    this.start = null;
  }

  pointerMove(candidate: Vector3 | null): void {
    this.renderer.setSnapHover(candidate);
    if (this.start) this.renderer.updateEnd(candidate);
  }

  click(candidate: Vector3 | null, shift: boolean): void {
    if (!candidate) return;
    if (!this.start) {
      this.setStart(candidate);
      return;
    }
    if (candidate.distanceTo(this.start) < MEASURE_MIN_DISTANCE_M) return;
    if (shift) {
      const start = this.start;
      this.setStart(null);
      this.deps.addDimension(start, candidate);
      return;
    }
    this.setStart(candidate);
  }

  /** Escape: forgets the start point; without one the tool ends. */
  escape(): void {
    if (this.start) this.setStart(null);
    else this.deps.leaveTool();
  }

  dispose(): void {
    this.renderer.dispose();
  }

  private setStart(point: Vector3 | null): void {
    this.start = point ? point.clone() : null;
    this.renderer.setStartPoint(this.start);
  }
}
