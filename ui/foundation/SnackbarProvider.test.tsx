// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { notify } from './notify';
import { SnackbarProvider, useSnackbar } from './SnackbarProvider';
import { click, mount, unmountAll } from './testUtils';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

const toasts = () => Array.from(document.querySelectorAll<HTMLElement>('.vk-toast'));

describe('SnackbarProvider', () => {
  it('six toasts in a row leave the last five on screen, newest at the bottom', () => {
    mount(<SnackbarProvider />);
    act(() => {
      for (let i = 1; i <= 6; i++) notify(`toast ${i}`);
    });
    expect(toasts().map((el) => el.textContent)).toEqual(['toast 2', 'toast 3', 'toast 4', 'toast 5', 'toast 6']);
    act(() => {
      vi.advanceTimersByTime(3500);
    });
    expect(toasts()).toHaveLength(0);
  });

  it('a lasting toast goes with its close button; one without a close button stays', () => {
    mount(<SnackbarProvider />);
    act(() => {
      notify('stays', { duration: 0 });
      notify('locked', { duration: 0, dismissible: false, severity: 'error' });
    });
    act(() => {
      vi.advanceTimersByTime(60_000);
    });
    expect(toasts()).toHaveLength(2);
    expect(toasts()[1].getAttribute('role')).toBe('alert');
    expect(toasts()[0].getAttribute('role')).toBe('status');
    expect(toasts()[1].querySelector('button')).toBeNull();
    click(toasts()[0].querySelector('button'));
    expect(toasts().map((el) => el.textContent)).toEqual(['locked']);
  });

  it('unmounting cancels the timers and notify becomes a no-op', () => {
    const mounted = mount(<SnackbarProvider />);
    act(() => {
      notify('bye');
    });
    mounted.unmount();
    expect(vi.getTimerCount()).toBe(0);
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(notify('nobody')).toBe(-1);
    warn.mockRestore();
  });

  it('useSnackbar throws outside a provider', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    function Probe() {
      useSnackbar();
      return null;
    }
    const root = createRoot(document.createElement('div'));
    expect(() => act(() => root.render(<Probe />))).toThrow('useSnackbar must be used within a <SnackbarProvider>');
    error.mockRestore();
  });
});
