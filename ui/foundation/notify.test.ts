import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createToastStore, notify, registerToastStore } from './notify';

describe('toast store', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('fills the defaults and numbers toasts from 1', () => {
    const store = createToastStore();
    expect(store.getState().show('a')).toBe(1);
    expect(store.getState().show('b', { severity: 'error', duration: 0, dismissible: false })).toBe(2);
    expect(store.getState().items).toEqual([
      { id: 1, message: 'a', severity: 'info', duration: 3500, dismissible: true },
      { id: 2, message: 'b', severity: 'error', duration: 0, dismissible: false },
    ]);
  });

  it('keeps the newest five and cancels the dropped timers', () => {
    const store = createToastStore(5);
    for (let i = 1; i <= 6; i++) store.getState().show(`m${i}`, { duration: 1000 * i });
    expect(store.getState().items.map((item) => item.message)).toEqual(['m2', 'm3', 'm4', 'm5', 'm6']);
    expect(vi.getTimerCount()).toBe(5);
  });

  it('removes a toast after its duration and keeps one with duration 0 or less', () => {
    const store = createToastStore();
    store.getState().show('short');
    store.getState().show('stays', { duration: 0 });
    store.getState().show('negative', { duration: -5 });
    vi.advanceTimersByTime(3499);
    expect(store.getState().items).toHaveLength(3);
    vi.advanceTimersByTime(1);
    expect(store.getState().items.map((item) => item.message)).toEqual(['stays', 'negative']);
    vi.advanceTimersByTime(60_000);
    expect(store.getState().items).toHaveLength(2);
  });

  it('dismiss and dismissAll cancel timers', () => {
    const store = createToastStore();
    const id = store.getState().show('a');
    store.getState().show('b', { dismissible: false, duration: 0 });
    store.getState().dismiss(id);
    expect(vi.getTimerCount()).toBe(0);
    store.getState().show('c');
    store.getState().dismissAll();
    expect(store.getState().items).toEqual([]);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('notify', () => {
  it('returns -1 and warns when no provider is mounted', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(notify('hello')).toBe(-1);
    expect(warn).toHaveBeenCalledWith('[Snackbar] SnackbarProvider is not mounted; notify() is a no-op');
    warn.mockRestore();
  });

  it('reaches the registered store until it unregisters', () => {
    const store = createToastStore();
    const unregister = registerToastStore(store);
    expect(notify('saved', { severity: 'success' })).toBe(1);
    expect(store.getState().items[0].severity).toBe('success');
    unregister();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(notify('lost')).toBe(-1);
    warn.mockRestore();
  });
});
