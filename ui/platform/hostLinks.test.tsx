// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { SETTINGS_KEYS } from '../foundation/settingsKeys';
import { mount, unmountAll } from '../foundation/testUtils';

afterEach(() => {
  unmountAll();
  delete window.__VARNEL_HOST__;
});

function macHost() {
  const calls: unknown[] = [];
  const handlers = new Map<string, (payload: unknown) => void>();
  window.__VARNEL_HOST__ = {
    invoke: vi.fn((cmd: string, args?: Record<string, unknown>) => {
      calls.push([cmd, args]);
      return Promise.resolve(cmd === 'window.is_fullscreen' ? false : null);
    }),
    listen: vi.fn((event: string, handler: (payload: unknown) => void) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    }),
  };
  Object.defineProperty(navigator, 'platform', { value: 'MacIntel', configurable: true });
  return { calls, handlers };
}

describe('host links', () => {
  it('zoom the web view to the stored preference and keep tooltips off the window buttons', async () => {
    localStorage.setItem(SETTINGS_KEYS.uiZoom, '1.25');
    const { calls, handlers } = macHost();
    const { linkHost } = await import('./hostLinks');
    linkHost();
    expect(calls).toContainEqual(['webview.set_zoom', { value: 1.25 }]);

    const { useWindowButtonCorner, WINDOW_BUTTON_CORNER } = await import('../foundation/windowButtonCorner');
    let corner: unknown;
    function Probe() {
      corner = useWindowButtonCorner();
      return null;
    }
    mount(<Probe />);
    await act(async () => {});
    expect(corner).toEqual(WINDOW_BUTTON_CORNER);
    act(() => handlers.get('window:fullscreen')!(true));
    expect(corner).toBeNull();
    act(() => handlers.get('window:fullscreen')!(false));
    expect(corner).toEqual(WINDOW_BUTTON_CORNER);
  });
});
