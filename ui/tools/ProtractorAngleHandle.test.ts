import { describe, expect, it } from 'vitest';
import { BoxGeometry, Mesh, MeshBasicMaterial, Object3D, Quaternion, Raycaster, Vector3 } from 'three';
import { clampProtractorAngle, pointerAngleOnScreen, ProtractorAngleHandle, protractorDragAngle, protractorWheelAngle } from './ProtractorAngleHandle';

describe('one angle range for drag, wheel and balloon', () => {
  it.each([
    [0, 1],
    [-3, 1],
    [0.5, 1],
    [180, 180],
    [200, 200],
    [360, 359],
    [400, 359],
    [Number.NaN, 1],
  ])('%s° is kept as %s°', (angle, kept) => {
    expect(clampProtractorAngle(angle)).toBe(kept);
  });

  it.each([
    // [pointer angle, offset, shift, alt, angle]
    [90.4, 0, false, false, 90],
    [90.44, 0, true, false, 90.4],
    [92.6, 0, false, true, 95],
    [100, 10, false, false, 90],
    [5, 10, false, false, 355],
    [0.2, 0, false, false, 1],
    [359.7, 0, false, false, 359],
    [359.96, 0, true, false, 359],
  ])('drag: pointer %s° less %s° (shift %s, alt %s) gives %s°', (pointer, offset, shift, alt, expected) => {
    expect(protractorDragAngle(pointer, offset, { shift, alt })).toBeCloseTo(expected, 9);
  });

  it.each([
    [45, 1, 45.1],
    [45, -10, 44],
    [180, 5, 180.5],
    [358.95, 1, 359],
    [1.05, -1, 1],
    [359, 1, null],
    [1, -3, null],
  ])('wheel: %s° by %s steps gives %s', (angle, steps, expected) => {
    const next = protractorWheelAngle(angle, steps);
    if (expected === null) expect(next).toBeNull();
    else expect(next).toBeCloseTo(expected, 9);
  });
});

describe('pointer angle on screen', () => {
  const centre = { x: 100, y: 100 };
  const right = { x: 150, y: 100 };
  it.each([
    [{ x: 200, y: 100 }, false, 0],
    [{ x: 100, y: 50 }, false, 90],
    [{ x: 0, y: 100 }, false, 180],
    [{ x: 100, y: 150 }, false, 270],
    [{ x: 100, y: 50 }, true, 270],
  ])('%j (flipped %s) is %s°', (pointer, flipped, expected) => {
    expect(pointerAngleOnScreen(centre, right, pointer, flipped)).toBeCloseTo(expected, 9);
  });

  it('reads from the projected +x axis, and not at all within 1 px of the centre', () => {
    expect(pointerAngleOnScreen(centre, { x: 100, y: 50 }, { x: 200, y: 100 }, false)).toBeCloseTo(270, 9);
    expect(pointerAngleOnScreen(centre, right, { x: 100.5, y: 100.5 }, false)).toBeNull();
  });
});

describe('the protractor angle handle', () => {
  function handle() {
    const tip = new Mesh(new BoxGeometry(0.02, 0.02, 0.02), new MeshBasicMaterial());
    const object = new Object3D();
    object.add(tip);
    const lit: boolean[] = [];
    const h = new ProtractorAngleHandle(() => ({ object, pickTargets: [tip], setHighlighted: (on) => lit.push(on) }));
    h.show(new Vector3(), new Quaternion(), 0.1, 45);
    return { h, object, lit };
  }

  function rayAt(point: Vector3): Raycaster {
    return new Raycaster(point.clone().add(new Vector3(0, 1, 0)), new Vector3(0, -1, 0));
  }

  it('sits on the arc at radius × 1.1 and the angle, pointing along the arc', () => {
    const { object } = handle();
    const a = Math.PI / 4;
    expect(object.position.distanceTo(new Vector3(0.11 * Math.cos(a), 0, 0.11 * Math.sin(a)))).toBeLessThan(1e-12);
    const along = new Vector3(0, 1, 0).applyQuaternion(object.quaternion);
    expect(along.distanceTo(new Vector3(-Math.sin(a), 0, Math.cos(a)))).toBeLessThan(1e-9);
  });

  it('drags by the pointer angle with the start offset kept, never to 0° or 360°', () => {
    const { h, object, lit } = handle();
    h.group.updateMatrixWorld(true);
    expect(h.hitTest(rayAt(object.getWorldPosition(new Vector3())))).toBe(true);
    expect(lit).toEqual([true]);
    const centre = { x: 100, y: 100 };
    const axis = { x: 200, y: 100 };
    // pressed 5° past the handle's angle
    expect(h.startDrag(centre, axis, 45, false, { x: 100 + 50 * Math.cos((50 * Math.PI) / 180), y: 100 - 50 * Math.sin((50 * Math.PI) / 180) })).toBe(true);
    expect(h.drag({ x: 100, y: 50 }, false, false)).toEqual({ angle: 85 });
    const at = (deg: number) => ({ x: 100 + 50 * Math.cos((deg * Math.PI) / 180), y: 100 - 50 * Math.sin((deg * Math.PI) / 180) });
    expect(h.drag(at(4.8), false, false)).toEqual({ angle: 359 });
    expect(h.drag(at(5.2), false, false)).toEqual({ angle: 1 });
    expect(h.drag({ x: 100.3, y: 100.3 }, false, false)).toBeNull();
    h.endDrag();
  });

  it('takes wheel steps of 0.1° only while hovered', () => {
    const { h, object } = handle();
    expect(h.applyWheelAdjustment(1)).toBeNull();
    h.group.updateMatrixWorld(true);
    h.hitTest(rayAt(object.getWorldPosition(new Vector3())));
    expect(h.applyWheelAdjustment(3)).toBeCloseTo(45.3, 9);
    expect(h.angle).toBeCloseTo(45.3, 9);
  });
});
