// Legacy cut values and rounded edges turned into edge cuts, rim cuts and slant cuts.
import { slantCutsFromCutAngles } from '../geometry/endCuts';
import type { EdgeCut, SlantCut, Vec3 } from '../model/types';
import { childText, parseDecimal, parseInteger } from './legacyXml';

/** The eight cut angles (degrees) of `CutValue`; null when empty or "Non". Unreadable entries read 0. */
export function readCutValues(el: Element, name = 'CutValue'): number[] | null {
  return readFixedList(childText(el, name), 8, parseDecimal);
}

function readFixedList(text: string | null, length: number, parse: (t: string) => number | null): number[] | null {
  const t = (text ?? '').trim();
  if (t === '' || t === 'Non') return null;
  const parts = t.split(',');
  const out: number[] = [];
  for (let i = 0; i < length; i++) out.push(parts[i] === undefined ? 0 : (parse(parts[i]) ?? 0));
  return out;
}

type Axis = 'x' | 'y' | 'z';

/** Entry, edge for a > 0, edge for a < 0, the face spanned completely, the axis of full width and offset scale. */
const CUT_VALUE_EDGES: readonly (readonly [number, number, number, 'A' | 'B', Axis])[] = [
  [0, 4, 6, 'A', 'x'],
  [2, 5, 7, 'A', 'x'],
  [4, 4, 5, 'B', 'z'],
  [6, 6, 7, 'B', 'z'],
  [1, 2, 0, 'A', 'y'],
  [3, 1, 3, 'A', 'y'],
  [5, 9, 8, 'B', 'y'],
  [7, 10, 11, 'B', 'y'],
];

/** `cut` edge cuts of lumber and boards from the legacy cut angles. */
export function edgeCutsFromCutValues(values: readonly number[] | null, size: Vec3): EdgeCut[] {
  if (!values) return [];
  const angles = [...values];
  angles[5] = -angles[5];
  const out: EdgeCut[] = [];
  for (const [entry, edgePos, edgeNeg, face, axis] of CUT_VALUE_EDGES) {
    const a = angles[entry] ?? 0;
    if (!Number.isFinite(a) || Math.abs(a) < 0.001) continue;
    const full = size[axis];
    const d = full * Math.tan((Math.abs(a) * Math.PI) / 180);
    out.push({ edgeIndex: a > 0 ? edgePos : edgeNeg, mode: 'cut', faceADist: face === 'A' ? full : d, faceBDist: face === 'B' ? full : d });
  }
  return out;
}

interface RoundEdges {
  values: number[];
  modes: number[];
}

export function readRoundEdges(el: Element): RoundEdges | null {
  const values = readFixedList(childText(el, 'RoundValue'), 4, parseDecimal);
  if (!values) return null;
  const modes = readFixedList(childText(el, 'RoundModes'), 4, parseInteger) ?? [0, 0, 0, 0];
  return { values, modes };
}

const ROUND_EDGES = [4, 6, 7, 5];

const roundCut = (edgeIndex: number, value: number, mode: number): EdgeCut => ({
  edgeIndex,
  mode: mode === 1 ? 'chamfer45' : 'round',
  faceADist: value,
  faceBDist: value,
});

/** Edge cuts of lumber and boards from rounded edges (after the cut-value edges). */
export function edgeCutsFromRoundEdges(round: RoundEdges | null): EdgeCut[] {
  if (!round) return [];
  const out: EdgeCut[] = [];
  round.values.forEach((v, i) => {
    if (v > 0) out.push(roundCut(ROUND_EDGES[i], v, round.modes[i]));
  });
  return out;
}

/** Rim cuts of cylinders and round bars: values 0 and 2 give rims 0 and 1. */
export function rimCutsFromRoundEdges(round: RoundEdges | null): EdgeCut[] {
  if (!round) return [];
  const out: EdgeCut[] = [];
  for (const [i, rim] of [[0, 0], [2, 1]] as const) {
    const v = round.values[i];
    if (v > 0) out.push(roundCut(rim, v, round.modes[i]));
  }
  return out;
}

/** Every edge cut a legacy lumber or board element carries. */
export function legacyBoxEdgeCuts(el: Element, size: Vec3): EdgeCut[] {
  return [...edgeCutsFromCutValues(readCutValues(el), size), ...edgeCutsFromRoundEdges(readRoundEdges(el))];
}

export function legacySlantCuts(el: Element, includeWidthEnds: boolean): SlantCut[] {
  return slantCutsFromCutAngles(readCutValues(el), includeWidthEnds);
}
