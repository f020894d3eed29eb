import { describe, expect, it } from 'vitest';
import { numberLoadedPlains, nextDisplayId, resetDisplayIdCounter } from './displayIds';
import { PLAIN_LIMITS, readPlain, readPlainList } from './plainValidation';
import { writePlain } from './plainWriter';
import {
  applyStandardToPlain,
  createBoardPlain,
  createCommentPlain,
  createCylinderPlain,
  createDimensionPlain,
  createExtrudePlain,
  createLumberPlain,
  createPicturePlain,
  createPolygonPlain,
  createRoundBoardPlain,
  createTubePlain,
  dimensionPlacement,
  isMergeableType,
  isPartLabelType,
  LYING_QUATERNION,
  replacePreviewSize,
} from './records';
import type { ObjectPlain } from './types';

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe('record writing', () => {
  it('writes common fields, then type, then type fields in a fixed order', () => {
    const plain = createLumberPlain({ displayId: 3, partName: 'A', noAggregated: true, defaultPaintId: 'p1', faceOverrides: { '+Y': 'p2' } });
    expect(Object.keys(writePlain(plain))).toEqual([
      'id', 'name', 'position', 'quaternion', 'size', 'visible', 'locked', 'groupId', 'defaultPaintId', 'faceOverrides',
      'layerId', 'color', 'textureId', 'noAggregated', 'displayId', 'partName', 'type', 'cutAngles',
    ]);
    expect(plain.id).toMatch(UUID_V4);
  });

  it.each([
    ['one cut angle', { cutAngles: [10] }, [10, 0, 0, 0, 0, 0, 0, 0]],
    ['no cut angles', { cutAngles: undefined }, [0, 0, 0, 0, 0, 0, 0, 0]],
    ['non-finite entries', { cutAngles: [NaN, 5, Infinity, 0, 0, 0, 0, 0, 9] }, [0, 5, 0, 0, 0, 0, 0, 0]],
  ])('reads cut angles: %s', (_label, patch, expected) => {
    const raw = { ...createLumberPlain(), ...patch } as unknown as ObjectPlain;
    expect((writePlain(raw) as { cutAngles: number[] }).cutAngles).toEqual(expected);
  });

  it.each<[string, ObjectPlain, string, boolean]>([
    ['empty edge cuts on a board', createBoardPlain({ edgeCuts: [] }), 'edgeCuts', false],
    ['empty rim cuts on a cylinder', createCylinderPlain({ roundEdgeCuts: [] }), 'roundEdgeCuts', false],
    ['empty slant cuts on a tube', createTubePlain({ slantCuts: [] }), 'slantCuts', false],
    ['opacity 1 on a board', createBoardPlain({ opacity: 1 }), 'opacity', false],
    ['opacity 0.5 on a board', createBoardPlain({ opacity: 0.5 }), 'opacity', true],
    ['opacity 1 on a tube', createTubePlain({ opacity: 1 }), 'opacity', true],
    ['face paints on a cylinder', { ...createCylinderPlain(), faceOverrides: { '+X': 'p' } } as ObjectPlain, 'faceOverrides', false],
    ['face paints on lumber', createLumberPlain({ faceOverrides: { '+X': 'p' } }), 'faceOverrides', true],
    ['noAggregated false', createLumberPlain({ noAggregated: false }), 'noAggregated', false],
  ])('%s', (_label, plain, key, present) => {
    expect(key in writePlain(plain)).toBe(present);
  });

  it('freezes written records', () => {
    const plain = writePlain(createBoardPlain());
    expect(Object.isFrozen(plain)).toBe(true);
    expect(Object.isFrozen(plain.position)).toBe(true);
  });
});

describe('constructors', () => {
  it('names polygons after the model file', () => {
    expect(createPolygonPlain('Hinge/Bracket.DMESH', [], []).name).toBe('Bracket');
  });

  it.each([
    [{ x: 0.3, y: 0.3, z: 0.02 }, LYING_QUATERNION],
    [{ x: 0.03, y: 0.03, z: 0.9 }, { x: 0, y: 0, z: 0, w: 1 }],
  ])('round board of size %o is turned %o', (size, q) => {
    expect(createRoundBoardPlain({ size }).quaternion).toEqual(q);
  });

  it('stands printable parts up except panels and text', () => {
    expect(createExtrudePlain().quaternion).toEqual(LYING_QUATERNION);
    expect(createExtrudePlain({ extrudeShape: 'panel' }).quaternion).toEqual({ x: 0, y: 0, z: 0, w: 1 });
  });

  it('names comments by their text and puts the arrow at the point', () => {
    const c = createCommentPlain('hi', { x: 1, y: 2, z: 3 });
    expect([c.name, c.text, c.position, c.arrowPoint]).toEqual(['hi', 'hi', { x: 1, y: 2, z: 3 }, { x: 1, y: 2, z: 3 }]);
  });

  it('keeps auxWidth out of dimension records', () => {
    const d = createDimensionPlain({ x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 2 }, { auxWidth: 0.4 });
    expect(d.size).toEqual({ x: 0.4, y: 0, z: 2 });
    expect('auxWidth' in d).toBe(false);
  });
});

describe('dimensionPlacement', () => {
  it.each([
    ['equal points', { x: 1, y: 1, z: 1 }, { x: 1, y: 1, z: 1 }, { x: 0, y: 0, z: 0, w: 1 }, 0],
    ['along +z', { x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 2 }, { x: 0, y: 0, z: 0, w: 1 }, 2],
    ['along -z', { x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: -2 }, { x: 1, y: 0, z: 0, w: 0 }, 2],
    ['along +x', { x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 }, { x: 0, y: Math.SQRT1_2, z: 0, w: Math.SQRT1_2 }, 1],
  ])('%s', (_label, from, to, q, length) => {
    const p = dimensionPlacement(from, to, 0.15);
    expect(p.quaternion.x).toBeCloseTo(q.x);
    expect(p.quaternion.y).toBeCloseTo(q.y);
    expect(p.quaternion.w).toBeCloseTo(q.w);
    expect(p.size).toEqual({ x: 0.15, y: 0, z: length });
  });
});

describe('standards', () => {
  it('widens a pipe part to the hole plus 2 mm', () => {
    const plain = applyStandardToPlain(createExtrudePlain({ size: { x: 0.02, y: 0.02, z: 0.04 } }), {
      id: 's', name: 'Pipe', targetType: 'extrude', size: { x: 0.02, y: 0.02, z: 0.04 }, extrudeShape: 'pipe', extrudeHoleDiameter: 0.05,
    }, 'set');
    expect(plain.size.x).toBeCloseTo(0.052);
    expect(plain.size.y).toBeCloseTo(0.052);
    expect((plain as { standardRef?: unknown }).standardRef).toMatchObject({ setId: 'set', standardId: 's', name: 'Pipe' });
  });

  it('clears standard fields the new standard lacks', () => {
    const old = createBoardPlain({ brandName: 'B', unitPrice: 5, opacity: 0.5 });
    const plain = applyStandardToPlain(old, { id: 's', name: 'N', targetType: 'board', size: { x: 1, y: 1, z: 1 } }, 'x');
    expect(['brandName' in plain, 'unitPrice' in plain, 'opacity' in plain]).toEqual([false, false, false]);
  });

  it.each([
    ['board by board keeps the width', 'board', 'board', { x: 0.5, y: 0.02, z: 2 }],
    ['lumber by board takes the width', 'board', 'lumber', { x: 0.1, y: 0.02, z: 2 }],
  ])('%s', (_l, target, old, expected) => {
    expect(replacePreviewSize({ x: 0.1, y: 0.02, z: 0.9 }, { x: 0.5, y: 0.04, z: 2 }, target, old)).toEqual(expected);
  });

  it('knows the mergeable and label types', () => {
    expect([isMergeableType('wireMesh'), isPartLabelType('wireMesh'), isMergeableType('merged'), isMergeableType('screw')]).toEqual([false, true, true, false]);
  });
});

describe('display numbers', () => {
  it('continues after the loaded maximum before numbering the rest', () => {
    const plains = [createBoardPlain({ displayId: 7 }), createBoardPlain(), createBoardPlain({ displayId: 2 }), createBoardPlain()];
    const numbered = numberLoadedPlains(plains).map((p) => p.displayId);
    expect(numbered).toEqual([7, 8, 2, 9]);
    expect(nextDisplayId()).toBe(10);
    resetDisplayIdCounter([]);
    expect(nextDisplayId()).toBe(1);
  });
});

describe('outside records', () => {
  const good = createBoardPlain({ displayId: 4 });
  it.each<[string, unknown, string | null]>([
    ['unknown type', { ...good, type: 'rocket' }, 'unknown type'],
    ['not a record', 42, 'not a record'],
    ['polygon without vertices', { ...createPolygonPlain('a', [], []), vertices: 'x' }, 'vertices'],
    ['polygon face beyond vertices', createPolygonPlain('a', [{ x: 0, y: 0, z: 0 }], [{ indices: [0, 1, 2] }]), 'beyond'],
    ['picture without image text', { ...createPicturePlain('x', 'image/png', 1), imageBase64: 5 }, 'imageBase64'],
    ['picture too large', { ...createPicturePlain('x', 'image/png', 1), imageBase64: 'A'.repeat(PLAIN_LIMITS.maxPictureChars + 1) }, 'imageBase64'],
    ['merged nested too deep', nestMerged(12), 'nested'],
  ])('drops %s', (_label, raw, error) => {
    const result = readPlain(raw);
    expect(result.plain).toBeNull();
    expect(result.error).toContain(error);
  });

  it.each<[string, Record<string, unknown>, string, unknown]>([
    ['non-finite position', { position: { x: NaN, y: 0, z: 0 } }, 'position', { x: 0, y: 0, z: 0 }],
    ['texture id 99', { textureId: 99 }, 'textureId', 2],
    ['colour outside 0..1', { color: { r: 3, g: 0, b: 0 } }, 'color', { r: 0.85, g: 0.4, b: 0.1 }],
    ['unknown edge cut mode', { edgeCuts: [{ edgeIndex: 1, mode: 'laser', faceADist: 1, faceBDist: 1 }] }, 'edgeCuts', undefined],
    ['edge index 12', { edgeCuts: [{ edgeIndex: 12, mode: 'cut', faceADist: 1, faceBDist: 1 }] }, 'edgeCuts', undefined],
    ['negative display number', { displayId: -3 }, 'displayId', undefined],
    ['missing visible', { visible: undefined }, 'visible', true],
    ['unnormalised quaternion', { quaternion: { x: 0, y: 0, z: 0, w: 2 } }, 'quaternion', { x: 0, y: 0, z: 0, w: 1 }],
  ])('repairs %s', (_label, patch, key, expected) => {
    const result = readPlain({ ...good, ...patch });
    expect(result.plain).not.toBeNull();
    expect((result.plain as unknown as Record<string, unknown>)[key]).toEqual(expected);
    expect(result.repairs.length).toBeGreaterThan(0);
  });

  it('gives fresh ids to missing and repeated ids and drops broken records', () => {
    const a = createBoardPlain();
    const { plains, issues } = readPlainList([a, { ...a }, { ...a, id: undefined }, { type: 'nope' }], { source: 'test' });
    expect(plains).toHaveLength(3);
    expect(new Set(plains.map((p) => p.id)).size).toBe(3);
    expect(plains[0].id).toBe(a.id);
    expect(issues.some((i) => i.message.startsWith('dropped'))).toBe(true);
  });

  it('reads a sound record unchanged', () => {
    const result = readPlain(JSON.parse(JSON.stringify(good)));
    expect(result.repairs).toEqual([]);
    expect(JSON.stringify(result.plain)).toBe(JSON.stringify(writePlain(good)));
  });
});

function nestMerged(depth: number): unknown {
  let inner: unknown = createBoardPlain();
  for (let i = 0; i < depth; i++) {
    inner = { ...createBoardPlain(), type: 'merged', operation: 'union', originalModels: [inner, createBoardPlain()], baseMaterialIndex: 0, mergedGeometry: {} };
  }
  return inner;
}

describe('outside records without constructors', () => {
  it.each([
    ['picture', { ...createPicturePlain('AAAA', 'image/png', 2), size: undefined, dispPattern: 'x' }, { x: 0.2, y: 0, z: 0.3 }],
    ['polygon', { ...createPolygonPlain('m', [{ x: 0, y: 0, z: 0 }], []), size: { x: -1, y: 0, z: 0 } }, { x: 0.1, y: 0.1, z: 0.1 }],
  ])('repairs a %s with a damaged size', (_l, raw, size) => {
    const result = readPlain(JSON.parse(JSON.stringify(raw)));
    expect(result.plain?.size).toEqual(size);
  });
});
