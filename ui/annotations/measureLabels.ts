// The measure tool's texts and legs: the straight distance and its x, y and z parts.
import { Vector3 } from 'three';
import { formatLength, resolveLengthUnit, type UnitSystem } from '../foundation/units';

/** Legs shorter than this are not drawn, metres: 0.05 mm, or 1/64 inch in imperial. */
export function legThresholdM(unit: UnitSystem): number {
  return unit === 'imperial' ? 0.0254 / 64 : 0.00005;
}

export function formatMeasureLength(metres: number, unit: UnitSystem = resolveLengthUnit()): string {
  return formatLength(metres, { decimals: 1, trimTrailingZeros: true, withUnit: true, unitOverride: unit });
}

/** "X: +12.5 mm": the axis, and the signed part along it. */
export function formatAxisDelta(axis: 'X' | 'Y' | 'Z', metres: number, unit: UnitSystem = resolveLengthUnit()): string {
  return `${axis}: ${metres >= 0 ? '+' : ''}${formatMeasureLength(metres, unit)}`;
}

export interface MeasureLeg {
  axis: 'X' | 'Y' | 'Z';
  from: Vector3;
  to: Vector3;
  visible: boolean;
  label: string;
}

/** The legs start → (e.x, s.y, s.z) → (e.x, e.y, s.z) → end, each shown when long enough. */
export function measureLegs(start: Vector3, end: Vector3, unit: UnitSystem = resolveLengthUnit()): MeasureLeg[] {
  const a = start.clone();
  const b = new Vector3(end.x, start.y, start.z);
  const c = new Vector3(end.x, end.y, start.z);
  const d = end.clone();
  const min = legThresholdM(unit);
  const leg = (axis: MeasureLeg['axis'], from: Vector3, to: Vector3, delta: number): MeasureLeg => ({
    axis,
    from,
    to,
    visible: Math.abs(delta) >= min,
    label: formatAxisDelta(axis, delta, unit),
  });
  return [leg('X', a, b, end.x - start.x), leg('Y', b, c, end.y - start.y), leg('Z', c, d, end.z - start.z)];
}
