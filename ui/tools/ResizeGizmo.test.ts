import { describe, expect, it } from 'vitest';
import { BoxGeometry, Mesh, MeshBasicMaterial, Object3D, OrthographicCamera, PerspectiveCamera, Quaternion, Raycaster, Vector2, Vector3 } from 'three';
import type { ResizeHandleConfig } from '../model/modelBase';
import { ResizeGizmo, type ArrowHandleLike } from './ResizeGizmo';
import { dragAlongAxis, quantise, resizeFace } from './resizeSteps';

const FREE: ResizeHandleConfig = { visibleHandles: { xPlus: true, xMinus: true, zPlus: true, zMinus: true }, symmetricAxes: { x: false, z: false } };
const LUMBER_FROM_STANDARD: ResizeHandleConfig = { ...FREE, maxSize: { x: 0.089, z: 1.82 } };
const ROUND: ResizeHandleConfig = { ...FREE, symmetricAxes: { x: true, z: false } };
const QUARTER_Y = new Quaternion().setFromAxisAngle(new Vector3(0, 1, 0), Math.PI / 2);

/** An arrow stand-in: a small box on its local +y is what the ray hits. */
function arrow(): ArrowHandleLike & { lit: boolean } {
  const object = new Object3D();
  const tip = new Mesh(new BoxGeometry(0.05, 0.1, 0.05), new MeshBasicMaterial());
  tip.position.y = 0.05;
  object.add(tip);
  const handle = {
    object,
    pickTargets: [tip],
    lit: false,
    setHighlighted(on: boolean) {
      handle.lit = on;
    },
  };
  return handle;
}

/** Looking down −z at the x–y plane: device x 0.1 is 0.1 m. */
function topCamera(): OrthographicCamera {
  const camera = new OrthographicCamera(-1, 1, 1, -1, 0.01, 100);
  camera.position.set(0, 0, 10);
  camera.updateMatrixWorld();
  return camera;
}

function hover(gizmo: ResizeGizmo, camera: OrthographicCamera, x: number, y: number) {
  gizmo.group.updateMatrixWorld(true);
  const ray = new Raycaster();
  ray.setFromCamera(new Vector2(x, y), camera);
  return gizmo.hitTest(ray);
}

function board(config: ResizeHandleConfig, size = new Vector3(0.6, 0.018, 0.3)) {
  const gizmo = new ResizeGizmo(arrow);
  gizmo.setHandleConfig(config);
  gizmo.showWithRotation(new Vector3(), new Quaternion(), size);
  return gizmo;
}

describe('resizing a face', () => {
  it.each([
    // [direction, step, config, size before (x, z), size after, centre shift (part frame)]
    ['xPlus', 0.01, FREE, [0.6, 0.3], [0.61, 0.3], [0.005, 0, 0]],
    ['xMinus', 0.01, FREE, [0.6, 0.3], [0.61, 0.3], [-0.005, 0, 0]],
    ['zMinus', -0.1, FREE, [0.6, 0.3], [0.6, 0.2], [0, 0, 0.05]],
    ['xPlus', 0.001, ROUND, [0.05, 1], [0.052, 1], [0, 0, 0]],
    ['zPlus', 0.5, LUMBER_FROM_STANDARD, [0.089, 1.5], [0.089, 1.82], [0, 0, 0.16]],
    ['xPlus', 0.05, LUMBER_FROM_STANDARD, [0.05, 1.5], [0.089, 1.5], [0.0195, 0, 0]],
    ['xPlus', -1, FREE, [0.6, 0.3], [0.001, 0.3], [-0.2995, 0, 0]],
  ] as const)('%s by %s with %j', (direction, step, config, [x0, z0], [x1, z1], [dx, dy, dz]) => {
    const start = { size: new Vector3(x0, 0.02, z0), position: new Vector3(1, 0, 0) };
    const next = resizeFace(start, QUARTER_Y, direction, step, config)!;
    expect(next.size.x).toBeCloseTo(x1, 9);
    expect(next.size.z).toBeCloseTo(z1, 9);
    const shift = new Vector3(dx, dy, dz).applyQuaternion(QUARTER_Y);
    expect(next.position.distanceTo(new Vector3(1, 0, 0).add(shift))).toBeLessThan(1e-9);
  });

  it('changes nothing at the maximum', () => {
    const start = { size: new Vector3(0.089, 0.038, 1.82), position: new Vector3() };
    expect(resizeFace(start, new Quaternion(), 'zPlus', 0.001, LUMBER_FROM_STANDARD)).toBeNull();
  });

  it('carries the remainder, so slow drags still move', () => {
    let residual = 0;
    const moved: number[] = [];
    for (let k = 0; k < 5; k++) {
      const r = quantise(0.0004, residual, 0.001);
      residual = r.residual;
      moved.push(Number(r.step.toFixed(6)));
    }
    expect(moved).toEqual([0, 0.001, 0, 0.001, 0]);
  });

  it('scales a perspective drag by 50 × the distance to the anchor', () => {
    const camera = new PerspectiveCamera(40, 1, 0.01, 100);
    camera.position.set(0, 0, 2);
    camera.updateMatrixWorld();
    const near = dragAlongAxis({ x: 0, y: 0 }, { x: 0.1, y: 0 }, camera, new Vector3(1, 0, 0), new Vector3());
    camera.position.set(0, 0, 4);
    camera.updateMatrixWorld();
    const far = dragAlongAxis({ x: 0, y: 0 }, { x: 0.1, y: 0 }, camera, new Vector3(1, 0, 0), new Vector3());
    expect(far / near).toBeCloseTo(2, 6);
    // depth 0 lies 2 × near = 0.02 m away: × 50 × distance the face follows the pointer at the anchor
    expect(near).toBeCloseTo(2 * Math.tan((20 * Math.PI) / 180) * 0.1, 3);
  });
});

describe('the resize gizmo', () => {
  it('drags the hovered face by whole millimetres and keeps the opposite face', () => {
    const camera = topCamera();
    const gizmo = board(FREE);
    expect(hover(gizmo, camera, 0.35, 0)).toBe('xPlus');
    expect(gizmo.startDrag({ x: 0.35, y: 0 }, new Vector3(0.6, 0.018, 0.3), new Vector3())).toBe(true);
    expect(gizmo.activeDirection).toBe('xPlus');
    const result = gizmo.drag({ x: 0.4504, y: 0 }, camera, false, false)!;
    expect(result.size.x).toBeCloseTo(0.7, 9);
    expect(result.position.x - result.size.x / 2).toBeCloseTo(-0.3, 9);
    gizmo.endDrag();
    expect(gizmo.activeDirection).toBeNull();
  });

  it('stops a drag at the maximum read on x and z', () => {
    const camera = topCamera();
    const gizmo = board(LUMBER_FROM_STANDARD, new Vector3(0.089, 0.038, 1.8));
    gizmo.showWithRotation(new Vector3(), QUARTER_Y, new Vector3(0.089, 0.038, 1.8));
    // turned a quarter, the part's +z face points along world +x
    expect(hover(gizmo, camera, 0.95, 0)).toBe('zPlus');
    gizmo.startDrag({ x: 0.95, y: 0 }, new Vector3(0.089, 0.038, 1.8), new Vector3());
    const result = gizmo.drag({ x: 1.5, y: 0 }, camera, false, false)!;
    expect(result.size.z).toBeCloseTo(1.82, 9);
    expect(gizmo.drag({ x: 1.6, y: 0 }, camera, false, false)).toBeNull();
    expect(gizmo.maxSize).toEqual({ x: 0.089, z: 1.82 });
  });

  it('hits no handle the model hides', () => {
    const camera = topCamera();
    const gizmo = board({ ...FREE, visibleHandles: { xPlus: false, xMinus: true, zPlus: true, zMinus: true } });
    expect(hover(gizmo, camera, 0.35, 0)).toBeNull();
    expect(hover(gizmo, camera, -0.35, 0)).toBe('xMinus');
  });

  it('turns wheel steps on the hovered face into length steps', () => {
    const camera = topCamera();
    const gizmo = board(ROUND, new Vector3(0.05, 0.05, 1));
    expect(hover(gizmo, camera, 0.075, 0)).toBe('xPlus');
    const result = gizmo.applyWheelAdjustment(1, 2, 0.0005)!;
    // symmetric: 2 × 0.5 mm, doubled, centre kept
    expect(result.size.x).toBeCloseTo(0.052, 9);
    expect(result.position.length()).toBeCloseTo(0, 9);
    hover(gizmo, camera, 5, 5);
    expect(gizmo.applyWheelAdjustment(1, 1, 0.0005)).toBeNull();
  });

  it('takes the engine correction as the drag state', () => {
    const camera = topCamera();
    const gizmo = board(FREE);
    hover(gizmo, camera, 0.35, 0);
    gizmo.startDrag({ x: 0.35, y: 0 }, new Vector3(0.6, 0.018, 0.3), new Vector3());
    gizmo.overrideCurrentSizeAndPosition(new Vector3(0.65, 0.018, 0.3), new Vector3(0.025, 0, 0));
    const result = gizmo.drag({ x: 0.3604, y: 0 }, camera, false, false)!;
    expect(result.size.x).toBeCloseTo(0.66, 9);
    expect(gizmo.getHandleLocalPosition('xPlus').x).toBeCloseTo(0.33, 9);
  });
});
