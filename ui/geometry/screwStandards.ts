export interface ScrewStandard {
  index: number;
  label: string;
  headDiameterMm: number;
  headHeightMm: number;
  headTaperMm: number;
  shaftDiameterMm: number;
}

const row = (index: number, label: string, headDiameterMm: number, headHeightMm: number, headTaperMm: number, shaftDiameterMm: number): ScrewStandard =>
  Object.freeze({ index, label, headDiameterMm, headHeightMm, headTaperMm, shaftDiameterMm });

export const SCREW_STANDARDS: readonly ScrewStandard[] = Object.freeze([
  row(0, '1.5mm', 3.6, 0.1, 1.2, 1.5),
  row(1, '1.7mm', 3.8, 0.1, 1.2, 1.7),
  row(2, '1.9mm', 4.0, 0.1, 1.2, 1.9),
  row(3, '2.1mm', 4.2, 0.2, 1.3, 2.1),
  row(4, '2.4mm', 4.8, 0.2, 1.4, 2.4),
  row(5, '2.7mm', 5.4, 0.2, 1.6, 2.7),
  row(6, '3.3mm', 6.0, 0.3, 1.7, 3.3),
  row(7, '3.8mm', 7.0, 0.3, 1.9, 3.8),
  row(8, '4.2mm', 8.2, 0.3, 2.3, 4.2),
  row(9, '4.5mm', 8.7, 0.3, 2.4, 4.5),
]);

export const DEFAULT_SCREW_STANDARD_INDEX = 6;

export const SCREW_LENGTHS_MM: readonly number[] = Object.freeze([13, 16, 20, 22, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 90]);

export function screwStandardAt(index: unknown): ScrewStandard {
  return (Number.isInteger(index) && SCREW_STANDARDS[index as number]) || SCREW_STANDARDS[DEFAULT_SCREW_STANDARD_INDEX];
}

/** The row whose shaft diameter is nearest to the given one (metres); the first row wins a tie. */
export function nearestScrewDiameterIndex(diameterM: number): number {
  let best = 0;
  let bestDiff = Infinity;
  for (const s of SCREW_STANDARDS) {
    // Rounded to a nanometre so that halfway values tie exactly and the first row wins.
    const diff = Math.round(Math.abs(s.shaftDiameterMm - diameterM * 1000) * 1e6);
    if (diff < bestDiff) {
      best = s.index;
      bestDiff = diff;
    }
  }
  return best;
}
