import { afterEach, describe, expect, it } from 'vitest';
import { Color, LineSegments, Material, Mesh, MeshStandardMaterial, Object3D, SRGBColorSpace } from 'three';
import { Font } from 'three/examples/jsm/loaders/FontLoader.js';
import {
  createBoardPlain, createCylinderPlain, createExtrudePlain, createLumberPlain, createPolygonPlain, createRoundBoardPlain,
  createSteelProfilePlain, createTubePlain, createWaveBoardPlain, createWireMeshPlain,
} from '../model/records';
import type { ObjectPlain } from '../model/types';
import { buildExtrudeGeometry, unitHoleRadius } from './extrudeShapes';
import { buildExtrudeTextGeometry } from './extrudeText';
import { edgeLineColor } from './finishObjectMesh';
import { resetMeshFactoryHooks, setMeshFactoryHooks } from './materialHooks';
import {
  buildPolygonGeometry, createBoxPartMesh, createCylinderMesh, createExtrudeMesh, createMergedMesh, createMeshForPlain,
  createPolygonMesh, createRoundBoardMesh, createTubeMesh, createWaveBoardMesh, polygonBucketOf, tubeMaterialParams,
} from './meshFactory';
import { boxProjectedUvs, dominantAxisUvs } from './meshUvs';
import { dashDotSegments } from './patternLine';
import { solidShapeOf } from './solidShapeSource';
import { BufferAttribute, BufferGeometry, Vector3 } from 'three';
import { toCreasedNormalsPrecise } from './creaseNormals';
import { edgeLineGeometry } from './edgeLines';

afterEach(() => resetMeshFactoryHooks());

const children = (o: Object3D, pred: (c: Object3D) => boolean) => {
  const out: Object3D[] = [];
  o.traverse((c) => { if (c !== o && pred(c)) out.push(c); });
  return out;
};

const TEST_FONT = new Font({
  glyphs: {
    A: { ha: 600, x_min: 0, x_max: 500, o: 'm 0 0 l 0 700 l 500 700 l 500 0 l 0 0' },
    B: { ha: 600, x_min: 0, x_max: 500, o: 'm 0 0 l 0 700 l 500 700 l 500 0 l 0 0' },
  },
  familyName: 'Test', ascender: 800, descender: -200, underlinePosition: -100, underlineThickness: 50,
  boundingBox: { yMin: -200, xMin: 0, yMax: 800, xMax: 600 }, resolution: 1000,
} as never);

describe('edge lines', () => {
  it.each([
    [{ r: 1, g: 1, b: 1 }, 0.32],
    [{ r: 0, g: 0, b: 0 }, 0],
  ])('colour %j gives lines at %f', (color, v) => {
    const c = edgeLineColor(color);
    const expected = new Color().setRGB(v, v, v, SRGBColorSpace);
    expect(c.r).toBeCloseTo(expected.r, 9);
  });

  it('box parts get one edge line and polygon offset; tubes only their own hidden line', () => {
    const board = createBoxPartMesh(createBoardPlain());
    expect(children(board, (c) => c.userData.isEdgeLine)).toHaveLength(1);
    expect((board.material as Material[]).every((m) => m.polygonOffset)).toBe(true);
    const tube = createTubeMesh(createTubePlain());
    const lines = children(tube, (c) => c.userData.isEdgeLine);
    expect(lines).toHaveLength(1);
    expect(lines[0].visible).toBe(false);
    expect(tube.userData.isAabbContainer).toBe(true);
  });
});

describe('box and round parts', () => {
  it('paints only the face with an override', () => {
    const paints: Record<string, { color: { r: number; g: number; b: number }; finish: string }> = {
      base: { color: { r: 0, g: 0, b: 1 }, finish: 'flat' },
      red: { color: { r: 1, g: 0, b: 0 }, finish: 'flat' },
    };
    setMeshFactoryHooks({ resolvePaint: (id) => (id ? paints[id] ?? null : null) });
    const mesh = createBoxPartMesh(createLumberPlain({ defaultPaintId: 'base', faceOverrides: { '+Y': 'red' } }));
    const red = new Color().setRGB(1, 0, 0, SRGBColorSpace).getHex();
    const blue = new Color().setRGB(0, 0, 1, SRGBColorSpace).getHex();
    expect((mesh.material as MeshStandardMaterial[]).map((m) => m.color.getHex())).toEqual([blue, blue, red, blue, blue, blue]);
    expect(mesh.geometry.groups.map((g) => g.materialIndex)).toEqual([0, 1, 2, 3, 4, 5]);
    expect(mesh.userData.objectSize.z).toBeCloseTo(1.82, 9);
  });

  it.each([
    ['a long bar wraps its texture around the side', { x: 0.05, y: 0.05, z: 0.3 }, [true, false, false]],
    ['a disc carries it on top and bottom', { x: 0.3, y: 0.3, z: 0.02 }, [false, true, true]],
  ])('%s', (_n, size, textured) => {
    const mesh = createRoundBoardMesh(createRoundBoardPlain({ size, textureId: 1 }));
    expect((mesh.material as MeshStandardMaterial[]).map((m) => m.map !== null)).toEqual(textured);
  });

  it('refuses a record of another type', () => {
    expect(() => createCylinderMesh(createLumberPlain())).toThrow("createCylinderMesh: expected type='cylinder', got 'lumber'");
    expect(() => createWaveBoardMesh(createTubePlain())).toThrow("createWaveBoardMesh: expected type='waveBoard', got 'tube'");
  });

  it('builds every stock type through the dispatcher', () => {
    const plains = [createLumberPlain(), createCylinderPlain(), createTubePlain(), createWaveBoardPlain(), createWireMeshPlain(),
      createSteelProfilePlain(), createExtrudePlain({ extrudeShape: 'pipe' })] as ObjectPlain[];
    for (const p of plains) {
      const m = createMeshForPlain(p);
      expect(m.userData.objectId).toBe(p.id);
      expect(m.position.toArray()).toEqual([p.position.x, p.position.y, p.position.z]);
    }
  });

  it('containers outline their box with a hidden edge and carry their real shape', () => {
    const wave = createWaveBoardMesh(createWaveBoardPlain());
    expect(children(wave, (c) => c.userData.isWaveProfileEdge)).toHaveLength(1);
    const aabb = children(wave, (c) => c.userData.isAabbEdge);
    expect(aabb).toHaveLength(1);
    expect(aabb[0].visible).toBe(false);
    expect(wave.userData.outlineGeometry).toBeDefined();
    expect(solidShapeOf(wave)?.getAttribute('position').count).toBeGreaterThan(0);
  });

  it('tube finishes follow the table', () => {
    expect(tubeMaterialParams('copper')).toEqual({ roughness: 0.45, metalness: 0.75 });
    expect(tubeMaterialParams('gold')).toEqual({ roughness: 0.5, metalness: 0.5 });
  });
});

describe('polygon parts', () => {
  const verts = [{ x: 0, y: 0, z: 0 }, { x: 100, y: 0, z: 0 }, { x: 100, y: 100, z: 0 }, { x: 0, y: 100, z: 0 }];

  it('fills uvs with zeros on faces without them once any face has some', () => {
    const g = buildPolygonGeometry({
      vertices: verts,
      faces: [{ indices: [0, 1, 2] }, { indices: [0, 2, 3], uvs: [{ u: 1, v: 1 }, { u: 0.5, v: 0.5 }, { u: 0.25, v: 0.75 }] }],
    });
    expect(Array.from(g.getAttribute('uv').array)).toEqual([0, 0, 0, 0, 0, 0, 1, 1, 0.5, 0.5, 0.25, 0.75]);
    const p = g.getAttribute('position');
    expect(p.getX(1)).toBeCloseTo(1, 9);
  });

  it.each([[-1, 0], [0.5, 0], [2, 0], ['1', 0], [undefined, 0], [1, 1]])('materialIndex %j picks bucket %i of 2', (index, bucket) => {
    expect(polygonBucketOf(index, 2)).toBe(bucket);
  });

  it('a bad material index from a file does not crash the builder', () => {
    const plain = createPolygonPlain('User/x.dmesh', verts, [
      { indices: [0, 1, 2], materialIndex: -1 }, { indices: [0, 2, 3], materialIndex: 0.5 }, { indices: [0, 1, 3], materialIndex: 1 },
    ], { materials: [{ name: 'a' }, { name: 'b' }] });
    const mesh = createPolygonMesh(plain);
    expect(mesh.geometry.groups).toEqual([{ start: 0, count: 6, materialIndex: 0 }, { start: 6, count: 3, materialIndex: 1 }]);
  });

  it('builds a mesh of 100,000 triangles (an imported part) with its material groups', () => {
    // a strip of quads: vertices shared between neighbours, as an imported mesh has them
    const columns = 50_000;
    const vertices = [];
    for (let i = 0; i <= columns; i++) vertices.push({ x: i, y: 0, z: 0 }, { x: i, y: 10, z: 0 });
    const faces = [];
    for (let i = 0; i < columns; i++) {
      const a = 2 * i;
      faces.push({ indices: [a, a + 2, a + 3], materialIndex: i % 2 }, { indices: [a, a + 3, a + 1], materialIndex: i % 2 });
    }
    const g = buildPolygonGeometry({ vertices, faces, materials: [{ name: 'a' }, { name: 'b' }] });
    expect(g.getAttribute('position').count).toBe(300_000);
    expect(g.groups).toEqual([{ start: 0, count: 150_000, materialIndex: 0 }, { start: 150_000, count: 150_000, materialIndex: 1 }]);
    // the last triangle of bucket 1 is the last face of an odd column, in metres
    const p = g.getAttribute('position');
    expect([p.getX(299_999), p.getY(299_999)]).toEqual([Math.fround(0.01 * (columns - 1)), Math.fround(0.1)]);
    expect(g.getAttribute('normal').count).toBe(300_000);
    expect(Math.abs(g.getAttribute('normal').getZ(0))).toBeCloseTo(1, 6);
  });

  it('welds by vertex as a corner-by-corner weld would: same normals and outline, repeated vertices included', () => {
    // a bent strip whose middle column is listed twice (indices 2, 3 and 6, 7 at one place)
    const vertices = [
      { x: 0, y: 0, z: 0 }, { x: 0, y: 10, z: 0 }, { x: 10, y: 0, z: 0 }, { x: 10, y: 10, z: 0 },
      { x: 20, y: 0, z: 5 }, { x: 20, y: 10, z: 5 }, { x: 10, y: 0, z: 0 }, { x: 10, y: 10, z: 0 },
    ];
    const faces = [[0, 2, 3], [0, 3, 1], [6, 4, 5], [6, 5, 7]].map((indices) => ({ indices }));
    const built = buildPolygonGeometry({ vertices, faces });
    const plain = new BufferGeometry();
    plain.setAttribute('position', new BufferAttribute((built.getAttribute('position').array as Float32Array).slice(), 3));
    const reference = toCreasedNormalsPrecise(plain, 35);
    expect(Array.from(built.getAttribute('normal').array)).toEqual(Array.from(reference.getAttribute('normal').array));
    expect(Array.from(edgeLineGeometry(built, 35).getAttribute('position').array)).toEqual(Array.from(edgeLineGeometry(plain, 35).getAttribute('position').array));
  });

  it('skips short faces and triangles with missing vertices, marks noOutline', () => {
    const plain = createPolygonPlain('Brick/x.dmesh', verts, [{ indices: [0, 1] }, { indices: [0, 1, 9] }, { indices: [0, 1, 2, 3] }], { noOutline: true });
    const mesh = createPolygonMesh(plain);
    expect(mesh.geometry.getAttribute('position').count).toBe(6);
    expect(mesh.userData.skipOutline).toBe(true);
    expect(children(mesh, (c) => c.userData.isEdgeLine)).toHaveLength(0);
  });
});

describe('merged parts', () => {
  it('without stored geometry give an empty mesh that is still placed', () => {
    const base = createLumberPlain({ position: { x: 1, y: 2, z: 3 } });
    const plain = { ...base, type: 'merged', operation: 'union', originalModels: [], baseMaterialIndex: 0, mergedGeometry: {} } as unknown as ObjectPlain;
    const mesh = createMergedMesh(plain);
    expect(mesh.geometry.getAttribute('position').count).toBe(0);
    expect(mesh.position.toArray()).toEqual([1, 2, 3]);
    expect(mesh.userData.objectId).toBe(base.id);
  });
});

describe('texture coordinates', () => {
  it('projects per triangle on its dominant axis, normalised to the box', () => {
    const m = createBoxPartMesh(createLumberPlain({ size: { x: 1, y: 2, z: 4 } }));
    boxProjectedUvs(m.geometry);
    const uv = m.geometry.getAttribute('uv');
    for (let i = 0; i < uv.count; i++) {
      expect(uv.getX(i)).toBeGreaterThanOrEqual(-1e-6);
      expect(uv.getX(i)).toBeLessThanOrEqual(1 + 1e-6);
    }
    expect(Array.from(dominantAxisUvs([0, 0, 0, 0, 1, 0, 0, 0, 2]))).toEqual([0, 0, 0, 1, 2, 0]);
  });

  it('cuts dash-dot pieces and carries the pattern across joined pairs', () => {
    const pts = [new Vector3(0, 0, 0), new Vector3(0.01, 0, 0), new Vector3(0.01, 0, 0), new Vector3(0.03, 0, 0)];
    const seg = dashDotSegments(pts).map((p) => +p.x.toFixed(6));
    expect(seg).toEqual([0, 0.01, 0.01, 0.012, 0.015, 0.0165, 0.0195, 0.03]);
  });
});

describe('printable parts', () => {
  const box = (g: ReturnType<typeof buildExtrudeGeometry>) => { g.computeBoundingBox(); return g.boundingBox!; };

  it('a circle of 0.1 x 0.05 is an elliptic disc', () => {
    const b = box(buildExtrudeGeometry('circle', { x: 0.1, y: 0.05, z: 0.01 }));
    expect(b.max.x).toBeCloseTo(0.05, 6);
    expect(b.max.y).toBeCloseTo(0.025, 6);
    expect(b.max.z).toBeCloseTo(0.005, 6);
  });

  it('holes: 50 mm in a 0.1 m panel, none when too large or invalid', () => {
    expect(unitHoleRadius(0.05, 0.1)).toBe(0.25);
    expect(unitHoleRadius(0.1, 0.1)).toBe(0);
    expect(unitHoleRadius(NaN, 0.1)).toBe(0);
    expect(unitHoleRadius(undefined, 0.1)).toBeCloseTo(0.1, 9);
    const withHole = buildExtrudeGeometry('roundHole', { x: 0.1, y: 0.1, z: 0.01 }, 0.05);
    const without = buildExtrudeGeometry('roundHole', { x: 0.1, y: 0.1, z: 0.01 }, 0.2);
    expect(withHole.getAttribute('position').count).toBeGreaterThan(without.getAttribute('position').count);
    const p = withHole.getAttribute('position');
    let innerMax = 0;
    for (let i = 0; i < p.count; i++) {
      const r = Math.hypot(p.getX(i), p.getY(i));
      if (r < 0.04) innerMax = Math.max(innerMax, r);
    }
    expect(innerMax).toBeCloseTo(0.025, 6);
  });

  it.each(['panel', 'square', 'rightTriangle', 'quadrantCylinder', 'hexagonalHole', 'pipe', 'cone', 'frustum', 'sphere'])('%s fits its box', (shape) => {
    const b = box(buildExtrudeGeometry(shape, { x: 0.04, y: 0.04, z: 0.02 }, 0.01, 0.01));
    expect(b.max.x).toBeLessThanOrEqual(0.02 + 1e-6);
    expect(b.min.x).toBeGreaterThanOrEqual(-0.02 - 1e-6);
  });

  it('an unknown shape throws', () => {
    expect(() => buildExtrudeGeometry('star', { x: 1, y: 1, z: 1 })).toThrow('buildExtrudeGeometry: unsupported shape star');
  });

  it('text fills its box and reports the glyph run aspect', () => {
    const r = buildExtrudeTextGeometry('AB', { x: 0.2, y: 0.05, z: 0.01 }, TEST_FONT);
    const b = box(r.geometry);
    expect(b.max.x - b.min.x).toBeCloseTo(0.2, 6);
    expect(b.max.y - b.min.y).toBeCloseTo(0.05, 6);
    expect(b.max.z - b.min.z).toBeCloseTo(0.01, 6);
    expect(r.aspectRatio).toBeCloseTo(1.1 / 0.7, 6);
    expect(r.isFallback).toBe(false);
  });

  it('without a font text is a box marked as fallback', () => {
    const mesh = createExtrudeMesh(createExtrudePlain({ extrudeShape: 'text', text: '' }));
    expect(mesh.userData.isExtrudeTextFallback).toBe(true);
    expect(mesh.userData.textAspectRatio).toBe(1);
    setMeshFactoryHooks({ getFontJP: () => TEST_FONT });
    const withFont = createExtrudeMesh(createExtrudePlain({ extrudeShape: 'text', text: 'AB' }));
    expect(withFont.userData.isExtrudeTextFallback).toBe(false);
    expect((withFont as Mesh).material).toBeInstanceOf(MeshStandardMaterial);
    expect(((withFont as Mesh).material as MeshStandardMaterial).roughness).toBe(0.55);
    expect(children(withFont, (c) => c instanceof LineSegments)).toHaveLength(1);
  });
});
