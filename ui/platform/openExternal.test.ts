import { afterEach, describe, expect, it, vi } from 'vitest';
import { openExternal } from './opener';

const g = globalThis as { window?: unknown };

describe('openExternal', () => {
  afterEach(() => {
    delete g.window;
    vi.restoreAllMocks();
  });

  it.each([
    ['https://varnel.example/guide', true],
    ['http://127.0.0.1:8080/a?b=c', true],
    ['mailto:someone@example.com', false],
    ['file:///etc/passwd', false],
    ['javascript:alert(1)', false],
    ['not an address', false],
    ['', false],
  ])('%s opens: %s', async (address, opens) => {
    const opened: string[] = [];
    g.window = { open: (url: string) => opened.push(url) };
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await openExternal(address);
    expect(opened).toEqual(opens ? [address] : []);
    expect(warn).toHaveBeenCalledTimes(opens ? 0 : 1);
  });

  it('hands a web address to the host opener inside the desktop host', async () => {
    const calls: unknown[] = [];
    g.window = {
      __VARNEL_HOST__: {
        invoke: (cmd: string, args: unknown) => {
          calls.push([cmd, args]);
          return Promise.resolve(null);
        },
        listen: () => () => {},
      },
    };
    await openExternal('https://varnel.example/');
    await openExternal('ftp://varnel.example/');
    expect(calls).toEqual([['opener.open', { path: 'https://varnel.example/' }]]);
  });
});
