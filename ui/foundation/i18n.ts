import i18next from 'i18next';
import { en } from './locales/en';
import { ja } from './locales/ja';

export const SUPPORTED_LANGUAGES = ['ja', 'en'] as const;
export type UiLanguage = (typeof SUPPORTED_LANGUAGES)[number];
export const LANGUAGE_NAMES: Record<UiLanguage, string> = { ja: '日本語', en: 'English' };
export const LANG_STORAGE_KEY = 'tarvo4.lang';

function isUiLanguage(value: unknown): value is UiLanguage {
  return value === 'ja' || value === 'en';
}

function readStoredLanguage(): string | null {
  try {
    return globalThis.localStorage?.getItem(LANG_STORAGE_KEY) ?? null;
  } catch {
    return null;
  }
}

/** The language chosen at load: the stored one, else the browser's when supported, else Japanese. */
export function initialLanguage(stored: string | null, browserLanguage: string | undefined): UiLanguage {
  if (isUiLanguage(stored)) return stored;
  const prefix = (browserLanguage ?? '').slice(0, 2).toLowerCase();
  return isUiLanguage(prefix) ? prefix : 'ja';
}

export const i18n = i18next.createInstance();
void i18n.init({
  resources: { ja: { translation: ja }, en: { translation: en } },
  lng: initialLanguage(readStoredLanguage(), globalThis.navigator?.language),
  fallbackLng: 'ja',
  ns: ['translation'],
  defaultNS: 'translation',
  initAsync: false,
  interpolation: { escapeValue: false },
  returnNull: false,
  showSupportNotice: false,
} as Parameters<typeof i18n.init>[0]);

export function t(key: string, params?: Record<string, unknown>): string {
  return i18n.t(key, params ?? {}) as string;
}

export function getUiLanguage(): UiLanguage {
  const lang = i18n.language;
  return isUiLanguage(lang) ? lang : 'ja';
}

export function setUiLanguage(language: UiLanguage): void {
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
