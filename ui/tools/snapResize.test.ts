import { describe, expect, it } from 'vitest';
import { Quaternion, Vector3 } from 'three';
import { applyResizeDelta, computeResizeSnap, findMultiResizeTargets, type MultiResizeTarget } from './snapResize';
import type { ResizeFace } from './snapPoints';
import { part, turnY } from './snapTestParts';

describe('computeResizeSnap', () => {
  // A 300 x 20 x 600 mm board at the origin; a block whose near side is 30 mm beyond the board's +x face.
  const board = (q?: Quaternion) => part('b', [0.3, 0.02, 0.6], [0, 0, 0], q);

  it.each([
    [2.5, 'snaps', 0.33],
    [1.5, 'stays', null],
  ] as const)('camera %f m from a face 30 mm short of a block (y and z off): %s', (distance, _, size) => {
    const block = part('o', [0.1, 0.1, 0.1], [0.15 + 0.03 + 0.05, 0.01, 0.02]);
    const result = computeResizeSnap(board(), [board(), block], 'xPlus', distance, false, []);
    if (size === null) {
      expect(result).toBeNull();
      return;
    }
    expect(result!.newSize.x).toBeCloseTo(size, 12);
    expect(result!.newSize.y).toBe(0.02);
    expect(result!.newSize.z).toBe(0.6);
    expect(result!.newPosition.toArray().map((v) => Number(v.toFixed(12)))).toEqual([0.015, 0, 0]);
    // No point meets after the correction (y and z differ): the first pair alone.
    expect(result!.srcVertices).toHaveLength(1);
  });

  it.each<[string, boolean, [number, number, number], [number, number], [number, number, number]]>([
    ['xPlus', false, [0.23, 0, 0], [0.33, 0.6], [0.015, 0, 0]],
    ['xMinus', false, [-0.23, 0, 0], [0.33, 0.6], [-0.015, 0, 0]],
    ['zPlus', false, [0, 0, 0.38], [0.3, 0.63], [0, 0, 0.015]],
    ['zMinus', false, [0, 0, -0.38], [0.3, 0.63], [0, 0, -0.015]],
    ['xPlus', true, [0.23, 0, 0], [0.36, 0.6], [0, 0, 0]],
    ['xMinus (shrinks)', false, [-0.08, 0, 0], [0.28, 0.6], [0.01, 0, 0]],
  ])('%s (symmetric %s) towards a block at %j', (face, symmetric, at, [x, z], position) => {
    const block = part('o', face.startsWith('x') ? [0.1, 0.02, 0.6] : [0.3, 0.02, 0.1], at);
    const result = computeResizeSnap(board(), [block], face.split(' ')[0] as ResizeFace, 5, symmetric, [])!;
    expect(result.newSize.x).toBeCloseTo(x, 12);
    expect(result.newSize.z).toBeCloseTo(z, 12);
    result.newPosition.toArray().forEach((v, i) => expect(v).toBeCloseTo(position[i], 12));
  });

  it('returns every pair that meets after the correction', () => {
    // A block of the same height and length: the face's nine points meet its near face.
    const block = part('o', [0.1, 0.02, 0.6], [0.23, 0, 0]);
    const result = computeResizeSnap(board(), [block], 'xPlus', 5, false, [])!;
    expect(result.srcVertices).toHaveLength(9);
    result.srcVertices.forEach((s, i) => {
      expect(result.dstVertices[i].position.y).toBeCloseTo(s.position.y, 12);
      expect(result.dstVertices[i].position.z).toBeCloseTo(s.position.z, 12);
    });
  });

  it('works in the part frame of a turned board', () => {
    // Turned 90 degrees about y: the board's +x points along world -z.
    const block = part('o', [0.6, 0.02, 0.1], [0, 0, -0.23]);
    const result = computeResizeSnap(board(turnY(90)), [block], 'xPlus', 5, false, [])!;
    expect(result.newSize.x).toBeCloseTo(0.33, 12);
    expect(result.newPosition.z).toBeCloseTo(-0.015, 12);
    expect(result.newPosition.x).toBeCloseTo(0, 12);
  });

  it('no snap when the face already touches, for excluded, hidden or far parts, or without a size', () => {
    const touching = part('o', [0.1, 0.02, 0.6], [0.2, 0, 0]);
    expect(computeResizeSnap(board(), [touching], 'xPlus', 5, false, [])).toBeNull();
    const block = part('o', [0.1, 0.02, 0.6], [0.23, 0, 0]);
    expect(computeResizeSnap(board(), [block], 'xPlus', 5, false, [])).not.toBeNull();
    expect(computeResizeSnap(board(), [block], 'xPlus', 5, false, ['o'])).toBeNull();
    block.visible = false;
    expect(computeResizeSnap(board(), [block], 'xPlus', 5, false, [])).toBeNull();
    const far = part('f', [0.1, 0.02, 0.6], [0.5, 0, 0]);
    expect(computeResizeSnap(board(), [far], 'xPlus', 5, false, [])).toBeNull();
    const sizeless = board();
    delete sizeless.userData.objectSize;
    expect(computeResizeSnap(sizeless, [part('o', [0.1, 0.02, 0.6], [0.23, 0, 0])], 'xPlus', 5, false, [])).toBeNull();
  });

  it('never makes the part thinner than 1 mm', () => {
    const thin = part('b', [0.004, 0.02, 0.6], [0, 0, 0]);
    // The block's far face lies 10 mm inside: the +x face would pass the -x face.
    const block = part('o', [0.1, 0.02, 0.6], [-0.058, 0, 0]);
    const result = computeResizeSnap(thin, [block], 'xPlus', 5, false, [])!;
    expect(result.newSize.x).toBe(0.001);
  });
});

describe('findMultiResizeTargets', () => {
  const candidate = (id: string, q: Quaternion, extra: { excluded?: boolean; x?: boolean; z?: boolean } = {}) => ({
    id,
    quaternion: q,
    excluded: extra.excluded ?? false,
    symmetricAxes: { x: extra.x ?? false, z: extra.z ?? false },
  });
  const tilted = new Quaternion().setFromAxisAngle(new Vector3(0, 0, 1), Math.PI / 4);

  it.each<[string, Quaternion, Partial<Record<ResizeFace, MultiResizeTarget>>, { excluded?: boolean; x?: boolean; z?: boolean }?]>([
    ['the same way round', new Quaternion(), {
      xPlus: { id: 't', axis: 'x', posSign: 1 }, xMinus: { id: 't', axis: 'x', posSign: -1 },
      zPlus: { id: 't', axis: 'z', posSign: 1 }, zMinus: { id: 't', axis: 'z', posSign: -1 },
    }],
    ['turned half round', turnY(180), {
      xPlus: { id: 't', axis: 'x', posSign: -1 }, xMinus: { id: 't', axis: 'x', posSign: 1 },
      zPlus: { id: 't', axis: 'z', posSign: -1 }, zMinus: { id: 't', axis: 'z', posSign: 1 },
    }],
    ['turned a quarter', turnY(90), {
      xPlus: { id: 't', axis: 'z', posSign: 1 }, xMinus: { id: 't', axis: 'z', posSign: -1 },
      zPlus: { id: 't', axis: 'x', posSign: -1 }, zMinus: { id: 't', axis: 'x', posSign: 1 },
    }],
    ['symmetric along x', new Quaternion(), {
      xPlus: { id: 't', axis: 'x', posSign: 0 }, xMinus: { id: 't', axis: 'x', posSign: 0 },
      zPlus: { id: 't', axis: 'z', posSign: 1 }, zMinus: { id: 't', axis: 'z', posSign: -1 },
    }, { x: true }],
    ['tilted about z: only the z faces', tilted, { zPlus: { id: 't', axis: 'z', posSign: 1 }, zMinus: { id: 't', axis: 'z', posSign: -1 } }],
    ['excluded', new Quaternion(), {}, { excluded: true }],
  ])('%s', (_, q, expected, extra) => {
    const map = findMultiResizeTargets(new Quaternion(), [candidate('t', q, extra)]);
    for (const face of ['xPlus', 'xMinus', 'zPlus', 'zMinus'] as const) {
      expect(map.get(face)).toEqual(expected[face] ? [expected[face]] : []);
    }
  });

  it('pairs by the primary turned too', () => {
    const map = findMultiResizeTargets(turnY(90), [candidate('a', new Quaternion()), candidate('b', turnY(90))]);
    expect(map.get('xPlus')).toEqual([
      { id: 'a', axis: 'z', posSign: -1 },
      { id: 'b', axis: 'x', posSign: 1 },
    ]);
  });
});

describe('applyResizeDelta', () => {
  const start = { x: 0.3, y: 0.02, z: 0.6 };
  const at = { x: 1, y: 0, z: 2 };
  it.each<[string, MultiResizeTarget, Quaternion, number, number | undefined, [number, number, number], [number, number, number]]>([
    ['grows on its plus side', { id: 't', axis: 'x', posSign: 1 }, new Quaternion(), 0.1, undefined, [0.4, 0.02, 0.6], [1.05, 0, 2]],
    ['grows on its minus side', { id: 't', axis: 'x', posSign: -1 }, new Quaternion(), 0.1, undefined, [0.4, 0.02, 0.6], [0.95, 0, 2]],
    ['grows on both sides', { id: 't', axis: 'z', posSign: 0 }, new Quaternion(), 0.1, undefined, [0.3, 0.02, 0.7], [1, 0, 2]],
    ['stops at 1 mm', { id: 't', axis: 'x', posSign: 1 }, new Quaternion(), -0.5, undefined, [0.001, 0.02, 0.6], [1 - 0.1495, 0, 2]],
    ['stops at its maximum', { id: 't', axis: 'z', posSign: 1 }, new Quaternion(), 0.5, 0.8, [0.3, 0.02, 0.8], [1, 0, 2.1]],
    ['moves in its own frame', { id: 't', axis: 'x', posSign: 1 }, turnY(90), 0.1, undefined, [0.4, 0.02, 0.6], [1, 0, 1.95]],
  ])('%s', (_, target, rotation, delta, max, size, position) => {
    const result = applyResizeDelta(target, start, at, rotation, delta, max);
    result.size.toArray().forEach((v, i) => expect(v).toBeCloseTo(size[i], 12));
    result.position.toArray().forEach((v, i) => expect(v).toBeCloseTo(position[i], 12));
  });
});
