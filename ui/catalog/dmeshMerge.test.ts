import { describe, expect, it } from 'vitest';
import type { DmeshData } from '../geometry/dmesh';
import { centerDmeshData, layoutDmeshDataRow, mergeDmeshData } from './dmeshMerge';

const tri = (x0: number, x1: number, extra: Partial<DmeshData> = {}): DmeshData => ({
  vertices: [{ x: x0, y: 0, z: 0 }, { x: x1, y: 0, z: 0 }, { x: x0, y: 4, z: 2 }],
  faces: [{ indices: [0, 1, 2] }],
  ...extra,
});
const red = { baseColor: { r: 1, g: 0, b: 0 } };
const blue = { baseColor: { r: 0, g: 0, b: 1 } };
const xs = (mesh: DmeshData) => mesh.vertices.map((v) => v.x);

describe('mergeDmeshData', () => {
  it('offsets faces and the material indices of meshes with materials; a mesh without materials gives faces without one', () => {
    const first = tri(0, 1, { materials: [red, blue], faces: [{ indices: [0, 1, 2], materialIndex: 1 }, { indices: [2, 1, 0] }] });
    const second = tri(5, 6, { faces: [{ indices: [0, 1, 2], materialIndex: 3 }] });
    const third = tri(8, 9, { materials: [blue], faces: [{ indices: [0, 1, 2] }] });
    const merged = mergeDmeshData([first, second, third]);
    expect(merged.faces).toEqual([
      { indices: [0, 1, 2], materialIndex: 1 },
      { indices: [2, 1, 0], materialIndex: 0 },
      { indices: [3, 4, 5] },
      { indices: [6, 7, 8], materialIndex: 2 },
    ]);
    expect(merged.materials).toEqual([red, blue, blue]);
    expect(xs(merged)).toEqual([0, 1, 0, 5, 6, 5, 8, 9, 8]);
  });

  it('takes colour and maker texts from the first mesh having each, joins snap points and drops other fields', () => {
    const merged = mergeDmeshData([
      tri(0, 1, { specular: 0.3, snapVertices: [{ x: 1, y: 1, z: 1 }], aabbVertices: [{ x: 0, y: 0, z: 0 }], weight: 2 }),
      tri(0, 1, { color: { r: 1, g: 1, b: 0 }, specular: 0.9, makerName: 'M', snapVertices: [{ x: 2, y: 2, z: 2 }] }),
    ]);
    expect(merged).toMatchObject({ color: { r: 1, g: 1, b: 0 }, specular: 0.3, makerName: 'M' });
    expect(merged.snapVertices).toEqual([{ x: 1, y: 1, z: 1 }, { x: 2, y: 2, z: 2 }]);
    expect(merged.materials).toBeUndefined();
    expect(merged.aabbVertices).toBeUndefined();
    expect(merged.weight).toBeUndefined();
  });

  it('refuses an empty list', () => {
    expect(() => mergeDmeshData([])).toThrow('mergeDmeshData: empty list');
  });
});

describe('centerDmeshData', () => {
  it('moves the vertices, snap and box points so the box middle is the origin', () => {
    const centred = centerDmeshData(tri(10, 20, { snapVertices: [{ x: 10, y: 0, z: 0 }], aabbVertices: [{ x: 20, y: 4, z: 2 }] }));
    expect(xs(centred)).toEqual([-5, 5, -5]);
    expect(centred.vertices[2]).toEqual({ x: -5, y: 2, z: 1 });
    expect(centred.snapVertices).toEqual([{ x: -5, y: -2, z: -1 }]);
    expect(centred.aabbVertices).toEqual([{ x: 5, y: 2, z: 1 }]);
  });

  it('returns a mesh already centred within 1e-6 as it is', () => {
    const mesh: DmeshData = { vertices: [{ x: -1, y: -1, z: -1 }, { x: 1 + 1e-7, y: 1, z: 1 }], faces: [] };
    expect(centerDmeshData(mesh)).toBe(mesh);
  });
});

describe('layoutDmeshDataRow', () => {
  it('lays the meshes left to right, 2 cm apart, and centres the row', () => {
    // widths 4 and 6 with a gap of 2: the row spans 12
    const row = layoutDmeshDataRow([tri(100, 104), tri(-3, 3)]);
    expect(xs(row)).toEqual([-6, -2, -6, 0, 6, 0]);
    expect(row.faces.map((f) => f.indices)).toEqual([[0, 1, 2], [3, 4, 5]]);
  });

  it('uses the given gap and leaves meshes without vertices out', () => {
    const row = layoutDmeshDataRow([tri(0, 2), { vertices: [], faces: [] }, tri(0, 2)], 10);
    expect(xs(row)).toEqual([-7, -5, -7, 5, 7, 5]);
  });

  it('only centres a single mesh and refuses an empty list', () => {
    expect(xs(layoutDmeshDataRow([tri(10, 20)]))).toEqual([-5, 5, -5]);
    expect(() => layoutDmeshDataRow([])).toThrow('layoutDmeshDataRow: empty list');
  });
});
