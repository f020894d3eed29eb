import { describe, expect, it } from 'vitest';
import { BoxGeometry, BufferAttribute, BufferGeometry } from 'three';
import { edgeLineGeometry } from './edgeLines';

const segments = (g: BufferGeometry) => g.getAttribute('position').count / 2;

function triangles(points: number[][]): BufferGeometry {
  const g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(new Float32Array(points.flat()), 3));
  return g;
}

/** Two triangles of the unit square in the floor plane; the second's copy of the shared corner is moved by `gap`. */
const splitSquare = (gap: number) =>
  triangles([
    [0, 0, 0], [1, 0, 0], [1, 0, 1],
    [0, 0, 0], [1, 0, 1 + gap], [0, 0, 1],
  ]);

describe('edge lines', () => {
  it('draw the twelve edges of a box whose faces have their own corners, not the face diagonals', () => {
    expect(segments(edgeLineGeometry(new BoxGeometry(1, 2, 3), 20))).toBe(12);
  });

  it('draw every edge of a lone triangle and nothing for an empty geometry', () => {
    expect(segments(edgeLineGeometry(triangles([[0, 0, 0], [1, 0, 0], [0, 1, 0]]), 20))).toBe(3);
    expect(segments(edgeLineGeometry(triangles([]), 20))).toBe(0);
  });

  it('join corners closer than the tolerance and keep farther ones apart', () => {
    expect(segments(edgeLineGeometry(splitSquare(1e-7), 20))).toBe(4);
    expect(segments(edgeLineGeometry(splitSquare(1e-4), 20))).toBe(6);
    expect(segments(edgeLineGeometry(splitSquare(1e-4), 20, 1e-3))).toBe(4);
  });

  it('draw a fold sharper than the angle and not a gentler one', () => {
    const folded = (rise: number) => triangles([[0, 0, 0], [1, 0, 0], [0, 0, 1], [1, 0, 0], [1, rise, 1], [0, 0, 1]]);
    expect(segments(edgeLineGeometry(folded(0.1), 20))).toBe(4);
    expect(segments(edgeLineGeometry(folded(1), 20))).toBe(5);
  });
});
