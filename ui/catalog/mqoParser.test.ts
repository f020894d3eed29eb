import { describe, expect, it } from 'vitest';
import { MQO_EMPTY_ERROR, parseMqo } from './mqoParser';

/** A Metasequoia file with the given objects (each: vertex lines, face lines). */
function mqo(objects: { name?: string; vertices: string[]; faces: string[] }[], material = '"mat1" shader(3) col(0.200 0.400 0.600 1.000) dif(0.800) spc(0.250)') {
  const out = ['Metasequoia Document', 'Format Text Ver 1.0', '', 'Scene {', '\tpos 0 0 1500', '}', 'Material 1 {', `\t${material}`, '}'];
  for (const o of objects) {
    out.push(`Object "${o.name ?? 'obj'}" {`, '\tdepth 0', '\tvisible 15', `\tvertex ${o.vertices.length} {`, ...o.vertices.map((v) => `\t\t${v}`), '\t}');
    out.push(`\tface ${o.faces.length} {`, ...o.faces.map((f) => `\t\t${f}`), '\t}', '}');
  }
  out.push('Eof');
  return out.join('\r\n');
}

const square = ['0 0 0', '1 0 0', '1 1 0', '0 1 0'];

describe('parseMqo', () => {
  it('reverses the corners and fans a quadrilateral: V(0 1 2 3) gives (3 2 1) and (3 1 0)', () => {
    const mesh = parseMqo(mqo([{ vertices: square, faces: ['4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)'] }]));
    expect(mesh.faces.map((f) => f.indices)).toEqual([[3, 2, 1], [3, 1, 0]]);
    expect(mesh.vertices).toEqual([{ x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 }, { x: 1, y: 1, z: 0 }, { x: 0, y: 1, z: 0 }]);
    expect(mesh.color).toEqual({ r: 0.2, g: 0.4, b: 0.6 });
    expect(mesh.specular).toBe(0.25);
  });

  it('offsets the faces of a later object by the vertices before it', () => {
    const mesh = parseMqo(mqo([
      { vertices: square, faces: ['3 V(0 1 2)'] },
      { name: 'second', vertices: ['5 5 5', '6 5 5', '6 6 5'], faces: ['3 V(0 1 2)'] },
    ]));
    expect(mesh.faces.map((f) => f.indices)).toEqual([[2, 1, 0], [6, 5, 4]]);
  });

  it.each([
    ['a line with fewer than three corners', '2 V(0 1)', []],
    ['a line without V', '3 M(0)', []],
    ['a corner that is not a number', '3 V(0 x 2)', []],
    ['a corner past the object\'s vertices', '3 V(0 1 4)', []],
    ['a negative corner', '3 V(-1 1 2)', []],
    ['a triangle', '3 V(0 1 2)', [[2, 1, 0]]],
  ])('%s', (_, face, expected) => {
    const mesh = parseMqo(mqo([{ vertices: square, faces: [face, '3 V(1 2 3)'] }]));
    expect(mesh.faces.map((f) => f.indices)).toEqual([...expected, [3, 2, 1]]);
  });

  it('does not let a face reach into another object\'s vertices', () => {
    const mesh = parseMqo(mqo([
      { vertices: square, faces: ['3 V(0 1 2)'] },
      { name: 'second', vertices: ['5 5 5', '6 5 5', '6 6 5'], faces: ['3 V(0 1 3)', '3 V(0 1 2)'] },
    ]));
    expect(mesh.faces.map((f) => f.indices)).toEqual([[2, 1, 0], [6, 5, 4]]);
  });

  it.each([['1 x 0'], ['1 0'], ['1e39 0 0'], ['NaN 0 0']])('fails the file on the vertex line %j instead of shifting the indices', (bad) => {
    expect(() => parseMqo(mqo([{ vertices: ['0 0 0', bad, '1 1 0', '0 1 0'], faces: ['3 V(0 1 2)'] }]))).toThrow(/parseMqo: unreadable vertex on line/);
  });

  it('reads the snap object\'s points and keeps them apart from the mesh', () => {
    const text = mqo([{ vertices: square, faces: ['3 V(0 1 2)'] }]).replace('Eof', ['Object "Snap" {', '\tvertex 2 {', '\t\t0 0 1', '\t\tbad', '\t}', '}', 'Eof'].join('\n'));
    const mesh = parseMqo(text);
    expect(mesh.snapVertices).toEqual([{ x: 0, y: 0, z: 1 }]);
    expect(mesh.vertices).toHaveLength(4);
  });

  it('skips other blocks inside an object', () => {
    const text = mqo([{ vertices: square, faces: ['3 V(0 1 2)'] }]).replace('\tface', '\tvertexattr {\n\t\tuid {\n\t\t\t1\n\t\t}\n\t}\n\tface');
    expect(parseMqo(text).faces).toHaveLength(1);
  });

  it.each([
    ['without objects', 'Metasequoia Document\nFormat Text Ver 1.0\nMaterial 1 {\n"m" col(1 1 1 1)\n}\nEof'],
    ['whose only face is out of range', mqo([{ vertices: square, faces: ['3 V(0 1 9)'] }])],
    ['empty', ''],
  ])('fails a file %s with the parseMqo message', (_, text) => {
    expect(() => parseMqo(text)).toThrow(MQO_EMPTY_ERROR);
  });

  it('leaves the colour out when a channel is not a number', () => {
    const mesh = parseMqo(mqo([{ vertices: square, faces: ['3 V(0 1 2)'] }], '"m" col(1 x 1 1)'));
    expect(mesh.color).toBeUndefined();
    expect(mesh.specular).toBeUndefined();
  });
});
