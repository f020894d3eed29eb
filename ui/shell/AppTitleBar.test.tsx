// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { i18n } from '../foundation/i18n';
import { LanguageProvider } from '../foundation/i18nContext';
import { registerShortcutOverridesConsumer, settingsStore } from '../foundation/settingsStore';
import { click, mount, type Mounted } from '../foundation/testUtils';
import { appModeStore } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { AppTitleBar } from './AppTitleBar';
import { applyShortcutOverrides } from './commandRegistry';

function menuItem(label: string): HTMLElement | undefined {
  return [...document.querySelectorAll<HTMLElement>('.vk-menu__item')].find(
    (el) => el.querySelector('.vk-menu__label')?.textContent === label,
  );
}

function openMenu(view: Mounted, name: string): void {
  const button = [...view.container.querySelectorAll<HTMLElement>('.vk-menubar__button')].find((b) => b.textContent === name);
  click(button ?? null);
}

describe('title bar', () => {
  let view: Mounted | null = null;
  // the preferences reach the registry as the composition root joins them
  beforeAll(() => registerShortcutOverridesConsumer(applyShortcutOverrides));
  beforeEach(() => {
    void i18n.changeLanguage('en');
    window.innerWidth = 1400;
    appModeStore.getState().setAppMode('design');
    editorStore.getState().setDirty(false);
    settingsStore.getState().resetShortcutOverrides();
  });
  afterEach(() => {
    view?.unmount();
    view = null;
    document.body.innerHTML = '';
  });

  const render = () => (view = mount(<LanguageProvider><AppTitleBar /></LanguageProvider>));

  it.each([
    [1099, 1],
    [1100, 5],
  ])('a window %i px wide shows %i menu buttons', (width, count) => {
    window.innerWidth = width;
    render();
    expect(view!.container.querySelectorAll('.vk-menubar__button')).toHaveLength(count);
  });

  it('shows the untitled document with its unsaved mark', () => {
    render();
    const title = view!.container.querySelector('[data-testid="document-title"]');
    expect(title?.textContent).toBe('Untitled');
    act(() => editorStore.getState().setDirty(true));
    expect(title?.textContent).toBe('Untitled *');
  });

  it('switches the mode from its tabs', () => {
    render();
    click(view!.container.querySelector('[data-mode="cutlist"]'));
    expect(appModeStore.getState().appMode).toBe('cutlist');
  });

  it('keeps Recent projects closed in a browser and Walkthrough to the design mode', () => {
    render();
    openMenu(view!, 'File');
    expect(menuItem('Recent projects')?.getAttribute('aria-disabled')).toBe('true');
    act(() => appModeStore.getState().setAppMode('movable'));
    openMenu(view!, 'File');
    openMenu(view!, 'View');
    expect(menuItem('Walkthrough')?.getAttribute('aria-disabled')).toBe('true');
  });

  it('shows a reassigned key beside its item at once', () => {
    render();
    openMenu(view!, 'File');
    const caps = () => [...(menuItem('Save')?.querySelectorAll('.vk-keycap') ?? [])].map((k) => k.textContent);
    expect(caps()).toEqual(['Ctrl', 'S']);
    act(() => settingsStore.getState().setShortcutOverride('file.save', { code: 'F8' }));
    expect(caps()).toEqual(['F8']);
  });
});
