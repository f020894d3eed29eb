// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { exists, readTextFile, remove, resetMemoryStore, writeTextFile } from '../platform/fs';
import { MEMORY_APP_DATA_DIR } from '../platform/path';
import { builtinStandardSets } from './builtinStandardSets';
import { loadUserSets } from './standardPersistence';
import {
  cloneBaseSets,
  createStandardSet,
  deleteStandardSet,
  exportStandardSet,
  importStandardSet,
  renameStandardSet,
  setNameProblem,
  type StandardSetFileDialogs,
} from './standardSetActions';
import { standardSetStore } from './standardSetStore';

const DIR = `${MEMORY_APP_DATA_DIR}/standards`;
let toasts: ToastStore;
let unregister: () => void;

const shown = () => toasts.getState().items.map((i) => [i.severity, i.message]);
const state = () => standardSetStore.getState();
const lastSet = () => state().sets.at(-1)!;

/** Makes every later write into the standards folder fail: a file stands where the folder goes. */
async function breakStorage(): Promise<void> {
  if (await exists(DIR)) await remove(DIR, { recursive: true });
  await writeTextFile(DIR, 'not a folder');
}

function picking(text: string, fileName = 'set.tarvo_std.json'): StandardSetFileDialogs {
  return {
    importStandardSetDialog: () => Promise.resolve({ text, fileName, path: `/home/u/${fileName}` }),
    exportStandardSetDialog: () => Promise.resolve(null),
  };
}

const lumber = (id: string, name: string, z = 1.82) => ({ id, name, category: 'lumber', targetType: 'lumber', size: { x: 0.089, y: 0.038, z } });
const jsonFile = (set: Record<string, unknown>) => JSON.stringify({ schema: 'tarvo4-standard-set', version: '4.0', set });

beforeEach(() => {
  resetMemoryStore();
  localStorage.clear();
  setUiLanguage('en');
  standardSetStore.setState({ sets: builtinStandardSets(), activeSetId: 'preset.basic' });
  toasts = createToastStore(20);
  unregister = registerToastStore(toasts);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  unregister();
  toasts.getState().dispose();
  vi.restoreAllMocks();
});

describe('creating a set', () => {
  it.each<[string, string, string, 'required' | 'duplicate' | null]>([
    ['the built-in name of the region', '標準の規格', 'ja-JP', 'duplicate'],
    ['the built-in name of the other region', '標準の規格', 'en-US', null],
    ['a padded taken name', '  North American Standard ', 'en-US', 'duplicate'],
    ['a blank name', '   ', 'ja-JP', 'required'],
    ['a new name', 'Mine', 'ja-JP', null],
  ])('%s', (_, name, region, problem) => {
    expect(setNameProblem(name, state().sets, region)).toBe(problem);
  });

  it('offers only the non-printable sets of the region as bases', () => {
    expect(cloneBaseSets(state().sets, 'ja-JP').map((s) => s.id)).toEqual(['preset.basic']);
  });

  it('clones the basic set into a saved, editable set', async () => {
    const id = await createStandardSet('  Shop ', 'preset.basic', 'ja-JP');
    expect(lastSet()).toMatchObject({ id, name: 'Shop', editable: true, region: 'ja-JP', version: '4.0' });
    expect(lastSet().standards).toHaveLength(109);
    expect(lastSet().standards).not.toBe(state().sets[0].standards);
    expect((await loadUserSets()).map((s) => [s.id, s.standards.length])).toEqual([[id, 109]]);
    expect(shown()).toEqual([['success', 'Created standard set "Shop"']]);
  });

  it('keeps the set and warns that it may be lost when the save fails', async () => {
    await breakStorage();
    const id = await createStandardSet('Shop', null, 'ja-JP');
    expect(lastSet().id).toBe(id);
    expect(shown()).toEqual([['warning', 'Could not save standard set "Shop" (the change may be lost after a restart)']]);
  });
});

describe('importing a set', () => {
  it('asks the region of a set that names none, and cancelling imports nothing', async () => {
    const ask = vi.fn(() => Promise.resolve(null));
    const before = state().sets;
    const text = jsonFile({ id: 'f', name: '木材', standards: [lumber('a', 'SPF 材')] });
    expect(await importStandardSet(picking(text, 'mine.json'), ask, 'en-US')).toBeNull();
    expect(ask).toHaveBeenCalledWith('mine.json', { region: 'ja-JP', reason: 'japaneseText' });
    expect(state().sets).toBe(before);
    expect(shown()).toEqual([]);
  });

  it('imports with the chosen region under a fresh id, saves and activates it', async () => {
    const printable = { id: 'p', name: 'P', category: 'printerParts', targetType: 'extrude', size: { x: 0.02, y: 0.02, z: 0.02 } };
    const text = jsonFile({ id: 'preset.basic', name: 'Shop', standards: [lumber('a', 'SPF'), lumber('a', 'again'), { bad: true }, printable] });
    const id = await importStandardSet(picking(text), () => Promise.resolve('ja-JP'), 'ja-JP');
    expect(id).toMatch(/^user\./);
    expect(lastSet()).toMatchObject({ id, name: 'Shop', region: 'ja-JP', editable: true });
    expect(lastSet().standards.map((s) => s.id)).toEqual(['a']);
    expect(state().activeSetId).toBe(id);
    expect(JSON.parse(await readTextFile(`${DIR}/${id}.tarvo_std.json`))).toMatchObject({ set: { id, name: 'Shop' } });
    expect(shown()).toEqual([
      ['success', 'Imported "Shop" from JSON'],
      ['warning', 'Skipped 3 items because their content was invalid'],
    ]);
  });

  it('adds a set of the other region without activating it', async () => {
    setUiLanguage('ja');
    const text = jsonFile({ name: 'US', region: 'en-US', standards: [lumber('a', 'SPF', 2.4384)] });
    const ask = vi.fn();
    const id = await importStandardSet(picking(text), ask, 'ja-JP');
    expect(ask).not.toHaveBeenCalled();
    expect(lastSet().id).toBe(id);
    expect(state().activeSetId).toBe('preset.basic');
    expect(shown().at(-1)).toEqual(['info', '「US」は北米仕様 (en-US) のため、英語表示にしてからアクティブにしてください']);
  });

  it('imports a legacy file and reports its DIY materials', async () => {
    const xml = `<_2xStandardFile><FileSetName>Old</FileSetName><Lumber><_2xStandard><Text>SPF</Text><Size><X>0.089</X><Y>0.038</Y><Z>1.82</Z></Size></_2xStandard></Lumber>
      <DiyMaterial><DiyMaterialInfo/><DiyMaterialInfo/><DiyMaterialInfo/></DiyMaterial></_2xStandardFile>`;
    await importStandardSet(picking(xml, 'old.tarvo_std'), vi.fn(), 'en-US');
    expect(lastSet().standards.map((s) => s.name)).toEqual(['SPF']);
    expect(shown()).toEqual([
      ['success', 'Imported "Old" from legacy XML'],
      ['warning', 'Skipped 3 DIY material items (not supported in this version)'],
    ]);
  });

  it.each([
    ['a file that is no JSON', '{"schema": 4', 'Import failed: JSON の解析に失敗しました'],
    ['a file without valid standards', jsonFile({ region: 'ja-JP', standards: [lumber('a', '')] }), 'Import failed: 有効な規格が 1 件もありません (standards の内容を確認してください)'],
  ])('changes nothing for %s', async (_, text, message) => {
    const before = state().sets;
    expect(await importStandardSet(picking(text), vi.fn(), 'ja-JP')).toBeNull();
    expect(state().sets).toBe(before);
    expect(shown()).toEqual([['error', message]]);
  });

  it('warns that an imported set may be lost when its save fails', async () => {
    await breakStorage();
    const text = jsonFile({ name: 'Shop', region: 'ja-JP', standards: [lumber('a', 'SPF')] });
    const id = await importStandardSet(picking(text), vi.fn(), 'ja-JP');
    expect(lastSet().id).toBe(id);
    expect(shown()).toContainEqual(['warning', 'Could not save standard set "Shop" (the change may be lost after a restart)']);
  });
});

describe('renaming, deleting and exporting', () => {
  it('renames a user set, refusing blank and taken names', async () => {
    const id = await createStandardSet('Shop', null, 'ja-JP');
    toasts.getState().dismissAll();
    expect(await renameStandardSet(id, ' ', 'ja-JP')).toBe(false);
    expect(await renameStandardSet(id, '標準の規格', 'ja-JP')).toBe(false);
    expect(await renameStandardSet(id, ' Garage ', 'ja-JP')).toBe(true);
    expect(lastSet().name).toBe('Garage');
    expect((await loadUserSets())[0].name).toBe('Garage');
    expect(shown()).toEqual([
      ['warning', 'Enter a set name'],
      ['warning', 'A set with the same name already exists'],
      ['success', 'Renamed to "Garage"'],
    ]);
  });

  it('deletes a user set and its file; a built-in set stays', async () => {
    const id = await createStandardSet('Shop', null, 'ja-JP');
    state().setActiveSet(id);
    await deleteStandardSet(id);
    await deleteStandardSet('preset.basic');
    expect(state().sets.map((s) => s.id)).toEqual(['preset.basic', 'preset.basic.us', 'preset.printerParts', 'preset.printerParts.us']);
    expect(state().activeSetId).toBe('preset.basic');
    expect(await loadUserSets()).toEqual([]);
    expect(shown().at(-1)).toEqual(['success', 'Deleted standard set "Shop"']);
  });

  it('warns that a deleted set may come back when its file stays', async () => {
    const id = await createStandardSet('Shop', null, 'ja-JP');
    await breakStorage();
    await deleteStandardSet(id);
    expect(state().sets.some((s) => s.id === id)).toBe(false);
    expect(shown().at(-1)).toEqual(['warning', 'Deleted "Shop", but its file could not be removed (the set may come back after a restart)']);
  });

  it('exports the listed set, and reports cancel, absence and failure', async () => {
    const listed = state().sets.filter((s) => s.region === 'ja-JP');
    const exportDialog = vi.fn<StandardSetFileDialogs['exportStandardSetDialog']>();
    const dialogs: StandardSetFileDialogs = { importStandardSetDialog: vi.fn(), exportStandardSetDialog: exportDialog };
    exportDialog.mockResolvedValueOnce('/home/u/標準の規格.tarvo_std.json');
    await exportStandardSet('preset.basic', listed, dialogs);
    expect(JSON.parse(exportDialog.mock.calls[0][0])).toMatchObject({ schema: 'tarvo4-standard-set', version: '4.0', set: { id: 'preset.basic' } });
    expect(exportDialog.mock.calls[0][1]).toBe('標準の規格');
    exportDialog.mockResolvedValueOnce(null);
    await exportStandardSet('preset.basic', listed, dialogs);
    await exportStandardSet('preset.basic.us', listed, dialogs);
    exportDialog.mockRejectedValueOnce(new Error('disk full'));
    await exportStandardSet('preset.basic', listed, dialogs);
    expect(shown()).toEqual([
      ['success', 'Exported "標準の規格"'],
      ['error', 'Cannot find the set to export'],
      ['error', 'Export failed: disk full'],
    ]);
  });
});
