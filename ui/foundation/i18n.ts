import i18next from 'i18next';
import { en } from './locales/en';
import { ja } from './locales/ja';

export const SUPPORTED_LANGUAGES = ['ja', 'en'] as const;
export type UiLanguage = (typeof SUPPORTED_LANGUAGES)[number];
/** Each language is named in its own script. */
export const LANGUAGE_NAMES: Record<UiLanguage, string> = { ja: '日本語', en: 'English' };
export const LANG_STORAGE_KEY = 'tarvo4.lang';

export function isUiLanguage(value: unknown): value is UiLanguage {
  return value === 'ja' || value === 'en';
}

function readStoredLanguage(): string | null {
  try {
    return globalThis.localStorage?.getItem(LANG_STORAGE_KEY) ?? null;
  } catch {
    return null;
  }
}

function browserLanguage(): string | undefined {
  try {
    return globalThis.navigator?.language;
  } catch {
    return undefined;
  }
}

/** The language chosen at load: the stored one, else the browser's when supported, else Japanese. */
export function initialLanguage(stored: string | null, browserLang: string | undefined): UiLanguage {
  if (isUiLanguage(stored)) return stored;
  const prefix = (browserLang ?? '').slice(0, 2).toLowerCase();
  return isUiLanguage(prefix) ? prefix : 'ja';
}

// Set up synchronously at module load so the first render already has its texts.
export const i18n = i18next.createInstance();
void i18n.init({
  resources: { ja: { translation: ja }, en: { translation: en } },
  lng: initialLanguage(readStoredLanguage(), browserLanguage()),
  fallbackLng: 'ja',
  supportedLngs: [...SUPPORTED_LANGUAGES],
  ns: ['translation'],
  defaultNS: 'translation',
  initAsync: false,
  interpolation: { escapeValue: false },
  returnNull: false,
  returnEmptyString: true,
});

/** The text of a key in the current language; missing keys fall back to Japanese, then to the key. */
export function t(key: string, params?: Record<string, unknown>): string {
  const value: unknown = i18n.t(key, params ?? {});
  return typeof value === 'string' ? value : key;
}

/** The whole list of a list-valued key (for example a season's greetings); empty when the key is no list. */
export function tList(key: string, params?: Record<string, unknown>): string[] {
  const value: unknown = i18n.t(key, { ...(params ?? {}), returnObjects: true });
  return Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : [];
}

export function getUiLanguage(): UiLanguage {
  const lang = i18n.language;
  return isUiLanguage(lang) ? lang : 'ja';
}

/** Switches the language at once (listeners re-render) and remembers it for the next start. */
export function setUiLanguage(language: UiLanguage): void {
  if (!isUiLanguage(language)) return;
  void i18n.changeLanguage(language);
  try {
    globalThis.localStorage?.setItem(LANG_STORAGE_KEY, language);
  } catch {
    // storage may be unavailable; the language still applies for this run
  }
}

/** The region for money, dates and price sets. */
export function regionOf(language?: string): 'en-US' | 'ja-JP' {
  const lang = language ?? getUiLanguage();
  return lang.slice(0, 2).toLowerCase() === 'en' ? 'en-US' : 'ja-JP';
}
