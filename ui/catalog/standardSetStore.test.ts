// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { ACTIVE_STANDARD_SET_KEY, createStandardSetStore } from './standardSetStore';
import type { Standard, StandardSet } from './standardTypes';

const lumber = (id: string, name = 'L'): Standard => ({ id, name, category: 'lumber', targetType: 'lumber', size: { x: 0.089, y: 0.038, z: 1.82 } });
const printable = (id: string): Standard => ({ id, name: 'P', category: 'printerParts', targetType: 'extrude', size: { x: 0.02, y: 0.02, z: 0.02 }, extrudeShape: 'circle' });
const userSet = (id: string, region: StandardSet['region'] = 'ja-JP', standards: Standard[] = [lumber('a')]): StandardSet => ({
  id, name: id, version: '4.0', editable: true, region, standards,
});

beforeEach(() => localStorage.clear());

describe('standardSetStore at start', () => {
  it.each<[string | null, string]>([
    [null, 'preset.basic'],
    ['preset.printerParts.us', 'preset.printerParts.us'],
    ['user.abc', 'preset.basic'],
  ])('stored %s → active %s', (stored, active) => {
    if (stored) localStorage.setItem(ACTIVE_STANDARD_SET_KEY, stored);
    const store = createStandardSetStore();
    expect(store.getState().activeSetId).toBe(active);
    expect(store.getState().sets.map((s) => s.id)).toEqual(['preset.basic', 'preset.basic.us', 'preset.printerParts', 'preset.printerParts.us']);
  });
});

describe('standardSetStore refusals', () => {
  it('changes nothing in a built-in set', () => {
    const store = createStandardSetStore();
    const before = store.getState().sets;
    const s = store.getState();
    s.addStandard('preset.basic', lumber('new'));
    s.updateStandard('preset.basic', { ...lumber('lumber.spf.2x4.6f'), name: 'changed' });
    s.deleteStandard('preset.basic', 'lumber.spf.2x4.6f');
    expect(s.duplicateStandard('preset.basic', 'lumber.spf.2x4.6f')).toBeUndefined();
    s.updateSetMeta('preset.basic', { name: 'Mine' });
    s.deleteSet('preset.basic');
    expect(store.getState().sets).toBe(before);
  });

  it('refuses taken ids, printable parts and unknown standards in a user set', () => {
    const store = createStandardSetStore();
    store.getState().addSet(userSet('u', 'ja-JP', [lumber('a'), printable('p')]));
    const added = store.getState().sets.at(-1)!;
    expect(added.standards.map((s) => s.id)).toEqual(['a']);
    store.getState().addSet(userSet('u', 'ja-JP', [lumber('other')]));
    store.getState().addSet(userSet('preset.basic'));
    const s = store.getState();
    s.addStandard('u', lumber('a', 'again'));
    s.addStandard('u', printable('p2'));
    s.updateStandard('u', lumber('missing'));
    s.updateStandard('u', { ...printable('a') });
    s.deleteStandard('u', 'missing');
    s.updateSetMeta('u', { name: '  ' });
    expect(store.getState().sets.at(-1)).toBe(added);
    expect(store.getState().sets).toHaveLength(5);
  });

  it('edits a user set', () => {
    setUiLanguage('en');
    const store = createStandardSetStore();
    const original = userSet('u', 'ja-JP', []);
    store.getState().addSet({ ...original, editable: false });
    expect(store.getState().sets.at(-1)!.editable).toBe(true);
    const s = store.getState();
    s.addStandard('u', lumber('a', 'SPF'));
    s.updateStandard('u', { ...lumber('a', 'SPF'), unitPrice: 5 });
    const copy = s.duplicateStandard('u', 'a')!;
    expect(copy).toMatch(/^user\.lumber\.lumber\./);
    s.updateSetMeta('u', { name: '  Mine ', version: '4.1' });
    s.deleteStandard('u', 'a');
    const set = store.getState().sets.at(-1)!;
    expect(set).toMatchObject({ name: 'Mine', version: '4.1' });
    expect(set.standards).toEqual([{ ...lumber(copy, 'SPF (Copy)'), unitPrice: 5 }]);
    expect(original.standards).toEqual([]);
  });
});

describe('standardSetStore active set', () => {
  it('deleting the active en-US user set activates the US basic set', () => {
    const store = createStandardSetStore();
    store.getState().addSet(userSet('us', 'en-US'));
    store.getState().setActiveSet('us');
    expect(localStorage.getItem(ACTIVE_STANDARD_SET_KEY)).toBe('us');
    store.getState().deleteSet('us');
    expect(store.getState().activeSetId).toBe('preset.basic.us');
    expect(localStorage.getItem(ACTIVE_STANDARD_SET_KEY)).toBe('preset.basic.us');
  });

  it('never deletes the last set, and ignores unknown ids', () => {
    const store = createStandardSetStore();
    store.getState().restoreSets([userSet('only')]);
    store.getState().deleteSet('only');
    store.getState().deleteSet('nothing');
    store.getState().setActiveSet('nothing');
    expect(store.getState().sets.map((s) => s.id)).toEqual(['only']);
    expect(store.getState().activeSetId).toBe('only');
  });

  it('restoreSets keeps a stored id in the list, else takes the first set', () => {
    const store = createStandardSetStore();
    store.getState().restoreSets([]);
    expect(store.getState().sets).toHaveLength(4);
    localStorage.setItem(ACTIVE_STANDARD_SET_KEY, 'b');
    store.getState().restoreSets([userSet('a'), userSet('b')]);
    expect(store.getState().activeSetId).toBe('b');
    store.getState().restoreSets([userSet('a'), userSet('b')], 'a');
    expect(store.getState().activeSetId).toBe('a');
    localStorage.setItem(ACTIVE_STANDARD_SET_KEY, 'gone');
    store.getState().restoreSets([userSet('c'), userSet('d')]);
    expect(store.getState().activeSetId).toBe('c');
    expect(localStorage.getItem(ACTIVE_STANDARD_SET_KEY)).toBe('c');
  });

  it('follows the interface region and lists the active set by category', () => {
    const store = createStandardSetStore();
    store.getState().syncActiveSetWithLanguage('en-US');
    expect(store.getState().activeSetId).toBe('preset.basic.us');
    store.getState().setActiveSet('preset.printerParts.us');
    store.getState().syncActiveSetWithLanguage('en-US');
    expect(store.getState().activeSetId).toBe('preset.printerParts.us');
    expect(store.getState().getStandardsByCategory('printerParts')).toHaveLength(12);
    expect(store.getState().getStandardsByCategory('lumber')).toEqual([]);
    store.getState().syncActiveSetWithLanguage('ja-JP');
    expect(store.getState().getStandardsByCategory('lumber')[0].id).toBe('lumber.spf.1x1.6f');
  });
});
