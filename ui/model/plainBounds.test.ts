import type { BufferGeometry, Mesh } from 'three';
import { describe, expect, it } from 'vitest';
import { MAX_PROFILE_POINTS } from '../geometry/waveSheet';
import { SCREW_LENGTHS_MM } from '../geometry/screwStandards';
import { solidGeometryForPlain } from '../geometry/solidShapes';
import { encodeClipboardObjects, decodeClipboardObjects } from './clipboardCipher';
import { modelFromPlain } from './models';
import { clampPlainToBounds, PLAIN_BOUNDS } from './plainBounds';
import { readPlain, readPlainList } from './plainValidation';
import {
  createBoardPlain,
  createBooleanPlain,
  createCommentPlain,
  createExtrudePlain,
  createLumberPlain,
  createPolygonPlain,
  createProtractorPlain,
  createScrewPlain,
  createTubePlain,
  createWaveBoardPlain,
} from './records';
import type { ObjectPlain } from './types';

const raw = (plain: object): Record<string, unknown> => JSON.parse(JSON.stringify(plain));
const read = (plain: object) => readPlain(raw(plain));
const field = (plain: ObjectPlain | null, name: string) => (plain as unknown as Record<string, unknown>)[name];

/** A merged record around two boards with the given stored geometry. */
function mergedWith(meshGeometry: unknown): Record<string, unknown> {
  return {
    ...raw(createBoardPlain()),
    type: 'merged',
    operation: 'union',
    originalModels: [raw(createBoardPlain()), raw(createBoardPlain())],
    baseMaterialIndex: 0,
    mergedGeometry: { meshGeometry },
  };
}

const geometry = (index?: number[]) => ({
  metadata: { version: 4.7, type: 'BufferGeometry', generator: 'BufferGeometry.toJSON' },
  uuid: 'g',
  type: 'BufferGeometry',
  data: {
    attributes: { position: { itemSize: 3, type: 'Float32Array', array: [0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1], normalized: false } },
    ...(index ? { index: { type: 'Uint16Array', array: index } } : {}),
  },
});

describe('bounds of records read from files and the clipboard', () => {
  it('clamps a corrugated sheet 3 km wide to the size bound', () => {
    const result = read(createWaveBoardPlain({ size: { x: 3000, y: 0.02, z: 1.82 } }));
    expect(result.plain?.size).toEqual({ x: PLAIN_BOUNDS.maxSizeM, y: 0.02, z: 1.82 });
    expect(result.repairs.join()).toContain('size clamped');
  });

  it('keeps a screw 10 km long within the screw table', () => {
    expect(PLAIN_BOUNDS.minScrewLengthM).toBe(SCREW_LENGTHS_MM[0] / 1000);
    expect(PLAIN_BOUNDS.maxScrewLengthM).toBe(SCREW_LENGTHS_MM[SCREW_LENGTHS_MM.length - 1] / 1000);
    expect(field(read(createScrewPlain({ screwLength: 10_000 })).plain, 'screwLength')).toBe(0.09);
    expect(field(read(createScrewPlain({ screwLength: 0.001 })).plain, 'screwLength')).toBe(0.013);
    expect(field(read(createScrewPlain({ screwLength: 0.04 })).plain, 'screwLength')).toBe(0.04);
  });

  it.each<[string, ObjectPlain, string, unknown]>([
    ['a far position', createBoardPlain({ position: { x: 1e9, y: -1e9, z: 3 } }), 'position', { x: 1000, y: -1000, z: 3 }],
    ['a thick tube wall', createTubePlain({ thickness: 1e6 }), 'thickness', 100],
    ['a huge hole', createExtrudePlain({ extrudeShape: 'pipe', holeDiameter: 1e12 }), 'holeDiameter', 100],
    ['a far comment arrow', createCommentPlain('c', { x: 0, y: 5e5, z: 0 }), 'arrowPoint', { x: 0, y: 1000, z: 0 }],
    ['a huge legacy standard size', createLumberPlain({ legacyStandardSize: { x: 1, y: 1, z: 1e7 } }), 'legacyStandardSize', { x: 1, y: 1, z: 100 }],
    ['a giant font', createCommentPlain('c', { x: 0, y: 0, z: 0 }, { fontSize: 1e9 }), 'fontSize', 1000],
    ['a protractor angle below the range', createProtractorPlain({ angle: -250 }), 'angle', 1],
    ['a protractor angle beyond the range', createProtractorPlain({ angle: 360 }), 'angle', 359],
    ['extruded text of 10 000 characters', createExtrudePlain({ extrudeShape: 'text', text: 'W'.repeat(10_000) }), 'text', 'W'.repeat(256)],
  ])('clamps %s', (_label, plain, name, expected) => {
    const result = read(plain);
    expect(field(result.plain, name)).toEqual(expected);
    expect(result.repairs.length).toBeGreaterThan(0);
  });

  it('keeps one edge cut per box edge at most, with bounded depths', () => {
    const cuts = Array.from({ length: 500 }, (_, i) => ({ edgeIndex: i % 12, mode: 'round', faceADist: 1e5, faceBDist: 0.003 }));
    const plain = read({ ...raw(createBoardPlain()), edgeCuts: cuts }).plain!;
    const kept = field(plain, 'edgeCuts') as { faceADist: number }[];
    expect(kept).toHaveLength(PLAIN_BOUNDS.maxEdgeCuts);
    expect(kept.every((c) => c.faceADist === PLAIN_BOUNDS.maxSizeM)).toBe(true);
  });

  it('clamps the source sizes of a processed solid', () => {
    const plain = createBooleanPlain([{ x: 0, y: 0, z: 0 }], [], [{ type: 'board', standardSize: { x: 1e4, y: 0.01, z: 1 }, color: { r: 0, g: 0, b: 0 } }]);
    const sources = field(read(plain).plain, 'sourceMaterials') as { standardSize: unknown }[];
    expect(sources[0].standardSize).toEqual({ x: 100, y: 0.01, z: 1 });
  });

  it('reads a record within the bounds unchanged and without notes', () => {
    const plain = createWaveBoardPlain({ size: { x: 100, y: 0.02, z: 100 }, position: { x: -1000, y: 0, z: 1000 } });
    const result = read(plain);
    expect(result.repairs).toEqual([]);
    expect(clampPlainToBounds(plain).plain).toBe(plain);
  });

  it('refuses a merged geometry whose index count is not a multiple of three', () => {
    const bad = read(mergedWith(geometry([0, 1, 2, 3])));
    expect(field(bad.plain, 'mergedGeometry')).toEqual({});
    expect(bad.repairs.join()).toContain('index count is not a multiple of three');
    const good = read(mergedWith(geometry([0, 1, 2, 0, 2, 3])));
    expect((field(good.plain, 'mergedGeometry') as { meshGeometry?: unknown }).meshGeometry).toBeDefined();
  });

  it('refuses vertices beyond the 32-bit float range', () => {
    const polygon = createPolygonPlain('m', [{ x: 0, y: 0, z: 0 }, { x: 1e39, y: 0, z: 0 }, { x: 0, y: 1, z: 0 }], [{ indices: [0, 1, 2] }]);
    expect(read(polygon).error).toContain('32-bit float');
    const merged = mergedWith(geometry());
    ((merged.mergedGeometry as { meshGeometry: ReturnType<typeof geometry> }).meshGeometry.data.attributes.position.array)[0] = -1e39;
    expect(field(read(merged).plain, 'mergedGeometry')).toEqual({});
  });

  it('refuses whole numbers past the exact integer range', () => {
    const result = read({ ...raw(createBoardPlain()), displayId: 1e300, groupId: 2 ** 60 });
    expect(field(result.plain, 'displayId')).toBeUndefined();
    expect(result.plain?.groupId).toBe(0);
  });

  it('clamps a pasted 3 km sheet the same way as a file', async () => {
    const text = await encodeClipboardObjects([createWaveBoardPlain({ size: { x: 3000, y: 0.02, z: 1.82 } })]);
    const objects = await decodeClipboardObjects(text);
    expect(objects?.[0].size.x).toBe(PLAIN_BOUNDS.maxSizeM);
    const list = readPlainList([createScrewPlain({ screwLength: 10_000 })]).plains;
    expect(field(list[0], 'screwLength')).toBe(PLAIN_BOUNDS.maxScrewLengthM);
  });
});

describe('bounds of live edits', () => {
  /** Changes fields of a live model in place, as a drag or the property panel does. */
  const liveEdit = (model: object, patch: Record<string, unknown>) => {
    Object.assign(model, patch);
    (model as { invalidatePlain(): void }).invalidatePlain();
  };

  /** Points across the first surface of a built sheet (two rows of them). */
  const profilePoints = (mesh: Mesh) => {
    const surface = mesh.children.find((c) => (c as Mesh).isMesh) as Mesh;
    return (surface.geometry as BufferGeometry).getAttribute('position').count;
  };

  it('builds a sheet widened to 3 km past reading at the bounded size', () => {
    const model = modelFromPlain(createWaveBoardPlain({ subType: 'trapezoidal' }))!;
    liveEdit(model, { size: { x: 3000, y: 0.02, z: 5000 } });
    const mesh = model.createMesh() as Mesh;
    const box = (mesh.geometry as BufferGeometry & { parameters: { width: number; depth: number } }).parameters;
    expect([box.width, box.depth]).toEqual([100, 100]);
    expect(model.size.x).toBe(3000);
  });

  it('caps the profile points of a wide sine sheet', () => {
    const model = modelFromPlain(createWaveBoardPlain({ size: { x: 100, y: 0.02, z: 1 } }))!;
    expect(profilePoints(model.createMesh() as Mesh)).toBe(2 * MAX_PROFILE_POINTS);
    // a sheet of the usual width keeps all 64 points per wave
    const usual = modelFromPlain(createWaveBoardPlain())!;
    expect(profilePoints(usual.createMesh() as Mesh)).toBe(2 * 1311);
  });

  it('builds a screw lengthened to 10 m at the table\'s longest length', () => {
    const model = modelFromPlain(createScrewPlain())!;
    liveEdit(model, { screwLength: 10 });
    const mesh = model.createMesh();
    mesh.updateMatrixWorld(true);
    let lowest = 0;
    mesh.traverse((o) => {
      const g = (o as Mesh).geometry as BufferGeometry | undefined;
      if (!g || o.userData.isScrewGuide || o === mesh) return;
      g.computeBoundingBox();
      lowest = Math.min(lowest, g.boundingBox!.min.y);
    });
    expect(lowest).toBeGreaterThanOrEqual(-0.0901);
  });

  it('gives merges the bounded record too', () => {
    const g = solidGeometryForPlain({ ...createBoardPlain(), size: { x: 0.3, y: 0.02, z: 5000 } });
    g.computeBoundingBox();
    expect(g.boundingBox!.max.z - g.boundingBox!.min.z).toBeCloseTo(100, 3);
  });
});
