// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { exists, LARGE_FILE_BYTES, mkdir, readDir, readFile, readTextFile, remove, stat, writeFile, writeTextFile, resetMemoryStore } from './fs';
import { appDataDir, dirname, dirnameLocal, join, joinLocal, MEMORY_APP_DATA_DIR } from './path';

// A stand-in for the host's bridge that records the calls and answers from a table.
function installBridge(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const calls: Array<[string, Record<string, unknown>]> = [];
  window.__VARNEL_HOST__ = {
    invoke: async (cmd, args = {}) => {
      calls.push([cmd, args]);
      const answer = answers[cmd];
      if (!answer) throw `unknown command \`${cmd}\``;
      return answer(args);
    },
    listen: () => () => {},
  };
  return calls;
}

afterEach(() => {
  delete window.__VARNEL_HOST__;
});

describe('outside the host: the in-memory store', () => {
  beforeEach(() => resetMemoryStore());

  it('keeps files in the app-data folder for the page life', async () => {
    const dir = await appDataDir();
    expect(dir).toBe(MEMORY_APP_DATA_DIR);
    await mkdir(`${dir}/parts/sub`, { recursive: true });
    await writeTextFile(`${dir}/parts/a.json`, '{"設計":1}');
    await writeFile(`${dir}/parts/b.bin`, new Uint8Array([0, 255]));
    expect(await readTextFile(`${dir}/parts/a.json`)).toBe('{"設計":1}');
    expect(Array.from(await readFile(`${dir}/parts/b.bin`))).toEqual([0, 255]);
    expect((await readDir(`${dir}/parts`)).map((e) => [e.name, e.isDirectory]).sort()).toEqual([
      ['a.json', false],
      ['b.bin', false],
      ['sub', true],
    ]);
    expect((await stat(`${dir}/parts/b.bin`)).size).toBe(2);
    expect(await exists(`${dir}/parts/../parts/a.json`)).toBe(true);
  });

  it('fails like a file system does', async () => {
    const dir = await appDataDir();
    await expect(readTextFile(`${dir}/none.json`)).rejects.toThrow(/no such file/);
    await expect(writeTextFile(`${dir}/no/folder.json`, 'x')).rejects.toThrow(/no such file/);
    await expect(mkdir(`${dir}/x/y`)).rejects.toThrow(/no such file/);
    await mkdir(`${dir}/full/inner`, { recursive: true });
    await expect(remove(`${dir}/full`)).rejects.toThrow(/not empty/);
    await remove(`${dir}/full`, { recursive: true });
    expect(await exists(`${dir}/full/inner`)).toBe(false);
  });
});

describe('inside the host', () => {
  it('sends bytes as base64 and turns the answer back into bytes', async () => {
    const calls = installBridge({
      'fs.write_file': () => null,
      'fs.read_file': () => 'AAEC/v8=',
    });
    await writeFile('/data/b.bin', new Uint8Array([0, 1, 2, 254, 255]));
    expect(calls[0]).toEqual(['fs.write_file', { path: '/data/b.bin', data: 'AAEC/v8=' }]);
    expect(Array.from(await readFile('/data/b.bin'))).toEqual([0, 1, 2, 254, 255]);
  });

  it('sends large contents as bytes, small ones as base64, and reads bytes as they are', async () => {
    const calls = installBridge({ 'fs.write_file': () => null });
    const sent: Array<[string, number]> = [];
    // The host's bridge with its byte transfers.
    const withBytes = {
      ...window.__VARNEL_HOST__!,
      writeBytes: async (path: string, bytes: Uint8Array) => {
        sent.push([path, bytes.byteLength]);
      },
      readBytes: async (path: string) => {
        if (path === '/etc/passwd') throw 'path not allowed: /etc/passwd';
        return new Uint8Array([7, 8]);
      },
    };
    window.__VARNEL_HOST__ = withBytes;

    await writeFile('/data/small.bin', new Uint8Array(LARGE_FILE_BYTES));
    await writeFile('/data/large.bin', new Uint8Array(LARGE_FILE_BYTES + 1));
    expect(calls.map(([cmd, args]) => [cmd, args.path])).toEqual([['fs.write_file', '/data/small.bin']]);
    expect(sent).toEqual([['/data/large.bin', LARGE_FILE_BYTES + 1]]);
    expect(Array.from(await readFile('/data/b.bin'))).toEqual([7, 8]);
    await expect(readFile('/etc/passwd')).rejects.toBe('path not allowed: /etc/passwd');
  });

  it('uses the host commands by their names and passes refusals on', async () => {
    const calls = installBridge({
      'fs.exists': () => true,
      'fs.mkdir': () => null,
      'fs.remove': () => null,
      'fs.read_text_file': () => {
        throw 'path not allowed: /etc/passwd';
      },
      'path.join': (args) => (args.paths as string[]).join('/'),
      'path.dirname': () => '/a',
    });
    expect(await exists('/a/b')).toBe(true);
    await mkdir('/a/b', { recursive: true });
    await remove('/a/b');
    expect(await join('/a', 'b')).toBe('/a/b');
    expect(await dirname('/a/b')).toBe('/a');
    await expect(readTextFile('/etc/passwd')).rejects.toBe('path not allowed: /etc/passwd');
    expect(calls.map(([cmd, args]) => [cmd, args])).toEqual([
      ['fs.exists', { path: '/a/b' }],
      ['fs.mkdir', { path: '/a/b', recursive: true }],
      ['fs.remove', { path: '/a/b', recursive: false }],
      ['path.join', { paths: ['/a', 'b'] }],
      ['path.dirname', { path: '/a/b' }],
      ['fs.read_text_file', { path: '/etc/passwd' }],
    ]);
  });
});

describe('local path rules', () => {
  it.each([
    [['/a', 'b', 'c.json'], '/a/b/c.json'],
    [['/a/', 'b'], '/a/b'],
    [['/a', '', 'b'], '/a/b'],
    [['/a', '/b'], '/b'],
    [['a', 'b'], 'a/b'],
  ])('joins %j', (parts, joined) => {
    expect(joinLocal(...parts)).toBe(joined);
  });

  it.each([
    ['/a/b/c.json', '/a/b'],
    ['/a/b/', '/a'],
    ['/a', '/'],
  ])('dirname of %s', (path, dir) => {
    expect(dirnameLocal(path)).toBe(dir);
  });

  it('has no folder for a bare name or the root', () => {
    expect(() => dirnameLocal('name.txt')).toThrow(/no folder/);
    expect(() => dirnameLocal('/')).toThrow(/no folder/);
  });
});
