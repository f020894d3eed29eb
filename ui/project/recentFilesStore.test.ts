// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { loadRecentFiles, RECENT_FILES_KEY, recentFilesStore } from './recentFilesStore';

const PNG = 'data:image/png;base64,AAAA';
const stored = () => JSON.parse(localStorage.getItem(RECENT_FILES_KEY) ?? 'null') as unknown;
const paths = () => recentFilesStore.getState().list.map((entry) => entry.path);

beforeEach(() => {
  localStorage.clear();
  recentFilesStore.getState().clearRecentFiles();
});

describe('loading the recent files', () => {
  it.each<[string, string | null, unknown[]]>([
    ['nothing stored', null, []],
    ['text that is no JSON', '{oops', []],
    ['an object instead of a list', '{"path":"/a"}', []],
    [
      'only well-formed entries, a thumbnail only when it is an image URL',
      JSON.stringify([
        { path: '/a.tarvo4', name: 'a.tarvo4', openedAt: 1, thumbnail: PNG },
        { path: '/b.tarvo4', name: 'b.tarvo4', openedAt: 2, thumbnail: 'javascript:alert(1)' },
        { path: 3, name: 'c', openedAt: 3 },
        { path: '/d', openedAt: 4 },
        { path: '/e', name: 'e', openedAt: '5' },
        null,
      ]),
      [
        { path: '/a.tarvo4', name: 'a.tarvo4', openedAt: 1, thumbnail: PNG },
        { path: '/b.tarvo4', name: 'b.tarvo4', openedAt: 2 },
      ],
    ],
  ])('%s', (_case, text, expected) => {
    if (text !== null) localStorage.setItem(RECENT_FILES_KEY, text);
    expect(loadRecentFiles()).toEqual(expected);
  });

  it('keeps the first 12', () => {
    const list = Array.from({ length: 15 }, (_, i) => ({ path: `/p${i}`, name: `p${i}`, openedAt: i }));
    localStorage.setItem(RECENT_FILES_KEY, JSON.stringify(list));
    expect(loadRecentFiles().map((e) => e.path)).toEqual(list.slice(0, 12).map((e) => e.path));
  });

  it('gives an empty list when the storage cannot be read', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(loadRecentFiles()).toEqual([]);
    vi.restoreAllMocks();
  });
});

describe('changing the recent files', () => {
  it('puts a new file first, names it after the file and stores the list', () => {
    const { addRecentFile } = recentFilesStore.getState();
    addRecentFile('/home/u/a.tarvo4');
    addRecentFile('C:\\u\\b.tarvo4', undefined, PNG);
    addRecentFile('');
    expect(recentFilesStore.getState().list).toMatchObject([
      { path: 'C:\\u\\b.tarvo4', name: 'b.tarvo4', thumbnail: PNG },
      { path: '/home/u/a.tarvo4', name: 'a.tarvo4' },
    ]);
    expect(stored()).toEqual(recentFilesStore.getState().list);
  });

  it('drops the oldest with a 13th file', () => {
    for (let i = 1; i <= 13; i++) recentFilesStore.getState().addRecentFile(`/p${i}.tarvo4`);
    expect(paths()).toHaveLength(12);
    expect(paths()[0]).toBe('/p13.tarvo4');
    expect(paths()).not.toContain('/p1.tarvo4');
  });

  it('moves a listed file to the top and keeps its thumbnail when none is given', () => {
    const { addRecentFile } = recentFilesStore.getState();
    addRecentFile('/a.tarvo4', undefined, PNG);
    addRecentFile('/b.tarvo4');
    addRecentFile('/a.tarvo4', 'renamed', '');
    expect(recentFilesStore.getState().list).toMatchObject([{ path: '/a.tarvo4', name: 'renamed', thumbnail: PNG }, { path: '/b.tarvo4' }]);
    expect(paths()).toEqual(['/a.tarvo4', '/b.tarvo4']);
  });

  it('removes one entry or all, and stores the change', () => {
    const { addRecentFile, removeRecentFile, clearRecentFiles } = recentFilesStore.getState();
    addRecentFile('/a.tarvo4');
    addRecentFile('/b.tarvo4');
    removeRecentFile('/a.tarvo4');
    expect(paths()).toEqual(['/b.tarvo4']);
    expect((stored() as { path: string }[]).map((e) => e.path)).toEqual(['/b.tarvo4']);
    clearRecentFiles();
    expect(paths()).toEqual([]);
    expect(stored()).toEqual([]);
  });
});
