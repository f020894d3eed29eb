// Overlap of two convex outlines in a plane: the contact strip between a face
// and the face of the part behind it.

export type Point2 = readonly [number, number];

/** Twice the signed area: positive when the points run counter-clockwise. */
function signedArea2(points: readonly Point2[]): number {
  let s = 0;
  for (let i = 0; i < points.length; i++) {
    const [x1, y1] = points[i];
    const [x2, y2] = points[(i + 1) % points.length];
    s += x1 * y2 - x2 * y1;
  }
  return s;
}

export function polygonArea(points: readonly Point2[]): number {
  return Math.abs(signedArea2(points)) / 2;
}

export function counterClockwise(points: readonly Point2[]): Point2[] {
  return signedArea2(points) < 0 ? [...points].reverse() : [...points];
}

const cross = (a: Point2, b: Point2, p: Point2) => (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);

function intersection(p: Point2, q: Point2, a: Point2, b: Point2): Point2 {
  const dp = cross(a, b, p);
  const dq = cross(a, b, q);
  const t = dp / (dp - dq);
  return [p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t];
}

/** The part of `subject` inside `clip`; both convex and counter-clockwise. */
export function clipConvex(subject: readonly Point2[], clip: readonly Point2[]): Point2[] {
  let out: Point2[] = [...subject];
  for (let i = 0; i < clip.length && out.length > 0; i++) {
    const a = clip[i];
    const b = clip[(i + 1) % clip.length];
    const input = out;
    out = [];
    for (let j = 0; j < input.length; j++) {
      const p = input[j];
      const q = input[(j + 1) % input.length];
      const pIn = cross(a, b, p) >= 0;
      const qIn = cross(a, b, q) >= 0;
      if (pIn) out.push(p);
      if (pIn !== qIn) out.push(intersection(p, q, a, b));
    }
  }
  return out;
}
