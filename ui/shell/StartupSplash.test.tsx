// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { i18n } from '../foundation/i18n';
import { LanguageProvider } from '../foundation/i18nContext';
import { themeStore } from '../foundation/theme';
import { mount, type Mounted } from '../foundation/testUtils';
import { StartupSplash } from './StartupSplash';

describe('loading screen', () => {
  let view: Mounted | null = null;
  afterEach(() => {
    view?.unmount();
    view = null;
  });

  it('shows the start title bar, the logo of the theme and the fallback version outside the host', async () => {
    void i18n.changeLanguage('en');
    act(() => themeStore.getState().setTheme('dark'));
    view = mount(
      <LanguageProvider>
        <StartupSplash />
      </LanguageProvider>,
    );
    await act(async () => {});
    const logo = view.container.querySelector<HTMLImageElement>('.vs-splash__logo');
    expect(logo?.getAttribute('src')).toBe('/v4-main-logo-b.png');
    expect(logo?.alt).toBe('Varnel Desktop V4');
    expect(view.container.querySelector('.vs-splash__version')?.textContent).toBe('Version 0.1.0');
    expect(view.container.querySelector('.vs-titlebar--gate')?.textContent).toContain('Varnel Desktop V4');
    act(() => themeStore.getState().setTheme('light'));
    expect(logo?.getAttribute('src')).toBe('/v4-main-logo-w.png');
  });
});
