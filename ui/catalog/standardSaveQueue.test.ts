import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createStandardSaveQueue, STANDARD_SAVE_DELAY_MS, type SaveFailureKind } from './standardSaveQueue';
import type { StandardSet } from './standardTypes';

const setOf = (id: string, version: string, editable = true): StandardSet => ({ id, name: id, version, editable, region: 'ja-JP', standards: [] });

/** A store of sets whose version counts the edits, and a disk that records each write. */
function harness(opts: { failing?: boolean; slow?: boolean } = {}) {
  const sets = new Map<string, StandardSet>([
    ['a', setOf('a', '0')],
    ['b', setOf('b', '0')],
    ['preset', setOf('preset', '0', false)],
  ]);
  const writes: string[] = [];
  const failures: { kind: SaveFailureKind; id: string }[] = [];
  const releases: (() => void)[] = [];
  const queue = createStandardSaveQueue({
    read: (id) => sets.get(id),
    write: async (set) => {
      if (opts.slow) await new Promise<void>((resolve) => releases.push(resolve));
      writes.push(`${set.id}@${set.version}`);
      if (opts.failing) throw new Error('disk full');
    },
    onFailure: (kind, set) => failures.push({ kind, id: set.id }),
  });
  const edit = (id: string) => {
    const set = sets.get(id)!;
    sets.set(id, { ...set, version: String(Number(set.version) + 1) });
    queue.schedule(id);
  };
  return { queue, edit, writes, failures, releases, sets };
}

const settle = async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};

describe('standard save queue', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('writes five quick changes once, with the last state, after the pause', async () => {
    const h = harness();
    for (let i = 0; i < 5; i++) {
      h.edit('a');
      await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS - 100);
    }
    expect(h.writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(100);
    expect(h.writes).toEqual(['a@5']);
  });

  it('keeps one timer per set', async () => {
    const h = harness();
    h.edit('a');
    await vi.advanceTimersByTimeAsync(300);
    h.edit('b');
    await vi.advanceTimersByTimeAsync(200);
    expect(h.writes).toEqual(['a@1']);
    await vi.advanceTimersByTimeAsync(300);
    expect(h.writes).toEqual(['a@1', 'b@1']);
  });

  it('flush writes a waiting change at once and the timer never writes it again', async () => {
    const h = harness();
    h.edit('a');
    h.edit('b');
    await h.queue.flush('a');
    expect(h.writes).toEqual(['a@1']);
    expect(h.queue.isPending('a')).toBe(false);
    expect(h.queue.isPending('b')).toBe(true);
    await h.queue.flush();
    expect(h.writes).toEqual(['a@1', 'b@1']);
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS * 2);
    expect(h.writes).toEqual(['a@1', 'b@1']);
  });

  it('an immediate save takes the waiting change along', async () => {
    const h = harness();
    h.edit('a');
    await h.queue.saveNow('a');
    expect(h.writes).toEqual(['a@1']);
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS);
    expect(h.writes).toEqual(['a@1']);
  });

  it('never overlaps writes of one set; requests during a write merge into one later write', async () => {
    const h = harness({ slow: true });
    const first = h.queue.saveNow('a');
    await settle();
    h.edit('a');
    const second = h.queue.saveNow('a');
    h.edit('a');
    const third = h.queue.saveNow('a');
    expect(second).toBe(third);
    h.releases.shift()!();
    await first;
    await settle();
    // the second write has started (reading the newest state) but waits for the disk
    expect(h.writes).toEqual(['a@0']);
    h.releases.shift()!();
    await third;
    expect(h.writes).toEqual(['a@0', 'a@2']);
  });

  type Harness = ReturnType<typeof harness>;
  const startDelayed = (h: Harness): void => h.edit('a');
  const startNow = (h: Harness): void => void h.queue.saveNow('a');
  it.each([
    ['delayed', startDelayed, 'delayed'],
    ['immediate', startNow, 'immediate'],
  ] as const)('reports a failed %s write by its kind', async (_name, start, kind) => {
    const h = harness({ failing: true });
    start(h);
    await vi.advanceTimersByTimeAsync(STANDARD_SAVE_DELAY_MS);
    expect(h.failures).toEqual([{ kind, id: 'a' }]);
  });

  it('writes nothing for a read-only or vanished set', async () => {
    const h = harness();
    h.queue.schedule('preset');
    h.queue.schedule('gone');
    await h.queue.flush();
    expect(h.writes).toEqual([]);
  });
});
