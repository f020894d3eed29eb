import { describe, expect, it } from 'vitest';
import { RepeatWrapping, SRGBColorSpace, Vector3 } from 'three';
import { createPatternLine } from './patternLine';
import { loadWireMeshTexture, wireMeshTexturePath } from './wireMeshTextures';

describe('wire-mesh textures', () => {
  it('gives a new repeating sRGB texture per call over the pattern image', () => {
    const a = loadWireMeshTexture('square'), b = loadWireMeshTexture('square');
    expect(a).not.toBe(b);
    expect([a.wrapS, a.wrapT]).toEqual([RepeatWrapping, RepeatWrapping]);
    expect(a.anisotropy).toBe(16);
    expect(a.colorSpace).toBe(SRGBColorSpace);
    expect(loadWireMeshTexture('hex', { capabilities: { getMaxAnisotropy: () => 4 } }).anisotropy).toBe(4);
  });

  it.each([['hex', '/textures/wire_mesh_hex.png'], ['diamond', '/textures/wire_mesh_diamond.png'], ['odd', '/textures/wire_mesh_hex.png']])(
    '%s uses %s', (sub, path) => expect(wireMeshTexturePath(sub)).toBe(path));
});

describe('pattern lines', () => {
  it.each([[0, false], [1, true], [2, false]])('pattern %i (dashed %s)', (pattern, dashed) => {
    const line = createPatternLine([new Vector3(0, 0, 0), new Vector3(0.1, 0, 0)], '#ff0000', 2, pattern);
    expect(line.material.dashed).toBe(dashed);
    expect(line.material.linewidth).toBe(2);
    const count = (line.geometry.getAttribute('instanceStart') as { count: number }).count;
    // 0.1 m holds five whole dash-dot cycles of 19.5 mm and the start of a sixth dash
    expect(count).toBe(pattern === 2 ? 11 : 1);
  });
});
