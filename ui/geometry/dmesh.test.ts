import { afterEach, describe, expect, it } from 'vitest';
import { DMESH_EMPTY_ERROR, parseDmesh, subPartModelName } from './dmesh';

const cube = `Vertex {
0 0 0
1 0 0
1 1 0
}
Face {
0 1 2
}
`;

describe('parseDmesh', () => {
  it('reads every section of a full file', () => {
    const d = parseDmesh(`\uFEFFVersion {
2.0
}
NumPerSet {
4
}
Info {
2500 98
}
Size {
0.21 0.06 0.1
}
Color {
Brick 0.7 0.3 0.2 1
Other 0.1 0.1 0.1 1
}
Specular {
0.25
}
Maker {
Maker Brand https://example.invalid extra
}
Remarks {
first line

second line
}
SubParts {
Hinge 25mm-Sub
}
Offset {
0.01 0 -0.02
}
AABB {
}
Snap {
1 2 3
x y z
}
${cube}`);
    expect(d.vertices).toHaveLength(3);
    expect(d.faces).toEqual([{ indices: [0, 1, 2] }]);
    expect(d.weight).toBe(2500);
    expect(d.price).toBe(98);
    expect(d.size).toEqual({ x: 0.21, y: 0.06, z: 0.1 });
    expect(d.color).toEqual({ r: 0.7, g: 0.3, b: 0.2 });
    expect(d.specular).toBe(0.25);
    expect([d.makerName, d.brandName, d.makerUrl]).toEqual(['Maker', 'Brand', 'https://example.invalid']);
    expect(d.remarks).toBe('first line\nsecond line');
    expect(d.subPartsNames).toEqual(['Hinge 25mm-Sub']);
    expect(d.offset).toEqual({ x: 0.01, y: 0, z: -0.02 });
    expect(d.aabbVertices).toEqual([]);
    expect(d.snapVertices).toEqual([{ x: 1, y: 2, z: 3 }]);
  });

  it.each([
    ['Info with one value', 'Info {\n65000\n}\n', { weight: 65000, price: undefined }],
    ['four-value colour', 'Color {\n0.1 0.2 0.3 1\n}\n', { color: { r: 0.1, g: 0.2, b: 0.3 } }],
    ['CR LF line ends', 'Size {\r\n1 2 3\r\n}\r\n', { size: { x: 1, y: 2, z: 3 } }],
    ['unknown header skipped with its body', 'Vertex2 {\n9 9 9\n}\n', {}],
  ])('%s', (_name, extra, expected) => {
    const d = parseDmesh(extra + cube);
    for (const [k, v] of Object.entries(expected)) expect(d[k as keyof typeof d]).toEqual(v);
    expect(d.vertices).toHaveLength(3);
  });

  it.each([
    ['two indices', '0 1', []],
    ['an x', '0 x 2', []],
    ['decimals keep their integer part', '0 1.7 2x', [[0, 1, 2]]],
    ['four indices', '0 1 2 3', [[0, 1, 2, 3]]],
  ])('face line with %s', (_name, line, faces) => {
    const text = `Vertex {\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n}\nFace {\n${line}\n0 1 2\n}\n`;
    expect(parseDmesh(text).faces.map((f) => f.indices)).toEqual([...faces, [0, 1, 2]]);
  });

  it.each([
    ['no faces at all', 'Vertex {\n0 0 0\n}\n'],
    ['all faces skipped', 'Vertex {\n0 0 0\n1 0 0\n1 1 0\n}\nFace {\n0 1\n}\n'],
    ['no vertex section', 'Face {\n0 1 2\n}\n'],
    ['an empty text', ''],
  ])('throws on %s', (_name, text) => {
    expect(() => parseDmesh(text)).toThrow(DMESH_EMPTY_ERROR);
  });

  it('a bad vertex line is an error naming the line, not a silent shift of indices', () => {
    const text = 'Vertex {\n0 0 0\n1 zero 0\n1 1 0\n0 1 0\n}\nFace {\n0 1 2\n}\n';
    expect(() => parseDmesh(text)).toThrow(/line 3/);
  });

  it.each([
    ['an index past the vertices', 'Face {\n0 1 2\n0 1 4\n}', /line 9: face index outside the vertices "0 1 4"/],
    ['a negative index', 'Face {\n0 -1 2\n}', /line 8: face index outside/],
    ['an index past the exact integers', `Face {\n0 1 ${'9'.repeat(30)}\n}`, /line 8: face index outside/],
    ['a coordinate past the 32-bit float range', 'Face {\n0 1 2\n}', /line 4: unreadable vertex "1e39 0 0"/, '1e39 0 0'],
  ])('%s is an error naming the line', (_name, faces, error, second = '1 0 0') => {
    const text = `Vertex {\n0 0 0\n1 1 0\n${second}\n0 1 0\n}\n${faces}\n`;
    expect(() => parseDmesh(text)).toThrow(error);
  });

  it('skips snap points past the 32-bit float range like other unreadable points', () => {
    expect(parseDmesh(`Snap {\n1 2 3\n4e38 0 0\n}\n${cube}`).snapVertices).toEqual([{ x: 1, y: 2, z: 3 }]);
  });

  it('names sub-parts inside the folder of their part', () => {
    expect(subPartModelName('Hinge/Hinge 25mm.dmesh', 'Hinge 25mm-Sub')).toBe('Hinge/SubParts/Hinge 25mm-Sub.dmesh');
    expect(subPartModelName('Loose.dmesh', 'A')).toBe('SubParts/A.dmesh');
  });
});

afterEach(() => undefined);
