// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { useFullscreen } from './useFullscreen';
import { mount, unmountAll } from '../foundation/testUtils';

afterEach(() => {
  unmountAll();
  delete window.__VARNEL_HOST__;
});

function Probe() {
  return <span id="fs">{String(useFullscreen())}</span>;
}

function fakeHost(initial: unknown) {
  const handlers = new Map<string, (payload: unknown) => void>();
  let answer!: (value: unknown) => void;
  const host = {
    invoke: vi.fn(() => new Promise((resolve) => (answer = resolve))),
    listen: vi.fn((event: string, handler: (payload: unknown) => void) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    }),
  };
  window.__VARNEL_HOST__ = host;
  return { host, handlers, answer: () => answer(initial) };
}

const shown = () => document.getElementById('fs')?.textContent;

describe('useFullscreen', () => {
  it('is false outside the desktop host', () => {
    mount(<Probe />);
    expect(shown()).toBe('false');
  });

  it('asks the window once, then follows the event', async () => {
    const { host, handlers, answer } = fakeHost(true);
    const mounted = mount(<Probe />);
    await act(async () => answer());
    expect(shown()).toBe('true');
    expect(host.invoke).toHaveBeenCalledTimes(1);
    act(() => handlers.get('window:fullscreen')!(false));
    expect(shown()).toBe('false');
    mounted.unmount();
    expect(handlers.size).toBe(0);
  });

  it('an unmount before the answer leaves no listener behind', async () => {
    const { host, answer } = fakeHost(false);
    const mounted = mount(<Probe />);
    mounted.unmount();
    await act(async () => answer());
    expect(host.listen).not.toHaveBeenCalled();
  });
});
