import { BufferGeometry, ExtrudeGeometry, Path, Shape, Vector2 } from 'three';

export interface SectionPoint {
  x: number;
  y: number;
}

export interface SectionOutline {
  outer: SectionPoint[];
  holes?: SectionPoint[][];
}

/** Wall thickness a section of w x h can carry. */
export function clampSteelThickness(t: number, w: number, h: number): number {
  const max = Math.min(w, h) / 2 - 1e-6;
  if (!Number.isFinite(t)) return 0;
  return Math.max(0, Math.min(t, max));
}

export function sectionOutline(shape: string, w: number, h: number, t: number): SectionOutline {
  const a = w / 2, b = h / 2;
  const P = (x: number, y: number) => ({ x, y });
  const rect = [P(-a, -b), P(a, -b), P(a, b), P(-a, b)];
  switch (shape) {
    case 'lAngle':
      return { outer: [P(-a, -b), P(a, -b), P(a, -b + t), P(-a + t, -b + t), P(-a + t, b), P(-a, b)] };
    case 'squareTube': {
      const s = Math.min(t, Math.min(a, b) - 1e-6);
      return { outer: rect, holes: [[P(-a + s, -b + s), P(-a + s, b - s), P(a - s, b - s), P(a - s, -b + s)]] };
    }
    case 'channel':
      return { outer: [P(-a, -b), P(a, -b), P(a, b), P(a - t, b), P(a - t, -b + t), P(-a + t, -b + t), P(-a + t, b), P(-a, b)] };
    case 'hBeam':
      return {
        outer: [P(-a, -b), P(a, -b), P(a, -b + t), P(t / 2, -b + t), P(t / 2, b - t), P(a, b - t), P(a, b), P(-a, b),
          P(-a, b - t), P(-t / 2, b - t), P(-t / 2, -b + t), P(-a, -b + t)],
      };
    case 'cBeam':
      return {
        outer: [P(-a, -b), P(a, -b), P(a, b), P(a - w / 3, b), P(a - w / 3, b - t), P(a - t, b - t), P(a - t, -b + t),
          P(-a + t, -b + t), P(-a + t, b - t), P(-a + w / 3, b - t), P(-a + w / 3, b), P(-a, b)],
      };
    case 'tBeam':
      return { outer: [P(-a, -b), P(a, -b), P(a, -b + t), P(t / 2, -b + t), P(t / 2, b), P(-t / 2, b), P(-t / 2, -b + t), P(-a, -b + t)] };
    default:
      return { outer: rect };
  }
}

export function extrudeSection(outline: SectionOutline, length: number, nonIndexed = true): BufferGeometry {
  const shape = new Shape(outline.outer.map((p) => new Vector2(p.x, p.y)));
  for (const hole of outline.holes ?? []) shape.holes.push(new Path(hole.map((p) => new Vector2(p.x, p.y))));
  let g: BufferGeometry = new ExtrudeGeometry(shape, { depth: length, steps: 1, bevelEnabled: false, curveSegments: 1 });
  g.translate(0, 0, -length / 2);
  if (nonIndexed) {
    if (g.index) {
      const flat = g.toNonIndexed();
      g.dispose();
      g = flat;
    }
    g.computeVertexNormals();
  }
  return g;
}
