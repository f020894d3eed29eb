import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { en } from './en';
import { ja } from './ja';

type Leaf = string | string[];

function flatten(node: unknown, prefix = '', out = new Map<string, Leaf>()): Map<string, Leaf> {
  if (typeof node === 'string' || Array.isArray(node)) {
    out.set(prefix, node as Leaf);
    return out;
  }
  if (node && typeof node === 'object') {
    for (const [k, v] of Object.entries(node)) flatten(v, prefix ? `${prefix}.${k}` : k, out);
    return out;
  }
  out.set(prefix, node as never);
  return out;
}

const expectedKeys = readFileSync(new URL('./keys.txt', import.meta.url), 'utf8')
  .split('\n')
  .map((line) => line.trim())
  .filter(Boolean);
const jaLeaves = flatten(ja);
const enLeaves = flatten(en);
const LIST_KEYS = ['spring', 'summer', 'autumn', 'winter'].map((s) => `welcome.subtitles.season.${s}`);
const PLURAL_KEYS = [
  'panel.layer.deleteFolderCountFolders',
  'panel.layer.deleteFolderCountObjects',
  'panel.property.selectionCountValue',
];

function placeholders(leaf: Leaf): string[] {
  const text = Array.isArray(leaf) ? leaf.join(' ') : leaf;
  return [...new Set([...text.matchAll(/\{\{\s*(\w+)\s*\}\}/g)].map((m) => m[1]))].sort();
}

describe('translation tables', () => {
  it('hold exactly the listed keys, the same in both languages', () => {
    expect(new Set(expectedKeys).size).toBe(2365);
    expect([...jaLeaves.keys()].sort()).toEqual([...expectedKeys].sort());
    expect([...enLeaves.keys()].sort()).toEqual([...jaLeaves.keys()].sort());
  });

  it('keep the groups in their fixed order', () => {
    const groups = [...new Set(expectedKeys.map((k) => k.split('.')[0]))];
    expect(groups).toHaveLength(32);
    expect(Object.keys(ja)).toEqual(groups);
    expect(Object.keys(en)).toEqual(groups);
  });

  it('have a non-empty text for every key, and lists only where lists are meant', () => {
    for (const [name, leaves] of [['ja', jaLeaves], ['en', enLeaves]] as const) {
      for (const [key, leaf] of leaves) {
        const where = `${name}:${key}`;
        if (LIST_KEYS.includes(key)) {
          expect(Array.isArray(leaf), where).toBe(true);
          expect(leaf, where).toHaveLength(3);
          for (const item of leaf as string[]) expect(item.trim(), where).not.toBe('');
        } else {
          expect(typeof leaf, where).toBe('string');
          expect((leaf as string).trim(), where).not.toBe('');
          expect(leaf, where).not.toBe(key);
        }
      }
    }
  });

  it('use the same placeholders in both languages', () => {
    const mismatched = expectedKeys.filter(
      (key) => placeholders(jaLeaves.get(key)!).join() !== placeholders(enLeaves.get(key)!).join(),
    );
    expect(mismatched).toEqual([]);
  });

  it('give each plural key its one and other forms with the count', () => {
    for (const base of PLURAL_KEYS) {
      for (const suffix of ['', '_one', '_other']) {
        for (const leaves of [jaLeaves, enLeaves]) {
          expect(placeholders(leaves.get(base + suffix)!)).toContain('count');
        }
      }
    }
  });
});
