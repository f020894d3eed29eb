import { describe, expect, it } from 'vitest';
import { MeshStandardMaterial, NoColorSpace, SRGBColorSpace, type Texture } from 'three';
import {
  createLegacyTexture,
  createPaintedMaterial,
  createPbrTextureSet,
  disposeMaterials,
  isEdgeToolActive,
  isSharedTexture,
  paintMaterialParams,
  proceduralNormalMap,
  setEdgeToolActive,
  setMaxAnisotropy,
  textureImageUrl,
  TEXTURE_NAMES,
} from './materials';
import { applySaturationReduction } from './saturation';
import { proceduralNormalData } from './proceduralNormal';
import { setTextureImageSource } from './textures';

// Images arrive only when a test releases them.
const pending = new Map<string, (image: unknown) => void>();
setTextureImageSource((url, onLoad) => pending.set(url, onLoad));

const wood = { r: 0.8, g: 0.6, b: 0.4 };

describe('paintMaterialParams', () => {
  const texture = { isTexture: true } as unknown as Texture;

  it.each([
    ['textured, unpainted: own colour and map', null, texture, true, 1, { color: wood, map: texture, roughness: 0.7 }],
    ['untextured, unpainted: 70 % colour', null, null, false, 1, { color: { r: 0.56, g: 0.42, b: 0.28 }, map: null }],
    ['keepTexture without a texture counts as untextured', null, null, true, 1, { color: { r: 0.56, g: 0.42, b: 0.28 }, map: null }],
    ['flat paint replaces the texture', { color: { r: 1, g: 0, b: 0 }, finish: 'flat' }, texture, true, 1, { map: null, roughness: 0.85 }],
    ['wood finish keeps the texture', { color: { r: 1, g: 0, b: 0 }, finish: 'wood' }, texture, true, 1, { map: texture }],
    ['rough finish is metallic', { color: { r: 1, g: 1, b: 1 }, finish: 'rough' }, null, false, 1, { roughness: 0.7, metalness: 0.6 }],
    ['unknown finish reads as flat', { color: { r: 1, g: 1, b: 1 }, finish: 'glossy' }, texture, true, 1, { roughness: 0.85, map: null }],
  ] as const)('%s', (_name, paint, tex, textured, opacity, expected) => {
    const p = paintMaterialParams(paint, tex, wood, textured, opacity);
    if ('color' in expected) {
      expect(p.color.r).toBeCloseTo(expected.color.r);
      expect(p.color.g).toBeCloseTo(expected.color.g);
      expect(p.color.b).toBeCloseTo(expected.color.b);
    }
    if ('map' in expected) expect(p.map).toBe(expected.map);
    if ('roughness' in expected) expect(p.roughness).toBe(expected.roughness);
    if ('metalness' in expected) expect(p.metalness).toBe(expected.metalness);
  });

  it('multiplies a transparent paint with the part opacity and clamps bad opacities', () => {
    const paint = { color: { r: 1, g: 1, b: 1 }, finish: 'transparent' };
    const p = paintMaterialParams(paint, null, wood, false, 0.5);
    expect(p.opacity).toBeCloseTo(0.3);
    expect(p.transparent).toBe(true);
    expect(paintMaterialParams(null, null, wood, false, Number.NaN).opacity).toBe(1);
    expect(paintMaterialParams(null, null, wood, false, 7).transparent).toBe(false);
    expect(paintMaterialParams(null, null, wood, false, -1).opacity).toBe(0);
  });
});

describe('createPaintedMaterial', () => {
  it('turns depth writing off for transparent faces and keeps lines visible by polygon offset', () => {
    const m = createPaintedMaterial({ color: { r: 1, g: 1, b: 1 }, finish: 'transparent' }, null, wood, false, 0.5);
    expect(m).toBeInstanceOf(MeshStandardMaterial);
    expect(m.opacity).toBeCloseTo(0.3);
    expect(m.depthWrite).toBe(false);
    expect(m.polygonOffset).toBe(true);
    expect([m.polygonOffsetFactor, m.polygonOffsetUnits]).toEqual([1, 1]);
    expect(m.customProgramCacheKey()).toBe('sat=0.5000');
  });

  it('sets the set maps for unpainted and wood faces only; rough gets the procedural map', () => {
    const set = createPbrTextureSet(1, 0.5, 1)!;
    const maps = { normalMap: set.normalMap, roughnessMap: set.roughnessMap };
    const plain = createPaintedMaterial(null, set.map, wood, true, 1, maps);
    expect(plain.map).toBe(set.map);
    expect(plain.normalMap).toBe(set.normalMap);
    expect(plain.roughnessMap).toBe(set.roughnessMap);
    const untextured = createPaintedMaterial(null, null, wood, false, 1, maps);
    expect(untextured.normalMap).toBe(set.normalMap);
    const flat = createPaintedMaterial({ color: wood, finish: 'flat' }, set.map, wood, true, 1, maps);
    expect(flat.normalMap).toBeNull();
    const rough = createPaintedMaterial({ color: wood, finish: 'rough' }, set.map, wood, true, 1, maps);
    expect(rough.normalMap).toBe(proceduralNormalMap());
    expect(rough.normalScale.x).toBeCloseTo(0.4);
  });
});

describe('texture caches', () => {
  it('names eight texture ids', () => {
    expect(TEXTURE_NAMES).toEqual(['none', 'wood', 'glulam', 'veneer', 'osb', 'iron', 'plywood', 'rough']);
  });

  it('tiles wood 2 x 1 m rotated a quarter turn and iron every 0.3 m unrotated', () => {
    const spf = createPbrTextureSet(1)!;
    expect(spf.physicalSize).toEqual({ long: 2, short: 1 });
    expect(spf.map.rotation).toBeCloseTo(Math.PI / 2);
    expect(spf.map.center.toArray()).toEqual([0.5, 0.5]);
    expect(spf.map.colorSpace).toBe(SRGBColorSpace);
    expect(spf.normalMap.colorSpace).toBe(NoColorSpace);
    const iron = createPbrTextureSet(5, 2, 3)!;
    expect(iron.physicalSize).toEqual({ long: 0.3, short: 0.3 });
    expect(iron.map.rotation).toBe(0);
    expect(iron.roughnessMap.repeat.toArray()).toEqual([2, 3]);
  });

  it.each([0, 8, -1, 1.5, Number.NaN])('has no texture for id %s', (id) => {
    expect(createPbrTextureSet(id)).toBeNull();
    expect(createLegacyTexture(id)).toBeNull();
  });

  it('repeats a legacy bitmap four times per unit', () => {
    const t = createLegacyTexture(2, 1, 0.5)!;
    expect(t.repeat.toArray()).toEqual([4, 2]);
  });

  it('gives swatch urls', () => {
    expect(textureImageUrl(0)).toBeNull();
    expect(textureImageUrl(6)).toBe('/textures/wood/plywood/color.jpg');
    expect(textureImageUrl(3)).toBe('/textures/wood/veneer/color.jpg');
  });

  it('loads each image once and marks clones made before it arrived', () => {
    const a = createLegacyTexture(7)!;
    const b = createLegacyTexture(7)!;
    expect(a).not.toBe(b);
    expect(a.source).toBe(b.source);
    expect(a.version).toBe(0);
    const image = { width: 4, height: 4 };
    pending.get('/textures/texRough.bmp')!(image);
    expect(a.image).toBe(image);
    expect(a.version).toBeGreaterThan(0);
    expect(b.version).toBeGreaterThan(0);
    const late = createLegacyTexture(7)!;
    expect(late.image).toBe(image);
    expect(late.version).toBeGreaterThan(0);
  });

  it('applies the anisotropy to cached and new textures, never below 1', () => {
    setMaxAnisotropy(16);
    expect(createLegacyTexture(4)!.anisotropy).toBe(16);
    setMaxAnisotropy(0);
    expect(createLegacyTexture(4)!.anisotropy).toBe(1);
  });
});

describe('saturation reduction', () => {
  it('leaves the program untouched at factor 1', () => {
    const m = new MeshStandardMaterial();
    const before = m.onBeforeCompile;
    applySaturationReduction(m, 1);
    expect(m.onBeforeCompile).toBe(before);
    expect(m.customProgramCacheKey()).toBe(new MeshStandardMaterial().customProgramCacheKey());
  });

  it('inserts the luminance mix before dithering', () => {
    const m = new MeshStandardMaterial();
    applySaturationReduction(m, 0.5);
    const shader = { fragmentShader: 'void main(){\n#include <dithering_fragment>\n}', vertexShader: '', uniforms: {} };
    m.onBeforeCompile(shader as never, null as never);
    const at = shader.fragmentShader.indexOf('0.2126');
    expect(at).toBeGreaterThan(0);
    expect(at).toBeLessThan(shader.fragmentShader.indexOf('#include <dithering_fragment>'));
    expect(shader.fragmentShader).toContain('0.5000');
  });
});

describe('procedural normal map', () => {
  it('is the same on every run, with unit normals within the slope limit', () => {
    const a = proceduralNormalData();
    expect(Buffer.from(a).equals(Buffer.from(proceduralNormalData()))).toBe(true);
    expect(a.length).toBe(256 * 256 * 4);
    for (let i = 0; i < 64; i++) {
      const x = a[i * 4] / 255 * 2 - 1;
      const y = a[i * 4 + 1] / 255 * 2 - 1;
      const z = a[i * 4 + 2] / 255 * 2 - 1;
      expect(Math.abs(x)).toBeLessThanOrEqual(0.61);
      expect(Math.hypot(x, y, z)).toBeCloseTo(1, 1);
      expect(a[i * 4 + 3]).toBe(255);
    }
    const map = proceduralNormalMap();
    expect(map.repeat.toArray()).toEqual([16, 16]);
    expect(isSharedTexture(map)).toBe(true);
  });
});

describe('disposeMaterials', () => {
  it('frees every material of an array and its cloned textures, never the shared ones', () => {
    const set = createPbrTextureSet(6)!;
    const maps = { normalMap: set.normalMap, roughnessMap: set.roughnessMap };
    const faces = Array.from({ length: 6 }, (_, i) =>
      i === 2 ? createPaintedMaterial({ color: wood, finish: 'rough' }, set.map, wood, true) : createPaintedMaterial(null, set.map, wood, true, 1, maps),
    );
    const disposed: string[] = [];
    faces.forEach((m, i) => m.addEventListener('dispose', () => disposed.push(`m${i}`)));
    for (const [name, t] of Object.entries(set)) {
      if (name !== 'physicalSize') (t as Texture).addEventListener('dispose', () => disposed.push(name));
    }
    let sharedDisposed = false;
    proceduralNormalMap().addEventListener('dispose', () => (sharedDisposed = true));
    disposeMaterials(faces, isSharedTexture);
    expect(disposed.sort()).toEqual(['m0', 'm1', 'm2', 'm3', 'm4', 'm5', 'map', 'normalMap', 'roughnessMap']);
    expect(sharedDisposed).toBe(false);
  });
});

describe('edge tool flag', () => {
  it('starts off and follows the setter', () => {
    expect(isEdgeToolActive()).toBe(false);
    setEdgeToolActive(true);
    expect(isEdgeToolActive()).toBe(true);
    setEdgeToolActive(false);
    expect(isEdgeToolActive()).toBe(false);
  });
});
