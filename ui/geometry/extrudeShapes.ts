import { BufferGeometry, CylinderGeometry, ExtrudeGeometry, Path, Shape, SphereGeometry } from 'three';
import type { Vec3 } from '../model/types';

const ROUND_SEGMENTS = 64;
const CURVE_SEGMENTS = 64;

function zCylinder(rTop: number, rBottom: number, length: number): BufferGeometry {
  const g = new CylinderGeometry(rTop, rBottom, length, ROUND_SEGMENTS, 1);
  g.rotateX(Math.PI / 2);
  return g;
}

function extrudeUnit(shape: Shape, size: Vec3): BufferGeometry {
  const g = new ExtrudeGeometry(shape, { steps: 1, depth: 1, bevelEnabled: false, curveSegments: CURVE_SEGMENTS });
  g.translate(0, 0, -0.5);
  g.scale(size.x, size.y, size.z);
  return g;
}

function unitSquare(): Shape {
  const s = new Shape();
  s.moveTo(-0.5, -0.5);
  s.lineTo(0.5, -0.5);
  s.lineTo(0.5, 0.5);
  s.lineTo(-0.5, 0.5);
  s.closePath();
  return s;
}

function regularPolygon(r: number, sides: number, startDeg = 0, clockwise = false): [number, number][] {
  const pts: [number, number][] = [];
  for (let k = 0; k <= sides; k++) {
    const a = ((startDeg + (clockwise ? -1 : 1) * (360 * k) / sides) * Math.PI) / 180;
    pts.push([Math.cos(a) * r, Math.sin(a) * r]);
  }
  return pts;
}

function pathOf(points: [number, number][]): Path {
  const p = new Path();
  points.forEach(([x, y], i) => (i === 0 ? p.moveTo(x, y) : p.lineTo(x, y)));
  return p;
}

/** Unit radius of the hole, or 0 when the hole would not fit. */
export function unitHoleRadius(holeDiameter: number | undefined, sizeX: number): number {
  const d = holeDiameter === undefined ? 0.02 : holeDiameter;
  if (typeof d !== 'number' || !Number.isFinite(d) || !(d > 0) || !(sizeX > 0)) return 0;
  const h = d / sizeX / 2;
  return h > 0 && h < 0.5 ? h : 0;
}

export function buildExtrudeGeometry(shape: string, size: Vec3, holeDiameter?: number, topDiameter?: number): BufferGeometry {
  const r = Math.max(size.x, size.y) / 2;
  switch (shape) {
    case 'circle':
    case 'cone': {
      const g = zCylinder(shape === 'cone' ? 0 : r, r, size.z);
      if (size.x !== size.y && r > 0) g.scale(size.x / (2 * r), size.y / (2 * r), 1);
      return g;
    }
    case 'frustum': {
      const top = Math.max((topDiameter ?? 0.01) / 2, 0);
      return zCylinder(Number.isFinite(top) ? top : 0, Math.max(size.x / 2, 0.0005), Math.max(size.z, 0.001));
    }
    case 'sphere':
      return new SphereGeometry(Math.max(size.x / 2, 0.0005), 64, 32);
    case 'panel':
    case 'square':
      return extrudeUnit(unitSquare(), size);
    case 'rightTriangle': {
      const s = new Shape();
      s.moveTo(-0.5, -0.5);
      s.lineTo(0.5, -0.5);
      s.lineTo(-0.5, 0.5);
      s.closePath();
      return extrudeUnit(s, size);
    }
    case 'quadrantCylinder': {
      const s = new Shape();
      s.moveTo(-0.5, -0.5);
      s.lineTo(0.5, -0.5);
      s.absarc(-0.5, -0.5, 1, 0, Math.PI / 2, false);
      s.closePath();
      return extrudeUnit(s, size);
    }
    case 'roundHole': {
      const s = unitSquare();
      const h = unitHoleRadius(holeDiameter, size.x);
      if (h > 0) {
        const hole = new Path();
        hole.absarc(0, 0, h, 0, Math.PI * 2, true);
        s.holes.push(hole);
      }
      return extrudeUnit(s, size);
    }
    case 'hexagonalHole': {
      const s = unitSquare();
      const h = unitHoleRadius(holeDiameter, size.x);
      if (h > 0) s.holes.push(pathOf(regularPolygon(h, 6, 0, true)));
      return extrudeUnit(s, size);
    }
    case 'pipe': {
      const outer = regularPolygon(0.5, 64);
      const s = new Shape();
      outer.forEach(([x, y], i) => (i === 0 ? s.moveTo(x, y) : s.lineTo(x, y)));
      const h = unitHoleRadius(holeDiameter, size.x);
      if (h > 0) s.holes.push(pathOf(regularPolygon(h, 64, 0, true)));
      return extrudeUnit(s, size);
    }
    default:
      throw new Error(`buildExtrudeGeometry: unsupported shape ${shape}`);
  }
}
