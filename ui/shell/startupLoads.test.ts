// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { builtinStandardSets } from '../catalog/builtinStandardSets';
import { saveUserSet } from '../catalog/standardPersistence';
import { ACTIVE_STANDARD_SET_KEY, standardSetStore } from '../catalog/standardSetStore';
import { setUiLanguage } from '../foundation/i18n';
import { resetMemoryStore, writeTextFile } from '../platform/fs';
import { MEMORY_APP_DATA_DIR } from '../platform/path';
import { loadStandardSets } from './startupLoads';

const state = () => standardSetStore.getState();
const userSet = (id: string, region: 'ja-JP' | 'en-US') => ({ id, name: id, version: '4.0', editable: true, region, standards: [] });

beforeEach(() => {
  resetMemoryStore();
  localStorage.clear();
  standardSetStore.setState({ sets: builtinStandardSets(), activeSetId: 'preset.basic' });
});
afterEach(() => setUiLanguage('ja'));

describe('loading the standard sets at start', () => {
  it('follows the interface region when the user has no sets', async () => {
    setUiLanguage('en');
    await loadStandardSets(() => true);
    expect(state().sets).toHaveLength(4);
    expect(state().activeSetId).toBe('preset.basic.us');
  });

  it('puts the user sets after the built-in ones, keeping a stored user set active', async () => {
    setUiLanguage('en');
    await saveUserSet(userSet('user.a', 'en-US'));
    await saveUserSet(userSet('user.b', 'ja-JP'));
    localStorage.setItem(ACTIVE_STANDARD_SET_KEY, 'user.a');
    await loadStandardSets(() => true);
    expect(state().sets.map((s) => s.id)).toEqual(['preset.basic', 'preset.basic.us', 'preset.printerParts', 'preset.printerParts.us', 'user.a', 'user.b']);
    expect(state().activeSetId).toBe('user.a');
  });

  it('keeps the built-in sets when loading fails', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await writeTextFile(`${MEMORY_APP_DATA_DIR}/standards`, 'a file where the folder goes');
    await loadStandardSets(() => true);
    expect(state().sets).toHaveLength(4);
    expect(warn.mock.calls[0][0]).toBe('[App] ユーザー定義規格セットの読み込みに失敗:');
    warn.mockRestore();
  });
});
