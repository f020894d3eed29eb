// Properties of the record readers: whatever a file or the clipboard holds, a
// record that comes out honours the record contract, and reading it again
// changes nothing. Fixed seeds and few runs keep these quick and repeatable.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { decodeClipboardObjects, encodeClipboardObjects } from './clipboardCipher';
import { clampPlainToBounds, PLAIN_BOUNDS } from './plainBounds';
import { TYPE_FIELDS } from './plainFields';
import { readPlain, readPlainList } from './plainValidation';
import { writePlain } from './plainWriter';
import { createBoardPlain, createBooleanPlain, createDefaultPlainOfType, createPicturePlain, createPolygonPlain } from './records';
import type { ObjectPlain, ObjectType } from './types';
import { OBJECT_TYPES } from './types';

type Obj = Record<string, unknown>;
const SEED = 20261217;

const COMMON_FIELDS = [
  'id', 'name', 'position', 'quaternion', 'size', 'visible', 'locked', 'groupId', 'defaultPaintId', 'faceOverrides',
  'layerId', 'color', 'textureId', 'noAggregated', 'dummy', 'displayId', 'partName', 'type',
];

const TRIANGLE = [{ x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 }, { x: 0, y: 1, z: 0 }];

/** A sound record of each type, as JSON data. */
function soundRecord(type: ObjectType): Obj {
  const made =
    createDefaultPlainOfType(type) ??
    (type === 'picture'
      ? createPicturePlain('AAAA', 'image/png', 1.5)
      : type === 'polygon'
        ? createPolygonPlain('Brick/Brick.dmesh', TRIANGLE, [{ indices: [0, 1, 2] }])
        : type === 'boolean'
          ? createBooleanPlain(TRIANGLE, [{ indices: [0, 1, 2] }], [{ type: 'board', standardSize: { x: 1, y: 0.01, z: 2 }, color: { r: 0, g: 0, b: 0 } }])
          : {
              ...createBoardPlain(),
              type: 'merged',
              operation: 'union',
              originalModels: [createBoardPlain(), createBoardPlain()],
              baseMaterialIndex: 0,
              mergedGeometry: {},
            });
  return JSON.parse(JSON.stringify(made));
}

// Values a damaged or hostile record may hold: sizes of kilometres, numbers past
// every range, wrong kinds, long lists.
const hostileNumber = fc.oneof(
  fc.double(),
  fc.integer(),
  fc.constantFrom(3000, 10_000, 1e308, -1e308, 1e39, 2 ** 60, 0.0001, -0.5, 0),
);
const vector = fc.record({ x: hostileNumber, y: hostileNumber, z: hostileNumber });
const edgeCut = fc.record({
  edgeIndex: fc.integer({ min: -1, max: 12 }),
  mode: fc.constantFrom('cut', 'chamfer45', 'round', 'roundEllipse', 'laser'),
  faceADist: hostileNumber,
  faceBDist: hostileNumber,
});
const slantCut = fc.record({ end: fc.integer({ min: -1, max: 4 }), axis: fc.constantFrom('y', 'xz', 'q'), angleDeg: hostileNumber });
const hostileValue = fc.oneof(
  hostileNumber,
  vector,
  fc.string({ maxLength: 6 }),
  fc.constantFrom('W'.repeat(300), 'square', 'text', 'trapezoidal', 'layout5', 'vertical', true, false, null),
  fc.array(hostileNumber, { maxLength: 10 }),
  fc.array(edgeCut, { maxLength: 20 }),
  fc.array(slantCut, { maxLength: 8 }),
  fc.array(vector, { maxLength: 4 }),
  fc.record({ r: hostileNumber, g: hostileNumber, b: hostileNumber, a: hostileNumber }),
);

/** A sound record of some type with a few of its fields replaced by hostile values. */
const damagedRecord = fc.constantFrom(...OBJECT_TYPES).chain((type) => {
  const names = [...COMMON_FIELDS.filter((n) => n !== 'type'), ...TYPE_FIELDS[type].map((f) => f.name)];
  return fc.array(fc.tuple(fc.constantFrom(...names), hostileValue), { maxLength: 5 }).map((patches) => {
    const record = soundRecord(type);
    for (const [name, value] of patches) record[name] = value;
    return record;
  });
});

function forEachNumber(value: unknown, visit: (n: number, path: string) => void, path = ''): void {
  if (typeof value === 'number') visit(value, path);
  else if (Array.isArray(value)) value.forEach((v, i) => forEachNumber(v, visit, `${path}[${i}]`));
  else if (value && typeof value === 'object') for (const [k, v] of Object.entries(value)) forEachNumber(v, visit, `${path}.${k}`);
}

/** The record contract: what any reader of records may rely on. */
function expectContract(plain: ObjectPlain): void {
  const p = plain as unknown as Obj;
  forEachNumber(p, (n, path) => expect(Number.isFinite(n), `${path} is finite`).toBe(true));
  // key order: the writer's fixed order
  expect(Object.keys(p)).toEqual(Object.keys(writePlain(plain)));
  expect(typeof p.id === 'string' && p.id.length > 0).toBe(true);
  expect(typeof p.name).toBe('string');
  for (const axis of ['x', 'y', 'z'] as const) {
    expect(plain.size[axis]).toBeGreaterThanOrEqual(0);
    expect(plain.size[axis]).toBeLessThanOrEqual(PLAIN_BOUNDS.maxSizeM);
    expect(Math.abs(plain.position[axis])).toBeLessThanOrEqual(PLAIN_BOUNDS.maxPositionM);
  }
  const q = plain.quaternion;
  expect(Math.hypot(q.x, q.y, q.z, q.w)).toBeCloseTo(1, 5);
  expect(typeof plain.visible).toBe('boolean');
  expect(typeof plain.locked).toBe('boolean');
  expect(Number.isSafeInteger(plain.groupId) && plain.groupId >= 0).toBe(true);
  expect(Number.isSafeInteger(plain.layerId) && plain.layerId >= 0).toBe(true);
  for (const c of [plain.color.r, plain.color.g, plain.color.b]) expect(c >= 0 && c <= 1).toBe(true);
  expect(Number.isInteger(plain.textureId) && plain.textureId >= 0 && plain.textureId <= 7).toBe(true);
  for (const spec of TYPE_FIELDS[plain.type]) {
    if (spec.presence === 'always') expect(p[spec.name], `${plain.type}.${spec.name}`).toBeDefined();
  }
  if (plain.type === 'screw') {
    expect(plain.screwLength).toBeGreaterThanOrEqual(PLAIN_BOUNDS.minScrewLengthM);
    expect(plain.screwLength).toBeLessThanOrEqual(PLAIN_BOUNDS.maxScrewLengthM);
  }
  if (plain.type === 'polygon' || plain.type === 'boolean') {
    for (const face of plain.faces) for (const i of face.indices) expect(i >= 0 && i < plain.vertices.length).toBe(true);
  }
  if (plain.type === 'merged') for (const inner of plain.originalModels) expectContract(inner);
  // every bound holds: clamping again finds nothing
  expect(clampPlainToBounds(plain).clamped).toEqual([]);
}

/** Reading a record that was read once gives it back unchanged, without notes. */
function expectStable(plain: ObjectPlain): void {
  const again = readPlain(JSON.parse(JSON.stringify(plain)));
  expect(again.repairs).toEqual([]);
  expect(JSON.stringify(again.plain)).toBe(JSON.stringify(plain));
}

describe('record reading (properties)', () => {
  it('every record that comes out of a damaged one honours the contract and reads again unchanged', () => {
    fc.assert(
      fc.property(damagedRecord, (raw) => {
        const { plains } = readPlainList([raw]);
        for (const plain of plains) {
          expectContract(plain);
          expectStable(plain);
        }
      }),
      { seed: SEED, numRuns: 400 },
    );
  });

  it('every object type keeps its sound record as it is', () => {
    for (const type of OBJECT_TYPES) {
      const result = readPlain(soundRecord(type));
      expect(result.plain, type).not.toBeNull();
      expectContract(result.plain!);
      expectStable(result.plain!);
    }
  });

  it('the clipboard reader gives the same contract for anything pasted', async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(damagedRecord, { maxLength: 3 }), async (raws) => {
        const pasted = await decodeClipboardObjects(await encodeClipboardObjects(raws as unknown as ObjectPlain[]));
        expect(pasted).not.toBeNull();
        for (const plain of pasted!) expectContract(plain);
        // copying the pasted records and pasting them again changes nothing
        const again = await decodeClipboardObjects(await encodeClipboardObjects(pasted!));
        expect(JSON.stringify(again)).toBe(JSON.stringify(pasted));
      }),
      { seed: SEED, numRuns: 40 },
    );
  });

  it('the clipboard reader refuses text that is no envelope of ours', async () => {
    await fc.assert(
      fc.asyncProperty(fc.oneof(fc.string(), fc.json(), fc.record({ ciphertext: fc.base64String(), iv: fc.base64String() }).map((e) => JSON.stringify(e))), async (text) => {
        expect(await decodeClipboardObjects(text)).toBeNull();
      }),
      { seed: SEED, numRuns: 60 },
    );
  });
});
