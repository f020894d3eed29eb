// @vitest-environment happy-dom
import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, expect, it } from 'vitest';
import { setUiLanguage } from './i18n';
import { LanguageProvider, useLanguage } from './i18nContext';
import { en } from './locales/en';
import { ja } from './locales/ja';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

function Title() {
  const { t, language } = useLanguage();
  return (
    <p>
      {language}:{t('shortcuts.title')}
    </p>
  );
}

afterEach(() => {
  act(() => setUiLanguage('ja'));
});

it('renders again with the new language when it is switched', () => {
  act(() => setUiLanguage('ja'));
  const host = document.createElement('div');
  const root = createRoot(host);
  act(() =>
    root.render(
      <LanguageProvider>
        <Title />
      </LanguageProvider>,
    ),
  );
  expect(host.textContent).toBe(`ja:${ja.shortcuts.title}`);
  act(() => setUiLanguage('en'));
  expect(host.textContent).toBe(`en:${en.shortcuts.title}`);
  act(() => root.unmount());
});
