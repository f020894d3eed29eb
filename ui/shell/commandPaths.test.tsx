// @vitest-environment happy-dom
// Keys, menu items and toolbar buttons run the same registry entry through one executeCommand:
// the entry's guard, its success message and its failure report follow every path.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '../foundation/i18n';
import { LanguageProvider } from '../foundation/i18nContext';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { click, mount, unmountAll } from '../foundation/testUtils';
import { appModeStore } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, freshEngine } from '../viewport/testEngine';
import { AppMenuBar } from './AppMenuBar';
import { applyShortcutOverrides, runShortcutKeyEvent } from './commandRegistry';
import { MainToolbar } from './MainToolbar';

let toasts: ToastStore;
let unregisterToasts: () => void;

beforeEach(() => {
  void i18n.changeLanguage('en');
  window.innerWidth = 1400;
  freshEngine();
  appModeStore.getState().setAppMode('design');
  toasts = createToastStore();
  unregisterToasts = registerToastStore(toasts);
});

afterEach(() => {
  unmountAll();
  unregisterToasts();
  applyShortcutOverrides({});
  vi.restoreAllMocks();
  EditorEngine.resetInstance();
  document.body.innerHTML = '';
});

const flush = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 0)));

function pressKey(code: string, flags: { ctrl?: boolean; shift?: boolean } = {}): void {
  const event = new KeyboardEvent('keydown', { code, ctrlKey: flags.ctrl, shiftKey: flags.shift, cancelable: true });
  expect(runShortcutKeyEvent(event, 'design')).toBe(true);
}

/** The visible toolbar button of that label (the toolbar also keeps a hidden copy for measuring). */
function toolbarButton(label: string): HTMLElement {
  const buttons = [...document.querySelectorAll<HTMLElement>(`#main-toolbar button[aria-label="${label}"]`)].filter(
    (b) => !b.closest('[data-measure-key]') && !b.closest('[aria-hidden="true"]'),
  );
  expect(buttons.length, `one toolbar button "${label}"`).toBeGreaterThan(0);
  return buttons[0];
}

function chooseMenuItem(menu: string, path: string[]): void {
  const bar = [...document.querySelectorAll<HTMLElement>('.vk-menubar__button')].find((b) => b.textContent === menu);
  click(bar ?? null);
  for (const label of path) {
    const item = [...document.querySelectorAll<HTMLElement>('.vk-menu__item')].find(
      (el) => el.querySelector('.vk-menu__label')?.textContent === label,
    );
    expect(item, `menu item "${label}"`).toBeTruthy();
    click(item!);
  }
}

function renderBars(): void {
  mount(
    <LanguageProvider>
      <AppMenuBar />
      <MainToolbar />
    </LanguageProvider>,
  );
}

type Path = [string, () => void];

describe('one path for keys, menus and buttons', () => {
  it.each<Path>([
    ['a key given by the user', () => pressKey('KeyJ', { ctrl: true, shift: true })],
    ['the Select menu', () => chooseMenuItem('Select', ['Merge / Subtract', 'Merge (Union)'])],
    ['the toolbar button', () => click(toolbarButton('Union'))],
  ])('a failing merge from %s is reported by the registry entry boolean.union', async (_name, run) => {
    applyShortcutOverrides({ 'boolean.union': { code: 'KeyJ', ctrl: true, shift: true } });
    const ids = [addPart('board', { x: 0, y: 0.5, z: 0 }), addPart('board', { x: 1, y: 0.5, z: 0 })];
    editorStore.getState().selectObjects(ids);
    const failure = new Error('solid library missing');
    const merge = vi.spyOn(objectStore.getState(), 'mergeSelected').mockRejectedValue(failure);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    renderBars();
    run();
    // the dispatcher module loads on first use
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith('[commands] boolean.union failed:', failure), { timeout: 5000 });
    expect(merge).toHaveBeenCalledWith('union');
  });

  it.each<Path>([
    ['its key L', () => pressKey('KeyL')],
    ['the toolbar button', () => click(toolbarButton('Place on floor'))],
  ])('placing on the floor from %s shows the entry\'s message', async (_name, run) => {
    const id = addPart('board', { x: 0, y: 0.5, z: 0 });
    editorStore.getState().selectObjects([id]);
    const place = vi.spyOn(objectStore.getState(), 'placeOnFloor').mockReturnValue(true);
    renderBars();
    run();
    await flush();
    expect(place).toHaveBeenCalledTimes(1);
    expect(toasts.getState().items.map((item) => [item.message, item.severity])).toEqual([['Placed on the floor', 'success']]);
  });

  it.each<Path>([
    ['its key Ctrl+H', () => pressKey('KeyH', { ctrl: true })],
    ['the Select menu', () => chooseMenuItem('Select', ['Hide selection'])],
    ['the toolbar button', () => click(toolbarButton('Hide'))],
  ])('hiding from %s runs the menu action through the dispatcher', async (_name, run) => {
    const [a, b] = [addPart('board', { x: 0, y: 0.5, z: 0 }), addPart('board', { x: 1, y: 0.5, z: 0 })];
    editorStore.getState().selectObjects([a]);
    renderBars();
    run();
    await vi.waitFor(() => {
      const visible = Object.fromEntries(objectStore.getState().objects.map((m) => [m.id, m.visible]));
      expect(visible).toEqual({ [a]: false, [b]: true });
    }, { timeout: 5000 });
    expect(editorStore.getState().selectedObjectIds).toEqual([]);
  });
});
