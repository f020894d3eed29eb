import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  applyMeshUnitAndAxis, detectMeshFormat, EMPTY_MESH_ERROR, importMeshBytes, importMeshFile, meshBounds, MODEL_FILE_MAX_BYTES, NO_MESH_ERROR,
} from './meshImport';
import { CornerMerger } from './cornerMerge';
import { isSidecarUri } from './gltfFile';
import { asciiStl, binaryStl, boxTriangles, glbFile, gltfParts, gltfText, gridStl, objFile } from './testMeshFiles';

afterEach(() => vi.restoreAllMocks());

// three's file loader reports progress with the browser's ProgressEvent, which Node lacks
if (typeof globalThis.ProgressEvent === 'undefined') {
  globalThis.ProgressEvent = class extends Event {
    constructor(type: string, readonly init: ProgressEventInit = {}) {
      super(type);
    }
  } as unknown as typeof ProgressEvent;
}

const cube = boxTriangles([0, 0, 0], [100, 100, 100]);
const triangle = [0, 0, 0, 10, 0, 0, 0, 20, 0];

describe('format choice', () => {
  it.each([
    ['chair.stl', 'stl'], ['CHAIR.STL', 'stl'], ['a.b.obj', 'obj'], ['m.gltf', 'gltf'], ['M.GLB', 'gltf'],
    ['model.fbx', null], ['stl', null], ['noext', null], ['archive.stl.zip', null],
  ])('%s → %s', (name, format) => {
    expect(detectMeshFormat(name)).toBe(format);
  });
});

describe('reading STL', () => {
  it.each([['text', asciiStl(cube)], ['binary', binaryStl(cube)]])('%s: a 100 mm cube becomes a 10 cm part centred on the origin, corners merged', async (_kind, bytes) => {
    const mesh = await importMeshBytes(bytes, 'stl');
    expect(mesh.vertices).toHaveLength(8);
    expect(mesh.faces).toHaveLength(12);
    expect(meshBounds(mesh)).toEqual({ x: 100, y: 100, z: 100 });
    const part = applyMeshUnitAndAxis(mesh, { unit: 'mm', upAxis: 'y' });
    expect(meshBounds(part)).toEqual({ x: 10, y: 10, z: 10 });
    for (const v of part.vertices) for (const c of [v.x, v.y, v.z]) expect(Math.abs(c)).toBeCloseTo(5, 9);
  });

  it('keeps the winding after the merge (faces point outwards)', async () => {
    const mesh = await importMeshBytes(binaryStl(boxTriangles([0, 0, 0], [1, 1, 1])), 'stl');
    // the signed volume of a closed, outward mesh is positive
    let volume = 0;
    for (const f of mesh.faces) {
      const [a, b, c] = f.indices.map((i) => mesh.vertices[i]);
      volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
    }
    expect(volume).toBeCloseTo(1, 6);
  });

  it('fails on a file without triangles and on one with a non-finite corner', async () => {
    await expect(importMeshBytes(binaryStl([]), 'stl')).rejects.toThrow(EMPTY_MESH_ERROR);
    await expect(importMeshBytes(binaryStl([[[0, 0, 0], [1, 0, 0], [0, Number.NaN, 0]]]), 'stl')).rejects.toThrow('not a finite number');
  });
});

describe('corner merge', () => {
  it('gives one vertex per position; -0 and 0 are one, neighbours a float apart are two', () => {
    const m = new CornerMerger(2);
    expect([m.add(1, 2, 3), m.add(0, 0, 0), m.add(1, 2, 3), m.add(-0, 0, -0), m.add(1 + 1e-6, 2, 3)]).toEqual([0, 1, 0, 1, 2]);
    expect(m.vertexCount).toBe(3);
    expect(m.vertices()[2].x).toBe(Math.fround(1 + 1e-6));
  });

  it('keeps ids through the growth of its table', async () => {
    // a 300 × 200 grid: 120,000 triangles over 301 × 201 shared corners
    const mesh = await importMeshBytes(gridStl(300, 200), 'stl');
    expect(mesh.faces).toHaveLength(120_000);
    expect(mesh.vertices).toHaveLength(301 * 201);
    expect(meshBounds(mesh)).toEqual({ x: 300, y: 200, z: 0 });
  });
});

describe('unit and axis', () => {
  const one = { vertices: [{ x: 0, y: 1, z: 2 }], faces: [{ indices: [0, 0, 0] }], color: { r: 1, g: 0, b: 0 } };
  it.each([
    ['mm', 'y', { x: 0, y: 0.1, z: 0.2 }],
    ['cm', 'y', { x: 0, y: 1, z: 2 }],
    ['m', 'y', { x: 0, y: 100, z: 200 }],
    ['inch', 'y', { x: 0, y: 2.54, z: 5.08 }],
    ['cm', 'z', { x: 0, y: 2, z: -1 }],
    ['mm', 'z', { x: 0, y: 0.2, z: -0.1 }],
  ] as const)('%s with %s up', (unit, upAxis, expected) => {
    const out = applyMeshUnitAndAxis(one, { unit, upAxis });
    expect(out.vertices[0].x).toBeCloseTo(expected.x, 12);
    expect(out.vertices[0].y).toBeCloseTo(expected.y, 12);
    expect(out.vertices[0].z).toBeCloseTo(expected.z, 12);
    expect(out.faces).toBe(one.faces);
    expect(out.color).toEqual(one.color);
  });

  it('defaults to millimetres with y up, and importMeshFile applies the choice', async () => {
    expect(applyMeshUnitAndAxis(one).vertices[0]).toEqual({ x: 0, y: 0.1, z: 0.2 });
    const { data } = await importMeshFile(asciiStl(cube), 'stl', { unit: 'inch', upAxis: 'z' });
    expect(meshBounds(data).x).toBeCloseTo(254, 9);
  });
});

describe('reading OBJ', () => {
  it('takes every mesh with its uvs, in one vertex list', async () => {
    const text = [
      'o first', 'v 0 0 0', 'v 2 0 0', 'v 2 4 0', 'v 0 4 0', 'vt 0 0', 'vt 1 0', 'vt 1 1', 'vt 0 1', 'f 1/1 2/2 3/3 4/4',
      'o second', 'v 0 0 6', 'v 2 0 6', 'v 2 4 6', 'f 5 6 7',
    ].join('\n');
    const mesh = await importMeshBytes(objFile(text), 'obj');
    expect(mesh.faces).toHaveLength(3);
    expect(mesh.vertices).toHaveLength(7);
    expect(meshBounds(mesh)).toEqual({ x: 2, y: 4, z: 6 });
    expect(mesh.faces[0].uvs).toEqual([{ u: 0, v: 0 }, { u: 1, v: 0 }, { u: 1, v: 1 }]);
    expect(mesh.materials).toBeUndefined();
  });

  it('fails when the text holds no mesh', async () => {
    await expect(importMeshBytes(objFile('# nothing\n'), 'obj')).rejects.toThrow(NO_MESH_ERROR);
  });
});

describe('reading glTF', () => {
  const red = { name: 'Red', pbrMetallicRoughness: { baseColorFactor: [1, 0, 0, 1], metallicFactor: 0.25, roughnessFactor: 0.5 } };

  it('reads the buffer beside a JSON file through the resolver, with its material', async () => {
    const { json, bin } = gltfParts(triangle, { ...red, doubleSided: true }, { translation: [5, 0, 0] });
    const asked: string[] = [];
    const mesh = await importMeshBytes(gltfText(json), 'gltf', async (name) => {
      asked.push(name);
      return name === 'model.bin' ? bin : null;
    });
    expect(asked).toEqual(['model.bin']);
    expect(meshBounds(mesh)).toEqual({ x: 10, y: 20, z: 0 });
    expect(mesh.color).toEqual({ r: 1, g: 0, b: 0 });
    expect(mesh.materials).toEqual([{ name: 'Red', baseColor: { r: 1, g: 0, b: 0 }, doubleSided: true, metallic: 0.25, roughness: 0.5 }]);
    expect(mesh.faces[0].materialIndex).toBe(0);
  });

  it('reads a GLB without any resolver', async () => {
    const { json, bin } = gltfParts(triangle, red);
    const mesh = await importMeshBytes(glbFile(json, bin), 'gltf');
    expect(mesh.faces).toHaveLength(1);
    expect(meshBounds(mesh)).toEqual({ x: 10, y: 20, z: 0 });
  });

  it.each([
    ['a blended material', { ...red, alphaMode: 'BLEND', pbrMetallicRoughness: { baseColorFactor: [1, 0, 0, 0.5] } }, { alphaMode: 'BLEND', opacity: 0.5 }],
    ['a masked material', { ...red, alphaMode: 'MASK', alphaCutoff: 0.3 }, { alphaMode: 'MASK', alphaCutoff: 0.3 }],
  ])('keeps %s', async (_name, material, expected) => {
    const { json, bin } = gltfParts(triangle, material);
    const mesh = await importMeshBytes(glbFile(json, bin), 'gltf');
    expect(mesh.materials?.[0]).toMatchObject(expected);
  });

  it('fails naming the buffer that is not beside the model', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { json } = gltfParts(triangle, red);
    await expect(importMeshBytes(gltfText(json), 'gltf', () => null)).rejects.toThrow('model.bin');
    await expect(importMeshBytes(gltfText(json), 'gltf')).rejects.toThrow('model.bin');
  });

  it.each([
    ['Draco (used)', { extensionsUsed: ['KHR_draco_mesh_compression'] }, 'Draco'],
    ['meshopt (required)', { extensionsUsed: ['EXT_meshopt_compression'], extensionsRequired: ['EXT_meshopt_compression'] }, 'meshopt'],
    ['KTX2 (required)', { extensionsUsed: ['KHR_texture_basisu'], extensionsRequired: ['KHR_texture_basisu'] }, 'KTX2'],
  ])('fails naming %s', async (_name, options, decoder) => {
    const { json, bin } = gltfParts(triangle, red, options);
    await expect(importMeshBytes(glbFile(json, bin), 'gltf')).rejects.toThrow(new RegExp(`${decoder} .*is not supported`));
  });

  it('refuses references outside the model folder without asking for them', async () => {
    for (const uri of ['https://example.invalid/model.bin', 'file:///etc/passwd', '/etc/passwd', '../secret.bin', 'a/%2E%2E/b.bin', 'C:%5Cx.bin']) {
      const { json } = gltfParts(triangle, red);
      (json.buffers as { uri: string }[])[0].uri = uri;
      const resolver = vi.fn(() => null);
      await expect(importMeshBytes(gltfText(json), 'gltf', resolver)).rejects.toThrow('refusing a file reference');
      expect(resolver).not.toHaveBeenCalled();
    }
    expect(['model.bin', 'textures/wood%20grain.png'].every(isSidecarUri)).toBe(true);
  });
});

describe('caps', () => {
  it('refuses files over 200 MB before reading them', async () => {
    const big = { byteLength: MODEL_FILE_MAX_BYTES + 1 } as Uint8Array;
    await expect(importMeshBytes(big, 'stl')).rejects.toThrow('larger than 200 MB');
  });

  it('refuses a model with more triangles than a part holds, before building it', async () => {
    // a binary STL header that claims 2,000,001 triangles over bytes of that size
    const count = 2_000_001;
    const bytes = new Uint8Array(84 + count * 50);
    new DataView(bytes.buffer).setUint32(80, count, true);
    await expect(importMeshBytes(bytes, 'stl')).rejects.toThrow('at most 2000000 fit a part');
  });
});
