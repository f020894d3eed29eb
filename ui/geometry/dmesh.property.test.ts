// Properties of the .dmesh reader: any text either fails with a parser error or
// gives a mesh whose faces name real vertices and whose numbers fit the float
// buffers; writing that mesh out and reading it again gives the same mesh.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { parseDmesh, type DmeshData } from './dmesh';

const SEED = 20261217;
const FLOAT32_MAX = 3.4028234663852886e38;

const numberText = fc.oneof(
  fc.double().map(String),
  fc.integer({ min: -5, max: 50 }).map(String),
  fc.constantFrom('1e39', '-4e38', '1e308', '3.4e38', 'NaN', 'Infinity', 'x', '0x10', '1.5', '-0', '9'.repeat(30)),
);
const line = fc.array(numberText, { minLength: 0, maxLength: 6 }).map((words) => words.join(' '));
const section = (name: string) => fc.array(line, { maxLength: 8 }).map((lines) => `${name} {\n${lines.join('\n')}\n}`);
const dmeshText = fc
  .array(fc.oneof(section('Vertex'), section('Face'), section('Size'), section('Color'), section('Snap'), section('Info'), section('Offset'), section('Version')), {
    maxLength: 6,
  })
  .map((sections) => sections.join('\n'));

/** A triangle fan over a few good vertices, so that some texts parse. */
const soundText = fc
  .tuple(fc.array(fc.tuple(fc.double({ noNaN: true, noDefaultInfinity: true, min: -1e6, max: 1e6 }), fc.double({ min: -1, max: 1, noNaN: true }), fc.integer()), { minLength: 3, maxLength: 8 }), fc.array(fc.integer({ min: -1, max: 9 }), { minLength: 3, maxLength: 5 }))
  .map(([points, face]) => `Vertex {\n${points.map((p) => p.join(' ')).join('\n')}\n}\nFace {\n0 1 2\n${face.join(' ')}\n}\n`);

function toText(d: DmeshData): string {
  const point = (p: { x: number; y: number; z: number }) => `${p.x} ${p.y} ${p.z}`;
  const parts = [`Vertex {\n${d.vertices.map(point).join('\n')}\n}`, `Face {\n${d.faces.map((f) => f.indices.join(' ')).join('\n')}\n}`];
  if (d.size) parts.push(`Size {\n${point(d.size)}\n}`);
  if (d.offset) parts.push(`Offset {\n${point(d.offset)}\n}`);
  if (d.snapVertices) parts.push(`Snap {\n${d.snapVertices.map(point).join('\n')}\n}`);
  if (d.color) parts.push(`Color {\n${d.color.r} ${d.color.g} ${d.color.b} 1\n}`);
  if (d.weight !== undefined) parts.push(`Info {\n${d.weight}${d.price !== undefined ? ` ${d.price}` : ''}\n}`);
  return parts.join('\n');
}

const inFloat32 = (v: number) => Number.isFinite(v) && Math.abs(v) <= FLOAT32_MAX;

describe('parseDmesh (properties)', () => {
  it('gives a parser error or a mesh whose faces name its vertices, and reads its own output again unchanged', () => {
    let parsed = 0;
    fc.assert(
      fc.property(fc.oneof({ arbitrary: soundText, weight: 3 }, { arbitrary: dmeshText, weight: 2 }), (text) => {
        let data: DmeshData;
        try {
          data = parseDmesh(text);
        } catch (error) {
          expect((error as Error).message).toMatch(/^parseDmesh: /);
          return;
        }
        parsed++;
        expect(data.vertices.length).toBeGreaterThan(0);
        expect(data.faces.length).toBeGreaterThan(0);
        for (const v of [...data.vertices, ...(data.snapVertices ?? [])]) expect([v.x, v.y, v.z].every(inFloat32)).toBe(true);
        for (const f of data.faces) {
          expect(f.indices.length).toBeGreaterThanOrEqual(3);
          for (const i of f.indices) expect(Number.isInteger(i) && i >= 0 && i < data.vertices.length).toBe(true);
        }
        expect(parseDmesh(toText(data))).toEqual(data);
      }),
      { seed: SEED, numRuns: 400 },
    );
    // the property saw meshes, not only errors
    expect(parsed).toBeGreaterThan(20);
  });
});
