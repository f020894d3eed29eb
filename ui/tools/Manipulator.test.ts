import { describe, expect, it } from 'vitest';
import { PerspectiveCamera, Quaternion, Vector2, Vector3 } from 'three';
import type { GizmoAxis, ManipulatorCallbacks } from '../viewport/manipulatorPort';
import { Manipulator } from './Manipulator';
import { RotationAnimQueue } from './quarterTurnQueue';

function cameraAt(x: number, y: number, z: number): PerspectiveCamera {
  const c = new PerspectiveCamera(20, 1, 0.01, 100);
  c.position.set(x, y, z);
  c.lookAt(0, 0, 0);
  c.updateMatrixWorld();
  return c;
}

function ndcOf(p: Vector3, camera: PerspectiveCamera): Vector2 {
  const v = p.clone().project(camera);
  return new Vector2(v.x, v.y);
}

function recorder() {
  const seen: string[] = [];
  const moves: Vector3[] = [];
  const callbacks: ManipulatorCallbacks = {
    onPositionChange: (p) => moves.push(p.clone()),
    onAxisRotation: (a, d) => seen.push(`rot ${a} ${d}`),
    onManiLocateChange: (i) => seen.push(`locate ${i}`),
    onAxisRotationDeltaStep: (a, d) => seen.push(`step ${a} ${d}`),
    onRotationAnimQueueStart: (a) => seen.push(`start ${a}`),
    onRotationAnimQueueEnd: () => seen.push('end'),
  };
  return { seen, moves, callbacks };
}

function moveManipulator(camera: PerspectiveCamera, size = new Vector3(0.1, 0.1, 0.1), locate = false) {
  const m = new Manipulator();
  m.setMode('move');
  m.attach(new Vector3(), new Quaternion(), size, new Quaternion(), locate ? { meshCenter: new Vector3(), maniLocate: 1 } : null);
  m.update(camera);
  return m;
}

describe('Manipulator in the move mode', () => {
  it('hides the arrow that points within 15° of the view, unless it is dragged', () => {
    const head = cameraAt(0.2, 0.2, 5);
    const m = moveManipulator(head);
    const arrows = m.move.group.children;
    expect(arrows.map((a) => a.visible)).toEqual([false, true, true]);
    const side = cameraAt(3, 2, 4);
    m.update(side);
    expect(arrows.map((a) => a.visible)).toEqual([true, true, true]);
  });

  it('an arrow hovered and dragged reports anchors in whole steps, and release shows the planes again', () => {
    const camera = cameraAt(3, 2, 4);
    const m = moveManipulator(camera);
    const { moves, callbacks } = recorder();
    m.setCallbacks(callbacks);
    const scale = m.move.group.scale.x;
    const tip = new Vector3(0.25 * scale, 0, 0); // slot 2 points along +x
    const at = ndcOf(tip, camera);
    expect(m.onMouseMove(at, camera)).toBe(true);
    expect(m.activeMoveHoveredAxis()).toBe('z');
    expect(m.onMouseDown(at, new Vector2(), new Vector3(), new Vector3(), camera, 800, 600)).toBe(true);
    expect(m.plane.visible).toBe(false);
    m.onDrag(ndcOf(tip.clone().add(new Vector3(0.05, 0, 0)), camera), new Vector2(), camera, new Vector3(), false, false, false);
    expect(moves.length).toBe(1);
    expect(moves[0].y).toBe(0);
    expect(moves[0].z).toBe(0);
    expect(Math.abs(moves[0].x / 0.001 - Math.round(moves[0].x / 0.001))).toBeLessThan(1e-6);
    expect(moves[0].x).toBeGreaterThan(0);
    m.onMouseUp();
    expect(m.isDragging()).toBe(false);
    expect(m.plane.visible).toBe(true);
  });

  it('a wheel step with no handle hovered changes nothing', () => {
    const camera = cameraAt(3, 2, 4);
    const m = moveManipulator(camera);
    const { moves, callbacks } = recorder();
    m.setCallbacks(callbacks);
    m.onMouseMove(new Vector2(0.9, 0.9), camera);
    expect(m.applyWheelAdjustment(1)).toBe(false);
    expect(moves).toEqual([]);
  });

  it.each([
    [0.08, false, 0],
    [0.3, true, 0.15],
    [2, true, 1],
  ])('location cubes of a %s m part: shown %s, %s m apart', (length, shown, gap) => {
    const camera = cameraAt(3, 2, 4);
    const m = moveManipulator(camera, new Vector3(0.1, 0.1, length), true);
    expect(m.cubes.visible).toBe(shown);
    if (shown) expect(m.cubes.group.children[1].position.z - m.cubes.group.children[0].position.z).toBeCloseTo(gap);
  });

  it('no location cubes without a locate context (several objects)', () => {
    const m = moveManipulator(cameraAt(3, 2, 4), new Vector3(0.1, 0.1, 2), false);
    expect(m.cubes.visible).toBe(false);
  });
});

describe('the quarter-turn queue', () => {
  function run(clicksAt: number[], frames: number) {
    const log: string[] = [];
    const q = new RotationAnimQueue({
      start: (a: GizmoAxis) => log.push(`start ${a}`),
      step: () => log.push('step'),
      end: () => log.push('end'),
    });
    for (let f = 0; f < frames; f++) {
      for (const c of clicksAt) if (c === f) q.enqueue('y', 90, 8);
      q.tick();
    }
    return log;
  }

  it('a second click before the end gives 16 steps between one start and one end', () => {
    const log = run([0, 3], 30);
    expect(log.filter((x) => x === 'step').length).toBe(16);
    expect(log.filter((x) => x.startsWith('start')).length).toBe(1);
    expect(log.filter((x) => x === 'end').length).toBe(1);
  });

  it('a click after the end starts a second series', () => {
    const log = run([0, 12], 30);
    expect(log.filter((x) => x.startsWith('start')).length).toBe(2);
    expect(log.filter((x) => x === 'end').length).toBe(2);
  });
});

describe('Manipulator in the rotate mode', () => {
  it('a left click on a quarter-turn cube queues +90° in 8 frames; a right click −90°', () => {
    const camera = cameraAt(3, 2, 4);
    const m = new Manipulator();
    m.setMode('rotate');
    m.attach(new Vector3(), new Quaternion(), new Vector3(0.1, 0.1, 0.1));
    m.update(camera);
    const { seen, callbacks } = recorder();
    m.setCallbacks(callbacks);
    const s = m.rotation.group.scale.x;
    const cube = ndcOf(new Vector3(0, 0.3375 * s, 0), camera); // slot 1 turns about y
    expect(m.onMouseDown(cube, new Vector2(), new Vector3(), new Vector3(), camera, 800, 600)).toBe(false);
    expect(m.consumeCubeClickHandled()).toBe(true);
    for (let i = 0; i < 9; i++) m.update(camera);
    expect(seen[0]).toBe('start y');
    expect(seen.filter((x) => x === 'step y 11.25').length).toBe(8);
    expect(seen[seen.length - 1]).toBe('end');
    seen.length = 0;
    expect(m.tryReverseCubeClick(cube, camera)).toBe(true);
    for (let i = 0; i < 9; i++) m.update(camera);
    expect(seen.filter((x) => x === 'step y -11.25').length).toBe(8);
  });
});
