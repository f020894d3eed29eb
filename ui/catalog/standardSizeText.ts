// How the standard panel lists a category: groups by name, sizes in a fixed order, and the
// size text of each standard.
import { formatLength, type UnitSystem } from '../foundation/units';
import type { StandardLike } from '../model/types';

export interface StandardGroup<S extends StandardLike = StandardLike> {
  name: string;
  items: S[];
}

/** Two volumes count as equal within this share of the larger. */
const VOLUME_TOLERANCE = 1e-9;

/** Smaller volume first; equal volumes by z, then x, then y. */
export function compareStandardSizes(a: StandardLike, b: StandardLike): number {
  const va = a.size.x * a.size.y * a.size.z;
  const vb = b.size.x * b.size.y * b.size.z;
  if (Math.abs(va - vb) > VOLUME_TOLERANCE * Math.max(Math.abs(va), Math.abs(vb))) return va - vb;
  return a.size.z - b.size.z || a.size.x - b.size.x || a.size.y - b.size.y;
}

/** The standards grouped by name in order of first appearance, each group's sizes sorted. */
export function groupStandardsByName<S extends StandardLike>(standards: readonly S[]): StandardGroup<S>[] {
  const groups = new Map<string, S[]>();
  for (const standard of standards) {
    const items = groups.get(standard.name);
    if (items) items.push(standard);
    else groups.set(standard.name, [standard]);
  }
  return [...groups].map(([name, items]) => ({ name, items: items.slice().sort(compareStandardSizes) }));
}

const DIAMETER = 'Φ';
const JOIN = ' × ';

/** The size of a standard as the panel lists it; `unit` defaults to the preferred one. */
export function standardSizeText(standard: StandardLike, unit?: UnitSystem): string {
  const len = (metres: number) => formatLength(metres, { withUnit: false, unitOverride: unit });
  // the length, and a board's width, read better in feet and inches
  const long = (metres: number) => formatLength(metres, { withUnit: false, unitOverride: unit, feetInches: true });
  const set = (value: number | undefined): value is number => typeof value === 'number' && Number.isFinite(value);
  const thickness = (value: number | undefined) => (set(value) ? `  t:${len(value)}` : '');
  const hole = (value: number | undefined) => (set(value) ? `  ${DIAMETER}${len(value)}` : '');
  const { x, y, z } = standard.size;
  const box = `${len(x)}${JOIN}${len(y)}${JOIN}${long(z)}`;

  switch (standard.targetType) {
    case 'lumber':
      return `${len(y)}${JOIN}${len(x)}${JOIN}${long(z)}`;
    case 'board':
      return `${long(x)}${JOIN}${len(y)}${JOIN}${long(z)}`;
    case 'cylinder':
    case 'roundBoard':
      return `${DIAMETER}${len(x)}${JOIN}${long(z)}`;
    case 'tube':
      return `${DIAMETER}${len(x)}${JOIN}${long(z)}${thickness(standard.tubeThickness)}`;
    case 'waveBoard':
      return `${len(x)}${JOIN}${long(z)}${thickness(standard.waveThickness)}`;
    case 'wireMesh':
      return `${len(x)}${JOIN}${long(z)}`;
    case 'steelProfile':
      return `${len(x)}×${len(y)}×${long(z)}${thickness(standard.steelThickness)}`;
    case 'extrude':
      switch (standard.extrudeShape) {
        case 'sphere':
          return `${DIAMETER}${len(x)}`;
        case 'circle':
        case 'cone':
          return `${DIAMETER}${len(x)}${JOIN}${long(z)}`;
        case 'frustum': {
          const top = set(standard.extrudeTopDiameter) ? ` → ${DIAMETER}${len(standard.extrudeTopDiameter)}` : '';
          return `${DIAMETER}${len(x)}${top}${JOIN}${long(z)}`;
        }
        case 'pipe':
          return `${DIAMETER}${len(x)}${JOIN}${long(z)}${hole(standard.extrudeHoleDiameter)}`;
        case 'roundHole':
        case 'hexagonalHole':
          return `${box}${hole(standard.extrudeHoleDiameter)}`;
        case 'text':
          return standard.extrudeText === undefined ? box : `${box}  "${standard.extrudeText}"`;
        default:
          return box;
      }
    default:
      return box;
  }
}
