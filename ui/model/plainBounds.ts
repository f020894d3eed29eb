// Upper bounds of the lengths and repeated parts of a record. Building a part
// grows with its size (a corrugated sheet has 64 profile points per wave, a
// screw 16 thread points per 2 mm), so one huge value in a pasted or loaded
// record could hold the page for minutes or run it out of memory. Records are
// clamped when they are read and again just before a mesh is built, so live
// edits cannot get past the bounds either.

/** Shortest and longest entries of the screw length table (the geometry's `SCREW_LENGTHS_MM`). */
const SCREW_TABLE_RANGE_MM = [13, 90] as const;
export const PLAIN_BOUNDS = Object.freeze({
  /** Largest extent of an object along each of its axes, metres. */
  maxSizeM: 100,
  /** Largest distance from the origin along each world axis, metres: a 2 km site, where 32-bit vertices still hold 0.1 mm. */
  maxPositionM: 1000,
  /** The screw table's shortest and longest lengths, metres. */
  minScrewLengthM: SCREW_TABLE_RANGE_MM[0] / 1000,
  maxScrewLengthM: SCREW_TABLE_RANGE_MM[1] / 1000,
  /** Text size of annotations, millimetres. */
  maxFontSizeMm: 1000,
  /** A protractor keeps an opening: whichever way its angle is set (drag, wheel, typed, read), degrees. */
  minProtractorAngleDeg: 1,
  maxProtractorAngleDeg: 359,
  /** One cut per box edge, per rim and per end: more only repeats work that grows with the cube of the count. */
  maxEdgeCuts: 12,
  maxRoundEdgeCuts: 2,
  maxSlantCuts: 4,
  /** Characters of extruded 3D text: each is a solid of its own. */
  maxExtrudeTextChars: 256,
});

type Obj = Record<string, unknown>;
type Range = readonly [number, number];

const SIZE: Range = [-PLAIN_BOUNDS.maxSizeM, PLAIN_BOUNDS.maxSizeM];
const PLACE: Range = [-PLAIN_BOUNDS.maxPositionM, PLAIN_BOUNDS.maxPositionM];
const FONT: Range = [-PLAIN_BOUNDS.maxFontSizeMm, PLAIN_BOUNDS.maxFontSizeMm];
const SCREW_LENGTH: Range = [PLAIN_BOUNDS.minScrewLengthM, PLAIN_BOUNDS.maxScrewLengthM];
const PROTRACTOR_ANGLE: Range = [PLAIN_BOUNDS.minProtractorAngleDeg, PLAIN_BOUNDS.maxProtractorAngleDeg];

/** Number fields of each type that are lengths, with their range. */
const NUMBER_FIELDS: Record<string, ReadonlyArray<readonly [string, Range]>> = {
  tube: [['thickness', SIZE]],
  waveBoard: [['thickness', SIZE]],
  steelProfile: [['thickness', SIZE]],
  wireMesh: [['cellSize', SIZE]],
  extrude: [
    ['holeDiameter', SIZE],
    ['topDiameter', SIZE],
  ],
  screw: [
    ['screwLength', SCREW_LENGTH],
    ['screwPosition', SIZE],
  ],
  dimension: [['fontSize', FONT]],
  protractor: [
    ['fontSize', FONT],
    ['angle', PROTRACTOR_ANGLE],
  ],
  comment: [['fontSize', FONT]],
  textBoard: [['fontSize', FONT]],
};

/** Vector fields of each type (besides size and position), with their range. */
const VECTOR_FIELDS: Record<string, ReadonlyArray<readonly [string, Range]>> = {
  lumber: [['legacyStandardSize', SIZE]],
  board: [['legacyStandardSize', SIZE]],
  cylinder: [['legacyStandardSize', SIZE]],
  comment: [['arrowPoint', PLACE]],
};

/** Lists of cuts of each type, with the most entries kept. */
const CUT_LISTS: Record<string, ReadonlyArray<readonly [string, number]>> = {
  lumber: [['edgeCuts', PLAIN_BOUNDS.maxEdgeCuts]],
  board: [['edgeCuts', PLAIN_BOUNDS.maxEdgeCuts]],
  cylinder: [['roundEdgeCuts', PLAIN_BOUNDS.maxRoundEdgeCuts]],
  roundBoard: [['roundEdgeCuts', PLAIN_BOUNDS.maxRoundEdgeCuts]],
  tube: [['slantCuts', PLAIN_BOUNDS.maxSlantCuts]],
  waveBoard: [['slantCuts', PLAIN_BOUNDS.maxSlantCuts]],
  wireMesh: [['slantCuts', PLAIN_BOUNDS.maxSlantCuts]],
  steelProfile: [['slantCuts', PLAIN_BOUNDS.maxSlantCuts]],
};

const clampTo = (v: number, [lo, hi]: Range): number => (v < lo ? lo : v > hi ? hi : v);
const isNum = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isObj = (v: unknown): v is Obj => typeof v === 'object' && v !== null && !Array.isArray(v);

function clampVec(v: unknown, range: Range): unknown {
  if (!isObj(v) || !isNum(v.x) || !isNum(v.y) || !isNum(v.z)) return v;
  const x = clampTo(v.x, range), y = clampTo(v.y, range), z = clampTo(v.z, range);
  return x === v.x && y === v.y && z === v.z ? v : { ...v, x, y, z };
}

function clampEdgeCut(cut: unknown): unknown {
  if (!isObj(cut) || !isNum(cut.faceADist) || !isNum(cut.faceBDist)) return cut;
  const a = clampTo(cut.faceADist, SIZE), b = clampTo(cut.faceBDist, SIZE);
  return a === cut.faceADist && b === cut.faceBDist ? cut : { ...cut, faceADist: a, faceBDist: b };
}

/**
 * The record with every length inside its bound and every list of cuts and
 * every extruded text cut to its count. Fields that are not finite numbers are
 * left to the reader's checks. Returns the same object when nothing was out of
 * bounds, else a copy (keys in the same order) and a note per clamped field.
 */
export function clampPlainToBounds<T extends object>(plain: T): { plain: T; clamped: string[] } {
  const src = plain as unknown as Obj;
  const type = String(src.type);
  const changes: Obj = {};
  const clamped: string[] = [];
  const put = (name: string, before: unknown, after: unknown, note: string) => {
    if (after === before) return;
    changes[name] = after;
    clamped.push(`${name} ${note}`);
  };

  put('size', src.size, clampVec(src.size, SIZE), `clamped to ${PLAIN_BOUNDS.maxSizeM} m`);
  put('position', src.position, clampVec(src.position, PLACE), `clamped to ${PLAIN_BOUNDS.maxPositionM} m`);
  for (const [name, range] of VECTOR_FIELDS[type] ?? []) {
    put(name, src[name], clampVec(src[name], range), `clamped to ${range[1]}`);
  }
  for (const [name, range] of NUMBER_FIELDS[type] ?? []) {
    const v = src[name];
    if (isNum(v)) put(name, v, clampTo(v, range), `clamped to ${range[0]}..${range[1]}`);
  }
  for (const [name, max] of CUT_LISTS[type] ?? []) {
    const list = src[name];
    if (!Array.isArray(list)) continue;
    const kept = list.length > max ? list.slice(0, max) : list;
    const cuts = name === 'slantCuts' ? kept : kept.map(clampEdgeCut);
    const same = cuts.length === list.length && cuts.every((c, i) => c === list[i]);
    if (!same) put(name, list, cuts, `kept to ${max} entries with lengths clamped to ${PLAIN_BOUNDS.maxSizeM} m`);
  }
  if (type === 'boolean' && Array.isArray(src.sourceMaterials)) {
    const list = src.sourceMaterials as unknown[];
    const next = list.map((m) => {
      if (!isObj(m)) return m;
      const s = clampVec(m.standardSize, SIZE);
      return s === m.standardSize ? m : { ...m, standardSize: s };
    });
    if (next.some((m, i) => m !== list[i])) put('sourceMaterials', list, next, `standard sizes clamped to ${PLAIN_BOUNDS.maxSizeM} m`);
  }
  if (type === 'extrude' && typeof src.text === 'string' && src.text.length > PLAIN_BOUNDS.maxExtrudeTextChars) {
    const chars = Array.from(src.text);
    if (chars.length > PLAIN_BOUNDS.maxExtrudeTextChars) {
      put('text', src.text, chars.slice(0, PLAIN_BOUNDS.maxExtrudeTextChars).join(''), `cut to ${PLAIN_BOUNDS.maxExtrudeTextChars} characters`);
    }
  }

  if (clamped.length === 0) return { plain, clamped };
  const out: Obj = {};
  for (const [key, value] of Object.entries(src)) out[key] = key in changes ? changes[key] : value;
  return { plain: out as T, clamped };
}

/** The record as a mesh may be built from it (see `clampPlainToBounds`). */
export function withinPlainBounds<T extends object>(plain: T): T {
  return clampPlainToBounds(plain).plain;
}
