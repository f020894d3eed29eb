import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { mkdir, readDir, readTextFile, writeFile, writeTextFile, resetMemoryStore } from '../platform/fs';
import { MEMORY_APP_DATA_DIR } from '../platform/path';
import { deleteUserSetFile, loadUserSets, saveUserSet, standardSetFileName } from './standardPersistence';
import type { Standard, StandardSet } from './standardTypes';

const DIR = `${MEMORY_APP_DATA_DIR}/standards`;
const lumber = (id: string): Standard => ({ id, name: 'SPF', category: 'lumber', targetType: 'lumber', size: { x: 0.089, y: 0.038, z: 1.82 }, unitPrice: 600 });
const set = (id: string, standards: Standard[] = [lumber('a')]): StandardSet => ({
  id, name: `Set ${id}`, version: '4.0', editable: true, region: 'ja-JP', currency: 'JPY', standards,
});

async function plant(name: string, content: unknown): Promise<void> {
  await mkdir(DIR, { recursive: true });
  await writeTextFile(`${DIR}/${name}`, typeof content === 'string' ? content : JSON.stringify(content));
}

let warn: MockInstance<typeof console.warn>;
beforeEach(() => {
  resetMemoryStore();
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => warn.mockRestore());

const warnings = () => warn.mock.calls.map((c) => String(c[0]));

describe('standardPersistence', () => {
  it('round-trips sets through the standards folder', async () => {
    const path = await saveUserSet(set('user.abc'));
    expect(path).toBe(`${DIR}/user.abc.tarvo_std.json`);
    expect(await readTextFile(path)).toContain('\n  "version": "4.0"');
    await saveUserSet({ ...set('user.abc'), name: 'Renamed' });
    await saveUserSet(set('user.def', []));
    const loaded = await loadUserSets();
    expect(loaded.map((s) => [s.id, s.name, s.standards.length])).toEqual([['user.abc', 'Renamed', 1], ['user.def', 'Set user.def', 0]]);
    expect(loaded[0]).toEqual({ ...set('user.abc'), name: 'Renamed' });
    await deleteUserSetFile('user.abc');
    await deleteUserSetFile('user.missing');
    expect((await loadUserSets()).map((s) => s.id)).toEqual(['user.def']);
  });

  it('names the file after the id with unsafe characters replaced', async () => {
    expect(standardSetFileName('user/a b')).toBe('user_a_b.tarvo_std.json');
    expect(standardSetFileName('../../x')).toBe('.._.._x.tarvo_std.json');
    await saveUserSet(set('user/a b'));
    expect((await readDir(DIR)).map((e) => e.name)).toEqual(['user_a_b.tarvo_std.json']);
  });

  it('loads from an empty app-data folder, making the folder', async () => {
    expect(await loadUserSets()).toEqual([]);
    expect(await readDir(DIR)).toEqual([]);
  });

  it('skips files it cannot use, with a log line each', async () => {
    await plant('other.tarvo_std.json', { schema: 'tarvo-paint-shelf', version: '4.0', set: set('x') });
    await plant('noset.tarvo_std.json', { schema: 'tarvo4-standard-set', version: '4.0' });
    await plant('broken.tarvo_std.json', '{"schema":');
    await plant('noregion.tarvo_std.json', { schema: 'tarvo4-standard-set', version: '4.0', set: { ...set('y'), region: 'fr-FR' } });
    await plant('preset.tarvo_std.json', { schema: 'tarvo4-standard-set', version: '4.0', set: set('preset.basic') });
    await plant('first.tarvo_std.json', { schema: 'tarvo4-standard-set', version: '3.9', set: set('user.same') });
    await plant('second.tarvo_std.json', { schema: 'tarvo4-standard-set', version: '4.0', set: set('user.same') });
    await plant('notes.txt', 'not a set');
    await writeFile(`${DIR}/huge.tarvo_std.json`, new Uint8Array(20 * 1024 * 1024 + 1));
    const loaded = await loadUserSets();
    expect(loaded.map((s) => s.id)).toEqual(['user.same']);
    const lines = warnings();
    for (const expected of [
      '[standardPersistence] schema 不一致でスキップ: other.tarvo_std.json',
      '[standardPersistence] set フィールドが欠落: noset.tarvo_std.json',
      '[standardPersistence] 読み込み失敗でスキップ: broken.tarvo_std.json',
      '[standardPersistence] set の内容が不正でスキップ: noregion.tarvo_std.json',
      '[standardPersistence] バージョン差 (3.9 ≠ 4.0) が検出されましたが読み込みを続行: first.tarvo_std.json',
      '[standardPersistence] ファイルが大きすぎるためスキップ: huge.tarvo_std.json',
    ]) {
      expect(lines).toContain(expected);
    }
    expect(lines.filter((l) => l.includes('組み込みまたは読み込み済みの id'))).toHaveLength(2);
  });

  it('checks stored standards and drops printable parts, keeping the set editable', async () => {
    const stored = {
      ...set('user.x'),
      editable: false,
      standards: [lumber('a'), lumber('a'), { ...lumber('b'), size: { x: 0, y: 1, z: 1 } }, { ...lumber('c'), textureId: 42 },
        { id: 'p', name: 'P', category: 'printerParts', targetType: 'extrude', size: { x: 0.02, y: 0.02, z: 0.02 } }],
    };
    await plant('x.tarvo_std.json', { schema: 'tarvo4-standard-set', version: '4.0', set: stored });
    const [loaded] = await loadUserSets();
    expect(loaded.editable).toBe(true);
    expect(loaded.standards).toEqual([lumber('a'), lumber('c')]);
    expect(warnings()).toContain('[standardPersistence] 不正な規格 3 件を除外: x.tarvo_std.json');
  });
});
