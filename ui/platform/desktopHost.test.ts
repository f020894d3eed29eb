import { afterEach, describe, expect, it } from 'vitest';
import { invokeHostCommand, isDesktopHost } from './desktopHost';

const g = globalThis as { window?: { __VARNEL_HOST__?: unknown } };

describe('desktop host test', () => {
  afterEach(() => {
    delete g.window;
  });

  it('is false without the host marker and calls reject', async () => {
    g.window = {};
    expect(isDesktopHost()).toBe(false);
    await expect(invokeHostCommand('get_device_info')).rejects.toThrow(/not running in the desktop host/);
  });

  it('is true with the marker and passes name and arguments through', async () => {
    const calls: unknown[] = [];
    g.window = {
      __VARNEL_HOST__: {
        invoke: (cmd: string, args: unknown) => {
          calls.push([cmd, args]);
          return Promise.resolve('ok');
        },
        listen: () => () => {},
      },
    };
    expect(isDesktopHost()).toBe(true);
    await expect(invokeHostCommand('secure_store_get', { key: 'k' })).resolves.toBe('ok');
    expect(calls).toEqual([['secure_store_get', { key: 'k' }]]);
  });
});
