import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { ManifoldToplevel } from 'manifold-3d';
import { BufferAttribute, BufferGeometry } from 'three';
import { i18n } from '../foundation/i18n';
import { subPartModelName, type DmeshData } from './dmesh';
import { builtinDmeshNames, builtinDmeshText, createDmeshResolver } from './dmeshResolver';
import { loadManifold } from './manifoldLoader';
import { BUILTIN_SUB_PARTS, builtinCatalogModelNames, findBuiltinPartsCatalogEntry, getPartsCatalog } from './partsCatalog';
import { geometryToManifold } from './solidOps';

let wasm: ManifoldToplevel;
beforeAll(async () => {
  wasm = await loadManifold();
});

function geometryOf(d: DmeshData): BufferGeometry {
  const pos: number[] = [];
  for (const f of d.faces) {
    for (let k = 1; k + 1 < f.indices.length; k++) {
      for (const i of [f.indices[0], f.indices[k], f.indices[k + 1]]) {
        const v = d.vertices[i];
        pos.push(v.x * 0.01, v.y * 0.01, v.z * 0.01);
      }
    }
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(new Float32Array(pos), 3));
  return g;
}

const resolve = createDmeshResolver();
const names = builtinDmeshNames();

describe('built-in mesh library', () => {
  it('holds the 64 catalogue entries and 13 sub-parts, nothing else', () => {
    const expected = [...builtinCatalogModelNames(), ...BUILTIN_SUB_PARTS].sort();
    expect(expected).toHaveLength(77);
    expect([...names].sort()).toEqual(expected);
    expect(names).toContain('Concrete/Lightweight Block 10cm  (Common).dmesh');
    expect(builtinDmeshText('Brick/Brick (Common).dmesh')).toMatch(/^Version \{/);
  });

  it.each(names)('%s is a closed, centred, sized solid', (name) => {
    const d = resolve(name);
    expect(d, name).not.toBeNull();
    const g = geometryOf(d!);
    const solid = geometryToManifold(g, wasm);
    try {
      expect(solid.volume()).toBeGreaterThan(0);
    } finally {
      solid.delete();
    }
    g.computeBoundingBox();
    const b = g.boundingBox!;
    for (const k of ['x', 'y', 'z'] as const) {
      expect(Math.abs(b.min[k] + b.max[k]) / 2).toBeLessThan(1e-5);
      expect(b.max[k] - b.min[k]).toBeCloseTo(d!.size![k], 4);
    }
    expect(d!.weight).toBeGreaterThan(0);
    expect(d!.aabbVertices).toHaveLength(8);
  });

  it('every sub-part named by a part exists and lands next to its part', () => {
    let checked = 0;
    for (const name of builtinCatalogModelNames()) {
      const main = resolve(name)!;
      for (const sub of main.subPartsNames ?? []) {
        const subName = subPartModelName(name, sub);
        const part = resolve(subName);
        expect(part, subName).not.toBeNull();
        const off = { x: part!.offset!.x - main.offset!.x, y: part!.offset!.y - main.offset!.y, z: part!.offset!.z - main.offset!.z };
        // the placed sub-part's box touches or comes within 5 cm of the part's box
        for (const k of ['x', 'y', 'z'] as const) {
          const lo = off[k] - part!.size![k] / 2, hi = off[k] + part!.size![k] / 2;
          const gap = Math.max(lo - main.size![k] / 2, -main.size![k] / 2 - hi, 0);
          expect(gap, `${subName} ${k}`).toBeLessThanOrEqual(0.05);
        }
        checked++;
      }
    }
    expect(checked).toBe(13);
  });
});

describe('catalogue', () => {
  afterEach(async () => {
    await i18n.changeLanguage('ja');
  });

  it('has nine categories and 64 entries with Japanese labels', async () => {
    await i18n.changeLanguage('ja');
    const c = getPartsCatalog();
    expect(c.categories).toHaveLength(9);
    expect(c.categories.flatMap((x) => x.entries)).toHaveLength(64);
    expect(c.categories[0].label).toBe('レンガ');
    expect(findBuiltinPartsCatalogEntry('Hinge/Hinge 25mm.dmesh')?.label).toBe('蝶番25mm');
  });

  it('derives English labels from ids and file names', async () => {
    await i18n.changeLanguage('en');
    const c = getPartsCatalog();
    expect(c.categories[6].label).toBe('VARPOLE IRON');
    const block = c.categories[2].entries.find((e) => e.modelName.includes('10cm  (Common)'))!;
    expect(block.label).toBe('Lightweight Block 10cm (Common)');
  });
});
