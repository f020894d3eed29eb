import { describe, expect, it } from 'vitest';
import { Group, OrthographicCamera, PerspectiveCamera, Vector2, Vector3 } from 'three';
import { PointerDelta, ResidualStepper, lengthStepFor, pointerAngleDeg, scaleToScreen, screenConstantScale, wrapDeg180 } from './gizmoMath';
import { svgCursor } from './gizmoCursors';

describe('drag steps', () => {
  it.each([
    [false, false, 0.001],
    [true, false, 0.0005],
    [false, true, 0.01],
    [true, true, 0.0005],
  ])('shift %s alt %s steps %s m', (shift, alt, step) => {
    expect(lengthStepFor(shift, alt)).toBe(step);
  });

  it.each([
    // raw deltas per event, step, moves expected per event
    { raw: [0.0004, 0.0004, 0.0004], step: 0.001, moves: [0, 0.001, 0] },
    { raw: [0.0012, 0.0012, 0.0012], step: 0.001, moves: [0.001, 0.001, 0.002] },
    { raw: [0.004, 0.004, 0.004], step: 0.01, moves: [0, 0.01, 0] },
    { raw: [-0.0003, -0.0003, -0.0003, -0.0003], step: 0.0005, moves: [-0.0005, 0, -0.0005, 0] },
  ])('residuals carry: $raw at $step', ({ raw, step, moves }) => {
    const s = new ResidualStepper();
    const got = raw.map((r) => s.next(r, step));
    got.forEach((g, i) => expect(g).toBeCloseTo(moves[i], 9));
    const total = raw.reduce((a, b) => a + b, 0);
    expect(got.reduce((a, b) => a + b, 0) + s.residual).toBeCloseTo(total, 12);
  });

  it('a slow drag of a third of a step per event still moves after enough events', () => {
    const s = new ResidualStepper();
    let moved = 0;
    for (let i = 0; i < 30; i++) moved += s.next(0.001 / 3, 0.001);
    expect(moved).toBeCloseTo(0.01, 9);
  });
});

describe('pointer deltas', () => {
  it('perspective: the near-plane motion times 50 × the anchor distance', () => {
    const camera = new PerspectiveCamera(20, 1, 0.01, 100);
    camera.position.set(0, 0, 5);
    camera.lookAt(0, 0, 0);
    camera.updateMatrixWorld();
    const d = new PointerDelta().along(new Vector2(0, 0), new Vector2(0.1, 0), camera, new Vector3(), new Vector3(1, 0, 0));
    // the pointer crosses 0.1 of the half width; at 5 m the half width is 5 × tan(10°)
    expect(d).toBeCloseTo(0.1 * 5 * Math.tan((10 * Math.PI) / 180), 2);
  });

  it('orthographic: the world motion itself', () => {
    const camera = new OrthographicCamera(-2, 2, 2, -2, 0.01, 100);
    camera.position.set(0, 0, 5);
    camera.updateMatrixWorld();
    const d = new PointerDelta().along(new Vector2(0, 0), new Vector2(0.5, 0), camera, new Vector3(), new Vector3(1, 0, 0));
    expect(d).toBeCloseTo(1, 6);
  });
});

describe('scale and angles', () => {
  it('keeps the size on screen: perspective from fov and distance, orthographic from the frustum', () => {
    const p = new PerspectiveCamera(20, 1, 0.01, 100);
    p.position.set(0, 0, 10);
    expect(screenConstantScale(p, new Vector3())).toBeCloseTo(20 * 0.002 * 10 * 3.5);
    expect(screenConstantScale(p, new Vector3(), 1.2)).toBeCloseTo(20 * 0.002 * 10 * 3.5 * 1.2);
    const o = new OrthographicCamera(-5, 5, 5, -5);
    o.zoom = 2;
    expect(screenConstantScale(o, new Vector3())).toBeCloseTo((10 / 2) * 0.4);
    expect(screenConstantScale(o, new Vector3(), 1.2)).toBeCloseTo((10 / 2) * 0.48);
  });

  it.each([
    [
      'perspective',
      () => {
        const p = new PerspectiveCamera(20, 1, 0.01, 100);
        p.position.set(1, 2, 10);
        return p;
      },
    ],
    ['orthographic', () => Object.assign(new OrthographicCamera(-5, 5, 5, -5), { zoom: 2 })],
  ])('sets a group to the screen-constant scale at its position or a given point (%s)', (_name, camera) => {
    const c = camera();
    const group = new Group();
    group.position.set(0.3, -0.2, 0.5);
    scaleToScreen(group, c, 1.2);
    expect(group.scale.toArray()).toEqual(Array(3).fill(group.scale.x));
    expect(group.scale.x).toBeCloseTo(screenConstantScale(c, group.position, 1.2), 12);
    const at = new Vector3(-2, 0, 1);
    scaleToScreen(group, c, 0.6, at);
    expect(group.scale.x).toBeCloseTo(screenConstantScale(c, at, 0.6), 12);
  });

  it.each([
    [1, 0, 0],
    [0, 1, 90],
    [0, -1, -90],
    [-1, 0, 180],
    [-1, -1, -135],
    [-1, 1, 135],
  ])('pointer angle of (%s, %s) is %s°', (dx, dy, deg) => {
    expect(pointerAngleDeg(dx, dy)).toBeCloseTo(deg);
  });

  it.each([
    [190, -170],
    [-180, 180],
    [180, 180],
    [-190, 170],
    [540, 180],
  ])('wraps %s° to %s°', (a, b) => {
    expect(wrapDeg180(a)).toBeCloseTo(b);
  });
});

describe('svgCursor', () => {
  it('collapses blanks, encodes the text and falls back to the crosshair', () => {
    const c = svgCursor('<svg  a="1">\n  <g/></svg>', 3, 21);
    expect(c).toBe(`url("data:image/svg+xml;charset=utf-8,${encodeURIComponent('<svg a="1"> <g/></svg>')}") 3 21, crosshair`);
  });
});
