// @vitest-environment happy-dom
import * as nodeFs from 'node:fs';
import * as nodePath from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  autoSaveFileName,
  autoSaveKey,
  deleteAutoSave,
  listAutoSaves,
  parseAutoSaveFileName,
  planAutoSavePrune,
  pruneAutoSaves,
  readAutoSaveThumbnail,
  writeAutoSave,
  type AutoSaveWriter,
  type BackupEntry,
} from './autoSave';
import { installTestHost, type TestHost } from './testHost';

describe('backup names', () => {
  it.each([
    [null, 'unsaved'],
    ['', 'unsaved'],
    ['a', '2b606'],
    // Long paths wrap in 32 bits and read back unsigned.
    ['/home/user/Documents/varnel-v4/本棚 (大).tarvo4', djb2('/home/user/Documents/varnel-v4/本棚 (大).tarvo4')],
  ])('the key of %j is %s', (path, key) => expect(autoSaveKey(path)).toBe(key));

  it.each([
    ['unsaved__1700000000000.tarvo4', { key: 'unsaved', timestamp: 1700000000000 }],
    ['a__b__1700000000000.tarvo4', { key: 'a__b', timestamp: 1700000000000 }],
    ['__1700000000000.tarvo4', null],
    ['unsaved__soon.tarvo4', null],
    ['unsaved__.tarvo4', null],
    ['unsaved_1700000000000.tarvo4', null],
    ['unsaved__1700000000000.tarvo', null],
    ['unsaved__1700000000000.tarvo4.tmp', null],
  ])('%s parses as %j', (name, parsed) => expect(parseAutoSaveFileName(name)).toEqual(parsed));

  it('names round trip', () => {
    expect(parseAutoSaveFileName(autoSaveFileName('2b606', 1234))).toEqual({ key: '2b606', timestamp: 1234 });
  });
});

// The hash written out the long way, as a second reading of the rule.
function djb2(text: string): string {
  let h = 5381n;
  for (const c of text.split('').map((ch) => BigInt(ch.charCodeAt(0)))) h = BigInt.asIntN(32, h * 33n + c);
  return BigInt.asUintN(32, h).toString(16);
}

describe('prune plans', () => {
  const entry = (key: string, mtime: number, size = 1): BackupEntry => ({ key, path: `${key}@${mtime}`, mtime, size });
  const options = { maxGenerations: 5, maxSizeBytes: 1000, unsavedKey: 'unsaved', unsavedMaxGenerations: 20 };

  it('a sixth backup of a file deletes the oldest of that file only', () => {
    const entries = [1, 2, 3, 4, 5, 6].map((t) => entry('f1', t)).concat([entry('f2', 0), entry('unsaved', 0)]);
    expect(planAutoSavePrune(entries, options)).toEqual(['f1@1']);
  });

  it('backups written within one clock tick go oldest first by the time in their names', () => {
    const entries = [3, 1, 2].map((t) => ({ key: 'f', path: `f@${t}`, mtime: 50, size: 1, timestamp: t }));
    expect(planAutoSavePrune(entries, { ...options, maxGenerations: 2 })).toEqual(['f@1']);
    expect(planAutoSavePrune(entries, { ...options, maxSizeBytes: 1 })).toEqual(['f@1', 'f@2']);
  });

  it('unbound documents keep 20 backups', () => {
    const entries = Array.from({ length: 21 }, (_, i) => entry('unsaved', 100 - i));
    expect(planAutoSavePrune(entries, options)).toEqual(['unsaved@80']);
    expect(planAutoSavePrune(entries.slice(0, 20), options)).toEqual([]);
  });

  it('beyond the size limit the oldest backups of any document go first, even the only one of a file', () => {
    const entries = [entry('only', 1, 400), entry('f', 2, 400), entry('f', 3, 400), entry('g', 4, 300)];
    expect(planAutoSavePrune(entries, options)).toEqual(['only@1', 'f@2']);
  });

  it.each([
    ['generations below 1 count as 1', { maxGenerations: 0 }, ['f@1']],
    ['fractions of generations are cut', { maxGenerations: 1.9 }, ['f@1']],
    ['a negative size limit counts as 0', { maxSizeBytes: -5 }, ['f@1', 'f@2', 'unsaved@1', 'unsaved@2']],
    ['unsaved generations default to the generations', { maxGenerations: 1, unsavedMaxGenerations: undefined }, ['f@1', 'unsaved@1']],
  ] as const)('%s', (_, changed, doomed) => {
    const entries = [entry('f', 1), entry('f', 2), entry('unsaved', 1), entry('unsaved', 2)];
    const plan = planAutoSavePrune(entries, { ...options, maxGenerations: 2, ...changed });
    expect(plan.sort()).toEqual([...doomed].sort());
  });

  it('never deletes the kept backup, even when it alone passes the limit or its clock is behind', () => {
    const entries = [entry('f', 1, 10), entry('f', 9, 10), entry('f', 5, 5000)];
    expect(planAutoSavePrune(entries, { ...options, maxGenerations: 1, keepPath: 'f@5' }).sort()).toEqual(['f@1', 'f@9']);
    expect(planAutoSavePrune([entry('g', 1, 10), ...entries], { ...options, keepPath: 'f@5' }).sort()).toEqual(['f@1', 'f@9', 'g@1']);
  });
});

describe('backups on disk', () => {
  let host: TestHost;
  let fingerprint: string;
  let serialized: string;
  const writer: AutoSaveWriter = { fingerprint: () => fingerprint, serialize: () => ({ json: serialized }) };
  const folder = () => nodePath.join(host.appDataDir, 'autosave');
  const files = () => (nodeFs.existsSync(folder()) ? nodeFs.readdirSync(folder()).sort() : []);
  const write = (path: string | null, now: number, last: string | null, limits = { generations: 5, bytes: 1e9 }, onStart?: () => void) =>
    writeAutoSave([], path, now, limits.generations, limits.bytes, last, onStart, writer);

  beforeEach(() => {
    host = installTestHost();
    fingerprint = 'doc 1';
    serialized = JSON.stringify({ version: '4', thumbnail: 'data:image/png;base64,AA==' });
  });
  afterEach(() => {
    host.dispose();
    vi.restoreAllMocks();
  });

  it('writes a backup into the autosave folder it makes, and skips one when nothing changed', async () => {
    const onStart = vi.fn();
    const first = await write(null, 1000, null, undefined, onStart);
    expect(first).toEqual({ skipped: false, path: nodePath.join(folder(), 'unsaved__1000.tarvo4'), fingerprint: 'doc 1' });
    expect(nodeFs.readFileSync(first.path!, 'utf8')).toBe(serialized);
    expect(await write(null, 2000, first.fingerprint, undefined, onStart)).toEqual({ skipped: true, path: null, fingerprint: 'doc 1' });
    expect(onStart).toHaveBeenCalledOnce();
    fingerprint = 'doc 2';
    expect((await write('/home/u/a.tarvo4', 3000, first.fingerprint)).path).toBe(nodePath.join(folder(), `${autoSaveKey('/home/u/a.tarvo4')}__3000.tarvo4`));
    expect(files()).toHaveLength(2);
  });

  it('writes nothing outside the host but still gives the fingerprint', async () => {
    host.dispose();
    expect(await write(null, 1, null)).toEqual({ skipped: false, path: null, fingerprint: 'doc 1' });
    host = installTestHost();
  });

  it('prunes after writing and keeps the backup just written even when it alone is too large', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    for (let t = 1; t <= 3; t++) await write('/p', t, null, { generations: 2, bytes: 1e9 });
    expect(files()).toEqual([`${autoSaveKey('/p')}__2.tarvo4`, `${autoSaveKey('/p')}__3.tarvo4`]);
    expect(warn).not.toHaveBeenCalled();
    serialized = 'x'.repeat(500);
    const big = await write(null, 4, null, { generations: 5, bytes: 100 });
    expect(files()).toEqual(['unsaved__4.tarvo4']);
    expect(big.path).toBe(nodePath.join(folder(), 'unsaved__4.tarvo4'));
    await write(null, 5, null, { generations: 5, bytes: 100 });
    expect(files()).toEqual(['unsaved__5.tarvo4']);
    expect(warn).toHaveBeenCalledOnce();
    expect(String(warn.mock.calls[0][0])).toMatch(/alone exceeds/);
  });

  it('lists backups newest first with size and time, skipping other files, and reads their thumbnails', async () => {
    expect(await listAutoSaves()).toEqual([]);
    await write(null, 1000, null);
    await write('/p', 2000, null);
    nodeFs.writeFileSync(nodePath.join(folder(), 'notes.txt'), 'x');
    nodeFs.mkdirSync(nodePath.join(folder(), 'folder__4000.tarvo4'));
    nodeFs.writeFileSync(nodePath.join(folder(), 'broken__3000.tarvo4'), '{');
    nodeFs.utimesSync(nodePath.join(folder(), 'unsaved__1000.tarvo4'), 10, 10);
    nodeFs.utimesSync(nodePath.join(folder(), `${autoSaveKey('/p')}__2000.tarvo4`), 20, 20);
    nodeFs.utimesSync(nodePath.join(folder(), 'broken__3000.tarvo4'), 30, 30);
    const items = await listAutoSaves();
    expect(items.map((i) => [i.key, i.timestamp, i.size, i.thumbnail])).toEqual([
      ['broken', 30_000, 1, ''],
      [autoSaveKey('/p'), 20_000, serialized.length, ''],
      ['unsaved', 10_000, serialized.length, ''],
    ]);
    expect(await readAutoSaveThumbnail(items[1].path)).toBe('data:image/png;base64,AA==');
    expect(await readAutoSaveThumbnail(items[0].path)).toBe('');
    expect(await readAutoSaveThumbnail(nodePath.join(folder(), 'gone__1.tarvo4'))).toBe('');
    await deleteAutoSave(items[0].path);
    await deleteAutoSave(items[0].path);
    expect((await listAutoSaves()).map((i) => i.key)).toEqual([autoSaveKey('/p'), 'unsaved']);
  });

  it('a pruning failure leaves the backup written', async () => {
    await write('/p', 1, null);
    const bridge = window.__VARNEL_HOST__!;
    const invoke = bridge.invoke.bind(bridge);
    window.__VARNEL_HOST__ = { ...bridge, invoke: (cmd, args) => (cmd === 'fs.read_dir' ? Promise.reject(new Error('busy')) : invoke(cmd, args)) };
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect((await write('/p', 2, null, { generations: 1, bytes: 1e9 })).skipped).toBe(false);
    window.__VARNEL_HOST__ = bridge;
    expect(files()).toHaveLength(2);
    await pruneAutoSaves(1, 1e9);
    expect(files()).toEqual([`${autoSaveKey('/p')}__2.tarvo4`]);
  });
});
