// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { en } from './locales/en';

async function freshModule() {
  vi.resetModules();
  return import('./i18n');
}

beforeEach(() => {
  localStorage.clear();
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('language at start', () => {
  it.each([
    [null, 'ja-JP', 'ja'],
    [null, 'en-US', 'en'],
    ['fr', 'en-GB', 'en'],
    ['fr', 'de-DE', 'ja'],
    ['en', 'ja-JP', 'en'],
    ['ja', 'EN-us', 'ja'],
    [null, 'EN-gb', 'en'],
    ['EN', undefined, 'ja'],
    [null, undefined, 'ja'],
    [null, '', 'ja'],
  ] as const)('stored %s, browser %s -> %s', async (stored, browser, expected) => {
    const { initialLanguage } = await freshModule();
    expect(initialLanguage(stored, browser)).toBe(expected);
  });

  it('reads the stored language when the module loads', async () => {
    localStorage.setItem('tarvo4.lang', 'en');
    const { getUiLanguage, t } = await freshModule();
    expect(getUiLanguage()).toBe('en');
    expect(t('shortcuts.title')).toBe(en.shortcuts.title);
  });

  it('treats a storage read failure as nothing stored', async () => {
    vi.stubGlobal('localStorage', {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('denied');
      },
    });
    vi.stubGlobal('navigator', { language: 'en-GB' });
    const { getUiLanguage, setUiLanguage } = await freshModule();
    expect(getUiLanguage()).toBe('en');
    expect(() => setUiLanguage('ja')).not.toThrow();
    expect(getUiLanguage()).toBe('ja');
  });
});

describe('regionOf', () => {
  it.each([
    ['EN', 'en-US'],
    ['en-GB', 'en-US'],
    ['ja', 'ja-JP'],
    ['', 'ja-JP'],
    ['fr', 'ja-JP'],
  ])('%s -> %s', async (language, region) => {
    const { regionOf } = await freshModule();
    expect(regionOf(language)).toBe(region);
  });

  it('follows the current language without an argument', async () => {
    const { regionOf, setUiLanguage } = await freshModule();
    setUiLanguage('en');
    expect(regionOf()).toBe('en-US');
    setUiLanguage('ja');
    expect(regionOf()).toBe('ja-JP');
  });
});

describe('switching and looking up', () => {
  it('switches at once and keeps the choice for the next start', async () => {
    const first = await freshModule();
    first.setUiLanguage('en');
    expect(first.t('shortcuts.title')).toBe(en.shortcuts.title);
    expect(localStorage.getItem('tarvo4.lang')).toBe('en');

    const restarted = await freshModule();
    expect(restarted.getUiLanguage()).toBe('en');
  });

  it('picks plural forms by the language rule', async () => {
    const { setUiLanguage, t } = await freshModule();
    setUiLanguage('en');
    expect(t('panel.layer.deleteFolderCountFolders', { count: 1 })).toBe('1 folder');
    expect(t('panel.layer.deleteFolderCountFolders', { count: 3 })).toBe('3 folders');
    expect(t('panel.property.selectionCountValue', { count: 1 })).toBe('1 item');
    setUiLanguage('ja');
    expect(t('panel.layer.deleteFolderCountFolders', { count: 1 })).toBe('フォルダ 1 個');
    expect(t('panel.layer.deleteFolderCountObjects', { count: 1 })).toBe('部材 1 個');
  });

  it('fills placeholders without escaping markup', async () => {
    const { setUiLanguage, t } = await freshModule();
    setUiLanguage('en');
    expect(t('dialog.fileLoadedTpl', { name: '<b>&"x"' })).toBe('Loaded project: <b>&"x"');
  });

  it('falls back to Japanese, then to the key', async () => {
    const { i18n, setUiLanguage, t } = await freshModule();
    i18n.addResource('ja', 'translation', 'zzTest.onlyJa', '日本語だけ');
    i18n.addResource('en', 'translation', 'zzTest.nullInEn', null as unknown as string);
    i18n.addResource('ja', 'translation', 'zzTest.nullInEn', '日本語の代わり');
    setUiLanguage('en');
    expect(t('zzTest.onlyJa')).toBe('日本語だけ');
    expect(t('zzTest.nullInEn')).toBe('日本語の代わり');
    expect(t('zzTest.nowhere')).toBe('zzTest.nowhere');
  });

  it('gives list values whole in both languages', async () => {
    const { setUiLanguage, tList, t } = await freshModule();
    for (const lang of ['ja', 'en'] as const) {
      setUiLanguage(lang);
      for (const season of ['spring', 'summer', 'autumn', 'winter']) {
        const list = tList(`welcome.subtitles.season.${season}`);
        expect(list).toHaveLength(3);
        expect(list.every((s) => s.length > 0)).toBe(true);
      }
      expect(tList('common.ok')).toEqual([]);
      expect(typeof t('welcome.subtitles.closing')).toBe('string');
    }
  });

  it('names each language in its own script', async () => {
    const { LANGUAGE_NAMES, SUPPORTED_LANGUAGES } = await freshModule();
    expect(SUPPORTED_LANGUAGES).toEqual(['ja', 'en']);
    expect(LANGUAGE_NAMES).toEqual({ ja: '日本語', en: 'English' });
  });
});
