import type { ReactNode } from 'react';
import { I18nextProvider, useTranslation } from 'react-i18next';
import { getUiLanguage, i18n, isUiLanguage, type UiLanguage } from './i18n';

/** Gives every element below it the translation service; they re-render when the language changes. */
export function LanguageProvider({ children }: { children: ReactNode }) {
  return <I18nextProvider i18n={i18n}>{children}</I18nextProvider>;
}

export interface LanguageContextValue {
  t: (key: string, params?: Record<string, unknown>) => string;
  language: UiLanguage;
}

/** `t` and the current language for an element; the element renders again on a language switch. */
export function useLanguage(): LanguageContextValue {
  const { t: translate, i18n: instance } = useTranslation('translation', { i18n });
  const lang = instance.language;
  return {
    t: (key, params) => {
      const value: unknown = translate(key, params ?? {});
      return typeof value === 'string' ? value : key;
    },
    language: isUiLanguage(lang) ? lang : getUiLanguage(),
  };
}
