import { describe, expect, it } from 'vitest';
import { BoxGeometry, BufferAttribute, BufferGeometry, Vector3 } from 'three';
import { toCreasedNormalsPrecise } from './creaseNormals';

const normalAt = (g: BufferGeometry, i: number) => new Vector3().fromBufferAttribute(g.getAttribute('normal') as BufferAttribute, i);

/** Two triangles sharing the edge x = 1 (the second's copy of one shared corner moved by `gap`), folded up by `rise`. */
function fold(rise: number, gap = 0): BufferGeometry {
  const g = new BufferGeometry();
  const points = [0, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1 + gap, 0, 1, 2, rise, 0.5];
  g.setAttribute('position', new BufferAttribute(new Float32Array(points), 3));
  return g;
}

describe('creased normals', () => {
  it('keep the flat faces of a box and join its corners past the angle', () => {
    const box = new BoxGeometry(1, 1, 1);
    const sharp = toCreasedNormalsPrecise(box, 30);
    expect(sharp.index).toBeNull();
    expect(sharp.getAttribute('uv').count).toBe(36);
    for (let i = 0; i < 36; i++) expect(Math.max(...normalAt(sharp, i).toArray().map(Math.abs))).toBeCloseTo(1);
    const round = toCreasedNormalsPrecise(box, 100);
    const corner = new Vector3();
    for (let i = 0; i < 36; i++) {
      corner.fromBufferAttribute(round.getAttribute('position') as BufferAttribute, i).normalize();
      expect(normalAt(round, i).angleTo(corner)).toBeLessThan(0.4);
    }
  });

  it('smooth a gentle fold across its shared edge, also where the corners are only within the tolerance', () => {
    for (const gap of [0, 1e-7]) {
      const g = toCreasedNormalsPrecise(fold(0.2, gap), 30);
      expect(normalAt(g, 1).angleTo(normalAt(g, 4))).toBeLessThan(1e-6);
      expect(normalAt(g, 0).angleTo(normalAt(g, 1))).toBeGreaterThan(0.01);
    }
    const apart = toCreasedNormalsPrecise(fold(0.2, 1e-4), 30);
    expect(normalAt(apart, 1).angleTo(normalAt(apart, 4))).toBeGreaterThan(0.01);
    expect(normalAt(apart, 2).angleTo(normalAt(apart, 3))).toBeLessThan(1e-6);
  });

  it('leave a fold sharper than the angle creased', () => {
    const g = toCreasedNormalsPrecise(fold(3), 30);
    expect(normalAt(g, 1).angleTo(normalAt(g, 0))).toBeLessThan(1e-6);
    expect(normalAt(g, 4).angleTo(normalAt(g, 5))).toBeLessThan(1e-6);
  });

  it('give an empty geometry back without triangles', () => {
    const empty = new BufferGeometry();
    empty.setAttribute('position', new BufferAttribute(new Float32Array(0), 3));
    expect(toCreasedNormalsPrecise(empty, 30).getAttribute('position').count).toBe(0);
  });
});
