import { Color, Vector3, type ColorRepresentation } from 'three';
import { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import { LineSegmentsGeometry } from 'three/examples/jsm/lines/LineSegmentsGeometry.js';

export const DASH_DOT_PATTERN = [0.012, 0.003, 0.0015, 0.003] as const;

/**
 * Cuts point pairs into dash-dot pieces. The pattern runs on into the next pair
 * when that pair starts where the previous one ended.
 */
export function dashDotSegments(points: readonly Vector3[]): Vector3[] {
  const out: Vector3[] = [];
  let phase = 0;
  let offset = 0;
  let lastEnd: Vector3 | null = null;
  for (let i = 0; i + 1 < points.length; i += 2) {
    const a = points[i], b = points[i + 1];
    const len = a.distanceTo(b);
    if (len < 1e-9) continue;
    if (!lastEnd || lastEnd.distanceTo(a) > 1e-9) { phase = 0; offset = 0; }
    const dir = b.clone().sub(a).divideScalar(len);
    let s = 0;
    while (s < len - 1e-12) {
      const piece = DASH_DOT_PATTERN[phase] - offset;
      const e = Math.min(len, s + piece);
      if (phase % 2 === 0) out.push(a.clone().addScaledVector(dir, s), a.clone().addScaledVector(dir, e));
      if (e - s >= piece - 1e-12) { phase = (phase + 1) % 4; offset = 0; } else { offset += e - s; }
      s = e;
    }
    lastEnd = b;
  }
  return out;
}

/** A screen-space wide line through point pairs: pattern 0 solid, 1 dashed, 2 dash-dot. */
export function createPatternLine(points: readonly Vector3[], color: ColorRepresentation, widthPx: number, pattern: number): LineSegments2 {
  const pts = pattern === 2 ? dashDotSegments(points) : points.slice(0, points.length - (points.length % 2));
  const geometry = new LineSegmentsGeometry();
  geometry.setPositions(pts.flatMap((p) => [p.x, p.y, p.z]));
  const material = new LineMaterial({ color: new Color(color).getHex(), linewidth: widthPx, worldUnits: false, dashed: pattern === 1 });
  if (pattern === 1) {
    material.dashSize = 0.005;
    material.gapSize = 0.003;
  }
  const line = new LineSegments2(geometry, material);
  if (pattern === 1) line.computeLineDistances();
  return line;
}
