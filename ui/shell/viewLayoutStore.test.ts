// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from 'vitest';
import { createViewLayoutStore, VIEW_LAYOUT_KEYS } from './viewLayoutStore';

describe('view layout flags', () => {
  beforeEach(() => localStorage.clear());

  it('reads exactly "true" and "false", else the defaults', () => {
    localStorage.setItem(VIEW_LAYOUT_KEYS.rightPanelOpen, 'yes');
    localStorage.setItem(VIEW_LAYOUT_KEYS.viewToolbarOpen, 'false');
    localStorage.setItem(VIEW_LAYOUT_KEYS.alignOpen, 'true');
    const s = createViewLayoutStore().getState();
    expect([s.rightPanelOpen, s.viewToolbarOpen, s.alignOpen]).toEqual([true, false, true]);
    const d = (localStorage.clear(), createViewLayoutStore().getState());
    expect([d.rightPanelOpen, d.viewToolbarOpen, d.alignOpen]).toEqual([true, true, false]);
  });

  it('writes every change and keeps it for the next start', () => {
    const store = createViewLayoutStore();
    store.getState().toggleRightPanelOpen();
    store.getState().setAlignOpen(true);
    expect(localStorage.getItem(VIEW_LAYOUT_KEYS.rightPanelOpen)).toBe('false');
    expect(localStorage.getItem(VIEW_LAYOUT_KEYS.alignOpen)).toBe('true');
    const again = createViewLayoutStore().getState();
    expect([again.rightPanelOpen, again.alignOpen]).toEqual([false, true]);
  });
});
