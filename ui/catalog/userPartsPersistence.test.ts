import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { readFile, resetMemoryStore, writeTextFile, mkdir } from '../platform/fs';
import { MEMORY_APP_DATA_DIR } from '../platform/path';
import { getPartsCatalogWithUserParts } from './partLibrary';
import { normalizeUserCategory, userCategoryLabel } from './userCategory';
import { checkedThumbnail, readUserPart } from './userPartRecord';
import { deleteUserPart, loadUserParts, saveUserPart, userPartFileName } from './userPartsPersistence';
import { userPartsStore, type UserPart } from './userPartsStore';

const DIR = `${MEMORY_APP_DATA_DIR}/parts`;
const PNG = 'data:image/png;base64,iVBORw0KGgo=';

function part(id: string, extra: Partial<UserPart> = {}): UserPart {
  return {
    id,
    label: 'Shelf bracket',
    category: '',
    sourceFormat: 'stl',
    sourceFileName: 'bracket.stl',
    createdAt: '2026-12-18T01:00:00.000Z',
    mesh: {
      vertices: [{ x: -1, y: 0, z: 0 }, { x: 1, y: 0, z: 0 }, { x: 0, y: 2, z: 0 }],
      faces: [{ indices: [0, 1, 2], uvs: [{ u: 0, v: 0 }, { u: 1, v: 0 }, { u: 0.5, v: 1 }], materialIndex: 0 }],
      color: { r: 0.2, g: 0.4, b: 0.6 },
      materials: [{ name: 'steel', baseColor: { r: 0.2, g: 0.4, b: 0.6 }, metallic: 1, alphaMode: 'MASK', alphaCutoff: 0.5 }],
    },
    thumbnailDataUrl: PNG,
    ...extra,
  };
}

async function writeRaw(name: string, value: unknown): Promise<void> {
  await mkdir(DIR, { recursive: true });
  await writeTextFile(`${DIR}/${name}`, typeof value === 'string' ? value : JSON.stringify(value));
}

beforeEach(() => resetMemoryStore());
afterEach(() => {
  vi.restoreAllMocks();
  setUiLanguage('ja');
  userPartsStore.getState().restoreParts([]);
});

describe('user part files', () => {
  it('saves compact JSON under a safe name and loads the same part back', async () => {
    const saved = part('up_ab/c:d', { remarks: 'zinc', noOutline: true });
    const path = await saveUserPart(saved);
    expect(path).toBe(`${DIR}/up_ab_c_d.json`);
    const text = new TextDecoder().decode(await readFile(path));
    expect(text).not.toContain('\n');
    expect(JSON.parse(text)).toMatchObject({ schema: 'tarvo4-user-part', version: '4.0', part: { id: 'up_ab/c:d' } });
    expect(await loadUserParts()).toEqual([saved]);
    await deleteUserPart('up_ab/c:d');
    expect(await loadUserParts()).toEqual([]);
    await deleteUserPart('up_ab/c:d');
  });

  it.each([['a.b-c_D9', 'a.b-c_D9.json'], ['../x', '.._x.json'], ['日本', '__.json']])('file name of %s is %s', (id, name) => {
    expect(userPartFileName(id)).toBe(name);
  });

  it('skips unusable files with their warnings and reads the rest', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await writeRaw('other.json', { schema: 'something-else', version: '4.0', part: part('a') });
    await writeRaw('nopart.json', { schema: 'tarvo4-user-part', version: '4.0' });
    await writeRaw('broken.json', '{"schema":');
    await writeRaw('badmesh.json', { schema: 'tarvo4-user-part', version: '4.0', part: part('m', { mesh: { vertices: [{ x: 'a' }], faces: [] } as never }) });
    await writeRaw('old.json', { schema: 'tarvo4-user-part', version: '3.0', part: part('old') });
    await writeRaw('twice.json', { schema: 'tarvo4-user-part', version: '4.0', part: part('old') });
    await writeRaw('notes.txt', 'not a part');
    const loaded = await loadUserParts();
    expect(loaded.map((p) => p.id)).toEqual(['old']);
    const lines = warn.mock.calls.map((c) => String(c[0]));
    expect(lines).toEqual(expect.arrayContaining([
      '[userPartsPersistence] schema 不一致でスキップ: other.json',
      '[userPartsPersistence] part フィールド欠落: nopart.json',
      '[userPartsPersistence] 読み込み失敗でスキップ: broken.json',
      '[userPartsPersistence] バージョン差 (3.0 ≠ 4.0) を検出: old.json',
    ]));
    expect(lines.some((l) => l.startsWith('[userPartsPersistence] 読み込み失敗でスキップ: badmesh.json'))).toBe(true);
    expect(lines.some((l) => l.startsWith('[userPartsPersistence] 読み込み失敗でスキップ: twice.json'))).toBe(true);
  });
});

describe('thumbnails from files', () => {
  it.each([
    ['a PNG data address', PNG, PNG],
    ['another image type', 'data:image/svg+xml;base64,PHN2Zz4=', ''],
    ['a web address', 'https://example.invalid/t.png', ''],
    ['script text', 'javascript:alert(1)', ''],
    ['a PNG with broken base64', 'data:image/png;base64,<img onerror=x>', ''],
    ['a PNG over 2 MB', `data:image/png;base64,${'A'.repeat(2 * 1024 * 1024)}`, ''],
    ['not text', 42, ''],
  ])('%s', (_name, value, kept) => {
    expect(checkedThumbnail(value)).toBe(kept);
  });

  it('a part whose thumbnail is refused still loads, without one', () => {
    const read = readUserPart(part('t', { thumbnailDataUrl: 'https://example.invalid/t.png' }));
    expect('part' in read && read.part.thumbnailDataUrl).toBe('');
  });
});

describe('the default folder', () => {
  it.each([['User added', ''], ['User Added', ''], ['ユーザー追加', ''], ['  User Added ', ''], ['', ''], [undefined, ''], [' Hinges ', 'Hinges']])(
    'stored %j is read as %j',
    (stored, folder) => {
      expect(normalizeUserCategory(stored)).toBe(folder);
    },
  );

  it('parts made in either language list as one folder shown in the current language', async () => {
    await writeRaw('a.json', { schema: 'tarvo4-user-part', version: '4.0', part: part('a', { category: 'User added', createdAt: '1' }) });
    await writeRaw('b.json', { schema: 'tarvo4-user-part', version: '4.0', part: part('b', { category: 'ユーザー追加', createdAt: '2' }) });
    await writeRaw('c.json', { schema: 'tarvo4-user-part', version: '4.0', part: part('c', { category: 'Hinges', createdAt: '3' }) });
    userPartsStore.getState().restoreParts(await loadUserParts());
    setUiLanguage('en');
    const user = getPartsCatalogWithUserParts().categories.filter((c) => c.id.startsWith('user:'));
    expect(user.map((c) => [c.id, c.label, c.entries.length])).toEqual([['user:', 'User Added', 2], ['user:Hinges', 'Hinges', 1]]);
    setUiLanguage('ja');
    expect(userCategoryLabel('')).toBe('ユーザー追加');
  });
});
