import { describe, expect, it } from 'vitest';
import { Quaternion, Vector3 } from 'three';
import {
  applyBalloonIncrement,
  handleAxisLocal,
  type BalloonEditHost,
  type BalloonInput,
  type BalloonObject,
  type MultiResizeTarget,
  type Placement,
  type ResizeLimits,
} from './balloonIncrements';

const IDENTITY = new Quaternion();
const QUARTER_Y = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), Math.PI / 2);

function object(id: string, size: [number, number, number], position: [number, number, number] = [0, 0, 0], quaternion = IDENTITY): BalloonObject {
  return { id, size: new Vector3(...size), position: new Vector3(...position), quaternion: quaternion.clone() };
}

class Host implements BalloonEditHost {
  commits: { id: string; placement: Partial<Placement> }[][] = [];
  angles: number[] = [];
  refreshed = 0;
  limits: Record<string, ResizeLimits> = {};
  targets: MultiResizeTarget[] = [];
  angle: number | null = null;
  space = IDENTITY;
  constructor(public objects: BalloonObject[]) {}
  selected() {
    return this.objects;
  }
  moveSpace() {
    return this.space;
  }
  rotationSpace() {
    return this.space;
  }
  anchor() {
    return new Vector3(1, 0, 0);
  }
  resizeLimitsOf(id: string): ResizeLimits {
    return this.limits[id] ?? { symmetricAxes: { x: false, z: false } };
  }
  resizeTargets() {
    return this.targets;
  }
  protractorAngle() {
    return this.angle;
  }
  commit(edits: readonly { id: string; placement: Partial<Placement> }[]) {
    this.commits.push([...edits]);
  }
  commitProtractorAngle(angle: number) {
    this.angles.push(angle);
  }
  afterEdit() {
    this.refreshed++;
  }
  only(id: string): Partial<Placement> {
    expect(this.commits).toHaveLength(1);
    const edit = this.commits[0].find((e) => e.id === id);
    if (!edit) throw new Error(`no edit of ${id}`);
    return edit.placement;
  }
}

function expectVec(v: Vector3 | undefined, x: number, y: number, z: number) {
  expect(v?.x).toBeCloseTo(x, 9);
  expect(v?.y).toBeCloseTo(y, 9);
  expect(v?.z).toBeCloseTo(z, 9);
}

describe('typed moves and turns', () => {
  it.each([
    [{ kind: 'move', axis: 0 }, [0, 0, 1]],
    [{ kind: 'move', axis: 1 }, [0, 1, 0]],
    [{ kind: 'move', axis: 2 }, [1, 0, 0]],
    [{ kind: 'plane-move', plane: 0 }, [0, 0, 1]],
    [{ kind: 'plane-move', plane: 1 }, [0, 1, 0]],
    [{ kind: 'plane-move', plane: 2 }, [0, 0, 1]],
  ] as [BalloonInput, [number, number, number]][])('%j acts along %j', (input, axis) => {
    expectVec(handleAxisLocal(input)!, ...axis);
  });

  it('moves every selected object by millimetres along the handle in the move space, as one undo step', () => {
    const host = new Host([object('a', [1, 1, 1]), object('b', [1, 1, 1], [2, 0, 0])]);
    host.space = QUARTER_Y;
    expect(applyBalloonIncrement(host, { kind: 'move', axis: 0 }, 5)).toBe(true);
    // local z turned a quarter about y is world +x
    expectVec(host.commits[0][0].placement.position, 0.005, 0, 0);
    expectVec(host.commits[0][1].placement.position, 2.005, 0, 0);
    expect(host.refreshed).toBe(1);
  });

  it('turns every selected object about the anchor', () => {
    const host = new Host([object('a', [1, 1, 1], [2, 0, 0])]);
    applyBalloonIncrement(host, { kind: 'rotate', axis: 1 }, 90);
    const placed = host.only('a');
    // (2,0,0) about (1,0,0) by +90° about y goes to (1,0,-1)
    expectVec(placed.position, 1, 0, -1);
    expect(placed.quaternion!.angleTo(QUARTER_Y)).toBeCloseTo(0, 9);
  });
});

describe('typed resizes', () => {
  it('"+10" on xPlus of a 600 mm board makes it 610 mm and keeps the xMinus face', () => {
    const host = new Host([object('a', [0.6, 0.018, 0.3], [1, 0, 0])]);
    applyBalloonIncrement(host, { kind: 'resize', resizeDir: 'xPlus' }, 10);
    const placed = host.only('a');
    expect(placed.size!.x).toBeCloseTo(0.61, 9);
    expect(placed.position!.x - placed.size!.x / 2).toBeCloseTo(1 - 0.3, 9);
  });

  it.each([
    // [direction, mm, limits, size after (x, z), shift in the part's frame]
    ['zMinus', 100, { symmetricAxes: { x: false, z: false } }, [0.6, 0.4], [0, 0, -0.05]],
    ['xMinus', -100, { symmetricAxes: { x: false, z: false } }, [0.5, 0.3], [0.05, 0, 0]],
    ['xPlus', 20, { symmetricAxes: { x: true, z: false } }, [0.62, 0.3], [0, 0, 0]],
    ['zPlus', 5000, { symmetricAxes: { x: false, z: false }, maxSize: { z: 1.82 } }, [0.6, 1.82], [0, 0, 0.76]],
    ['xPlus', -1000, { symmetricAxes: { x: false, z: false } }, [0.001, 0.3], [-0.2995, 0, 0]],
    ['xPlus', 200, { symmetricAxes: { x: false, z: false }, fixedRatio: 2 }, [0.8, 0.4], [0.1, 0, 0]],
    ['zPlus', 100, { symmetricAxes: { x: false, z: false }, fixedRatio: 2 }, [0.8, 0.4], [0, 0, 0.05]],
  ] as const)('%s by %s mm with %j', (direction, mm, limits, [sx, sz], [dx, dy, dz]) => {
    const host = new Host([object('a', [0.6, 0.018, 0.3], [0, 0, 0], QUARTER_Y)]);
    host.limits.a = limits;
    applyBalloonIncrement(host, { kind: 'resize', resizeDir: direction }, mm);
    const placed = host.only('a');
    expect(placed.size!.x).toBeCloseTo(sx, 9);
    expect(placed.size!.z).toBeCloseTo(sz, 9);
    // the part is turned a quarter about y: its own shift is turned too
    const shift = new Vector3(dx, dy, dz).applyQuaternion(QUARTER_Y);
    expectVec(placed.position, shift.x, shift.y, shift.z);
  });

  it('does nothing at the limit: no undo step', () => {
    const host = new Host([object('a', [0.6, 0.018, 1.82])]);
    host.limits.a = { symmetricAxes: { x: false, z: false }, maxSize: { z: 1.82 } };
    expect(applyBalloonIncrement(host, { kind: 'resize', resizeDir: 'zPlus' }, 10)).toBe(false);
    expect(host.commits).toEqual([]);
    expect(host.refreshed).toBe(0);
  });

  it('grows the drag targets only: a merged part, a mesh or a comment in the selection keeps its size', () => {
    const host = new Host([
      object('board', [0.6, 0.018, 0.3]),
      object('twin', [0.3, 0.018, 0.6], [0, 0.5, 0], QUARTER_Y),
      object('merged', [0.6, 0.018, 0.3], [0, 1, 0]),
      object('comment', [0.1, 0.1, 0.1], [0, 2, 0]),
    ]);
    // as the drag finds them: the turned twin grows along its z on its −z side, with its own limit
    host.targets = [{ id: 'twin', axis: 'z', posSign: -1, maxSize: { z: 0.65 } }];
    applyBalloonIncrement(host, { kind: 'resize', resizeDir: 'xPlus' }, 100);
    const edits = host.commits[0];
    expect(edits.map((e) => e.id)).toEqual(['board', 'twin']);
    const twin = edits[1].placement;
    expect(twin.size!.z).toBeCloseTo(0.65, 9);
    const shift = new Vector3(0, 0, -0.025).applyQuaternion(QUARTER_Y);
    expectVec(twin.position, shift.x, 0.5 + shift.y, shift.z);
  });
});

describe('typed protractor angles', () => {
  it.each([
    [45, 10, 55],
    [45, -50, 1],
    [350, 20, 359],
    [180, 10, 190],
    [1, -5, null],
    [359, 5, null],
  ])('%s° by %s° gives %s', (angle, delta, expected) => {
    const host = new Host([object('p', [0.2, 0.001, 0.2])]);
    host.angle = angle;
    expect(applyBalloonIncrement(host, { kind: 'protractor-angle' }, delta)).toBe(expected !== null);
    expect(host.angles).toEqual(expected === null ? [] : [expected]);
  });
});
