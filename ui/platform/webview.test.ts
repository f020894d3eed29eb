import { afterEach, describe, expect, it } from 'vitest';
import { setWebviewZoom } from './webview';

const g = globalThis as { window?: { __VARNEL_HOST__?: unknown } };

function hostAnswering(answer: (cmd: string, args: unknown) => Promise<unknown>) {
  const calls: unknown[] = [];
  g.window = {
    __VARNEL_HOST__: {
      invoke: (cmd: string, args: unknown) => {
        calls.push([cmd, args]);
        return answer(cmd, args);
      },
      listen: () => () => {},
    },
  };
  return calls;
}

describe('setWebviewZoom', () => {
  afterEach(() => {
    delete g.window;
  });

  it('does nothing outside the desktop host', async () => {
    g.window = {};
    await expect(setWebviewZoom(1.25)).resolves.toBeUndefined();
  });

  it('asks the host to zoom the web view', async () => {
    const calls = hostAnswering(() => Promise.resolve(null));
    await setWebviewZoom(1.1);
    expect(calls).toEqual([['webview.set_zoom', { value: 1.1 }]]);
  });

  it('swallows a refusal of the host and skips unusable factors', async () => {
    const calls = hostAnswering(() => Promise.reject(new Error('not allowed')));
    await expect(setWebviewZoom(0.9)).resolves.toBeUndefined();
    await setWebviewZoom(Number.NaN);
    await setWebviewZoom(0);
    expect(calls).toEqual([['webview.set_zoom', { value: 0.9 }]]);
  });
});
