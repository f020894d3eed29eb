import { afterEach, describe, expect, it } from 'vitest';
import { SETTINGS_KEYS, createSettingsStore, type PreferencesStorage } from '../foundation/settingsStore';
import { followZoomPreference, setWebviewZoom } from './webview';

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

describe('followZoomPreference', () => {
  function storeWithZoom(stored: string) {
    const map = new Map<string, string>([[SETTINGS_KEYS.uiZoom, stored]]);
    const storage: PreferencesStorage = {
      getItem: (key) => map.get(key) ?? null,
      setItem: (key, value) => void map.set(key, value),
      removeItem: (key) => void map.delete(key),
    };
    return createSettingsStore({ storage, devicePixelRatio: 1, language: 'ja' });
  }

  it('zooms the web view to the stored value, then on a change only', () => {
    const store = storeWithZoom('1.25');
    const zooms: number[] = [];
    const stop = followZoomPreference(store, (value) => {
      zooms.push(value);
    });
    expect(zooms).toEqual([1.25]);
    store.getState().setUiZoom(1.25);
    store.getState().setUiZoom(0.9);
    store.getState().setUiZoom(3);
    expect(zooms).toEqual([1.25, 0.9, 1]);
    stop();
    store.getState().setUiZoom(1.1);
    expect(zooms).toEqual([1.25, 0.9, 1]);
  });

  it('a failing zoom leaves the preference working', () => {
    const store = storeWithZoom('1');
    followZoomPreference(store, () => {
      throw new Error('no web view');
    });
    store.getState().setUiZoom(0.9);
    expect(store.getState().uiZoom).toBe(0.9);
  });
});
