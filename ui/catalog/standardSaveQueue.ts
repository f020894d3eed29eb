// Writes of edited standard sets, one queue per set: a delayed save that restarts with every
// change, saves at once for adds and deletes, and a flush for when the editor goes away or the
// window closes. Each write reads the set as the store holds it when the write starts, and the
// writes of one set never overlap, so the last write on disk is always the newest state.
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { saveUserSet } from './standardPersistence';
import { standardSetStore } from './standardSetStore';
import type { StandardSet } from './standardTypes';

export const STANDARD_SAVE_DELAY_MS = 500;
const LONG_TOAST = 6000;

export type SaveFailureKind = 'delayed' | 'immediate';

export interface StandardSaveQueueDeps {
  read(setId: string): StandardSet | undefined;
  write(set: StandardSet): Promise<unknown>;
  onFailure(kind: SaveFailureKind, set: StandardSet, error: unknown): void;
  delayMs?: number;
}

interface SetQueue {
  timer: ReturnType<typeof setTimeout> | undefined;
  /** The end of the writes started or waiting for this set. */
  tail: Promise<void>;
  /** A write is waiting behind a running one; a further request joins it. */
  waiting: Promise<void> | undefined;
  /** Whether a failure of the waiting write is reported as a delayed or an immediate save. */
  waitingKind: SaveFailureKind;
}

export interface StandardSaveQueue {
  /** Restarts the set's delay; the set is written when it runs out. */
  schedule(setId: string): void;
  /** Writes the set now (dropping its delay); resolves once written or failed. */
  saveNow(setId: string): Promise<void>;
  /** Starts the delayed writes at once; resolves when every write of these sets has ended. */
  flush(setId?: string): Promise<void>;
  /** Whether a delayed write is waiting for its timer. */
  isPending(setId: string): boolean;
}

export function createStandardSaveQueue(deps: StandardSaveQueueDeps): StandardSaveQueue {
  const delay = deps.delayMs ?? STANDARD_SAVE_DELAY_MS;
  const queues = new Map<string, SetQueue>();

  const queueOf = (setId: string): SetQueue => {
    let queue = queues.get(setId);
    if (!queue) {
      queue = { timer: undefined, tail: Promise.resolve(), waiting: undefined, waitingKind: 'delayed' };
      queues.set(setId, queue);
    }
    return queue;
  };

  const stopTimer = (queue: SetQueue) => {
    if (queue.timer !== undefined) clearTimeout(queue.timer);
    queue.timer = undefined;
  };

  const writeOnce = async (setId: string, queue: SetQueue): Promise<void> => {
    queue.waiting = undefined;
    const kind = queue.waitingKind;
    const set = deps.read(setId);
    if (!set?.editable) return;
    try {
      await deps.write(set);
    } catch (error) {
      deps.onFailure(kind, set, error);
    }
  };

  // Writes that wait behind a running one merge: the one write reads the newest state.
  const enqueue = (setId: string, kind: SaveFailureKind): Promise<void> => {
    const queue = queueOf(setId);
    stopTimer(queue);
    if (queue.waiting) {
      if (kind === 'immediate') queue.waitingKind = 'immediate';
      return queue.waiting;
    }
    queue.waitingKind = kind;
    const run = queue.tail.then(() => writeOnce(setId, queue));
    queue.waiting = run;
    queue.tail = run;
    return run;
  };

  return {
    schedule(setId) {
      const queue = queueOf(setId);
      stopTimer(queue);
      queue.timer = setTimeout(() => {
        queue.timer = undefined;
        void enqueue(setId, 'delayed');
      }, delay);
    },
    saveNow(setId) {
      return enqueue(setId, 'immediate');
    },
    async flush(setId) {
      const ids = setId === undefined ? [...queues.keys()] : [setId];
      await Promise.all(
        ids.map((id) => {
          const queue = queues.get(id);
          if (!queue) return Promise.resolve();
          return queue.timer !== undefined ? enqueue(id, 'delayed') : queue.tail;
        }),
      );
    },
    isPending(setId) {
      return queues.get(setId)?.timer !== undefined;
    },
  };
}

/** What the user is told when a write fails. */
export function reportStandardSaveFailure(kind: SaveFailureKind, set: StandardSet, error: unknown): void {
  console.warn('[StandardEditorModal] saveUserSet failed:', error);
  if (kind === 'delayed') {
    notify(t('dialog.saveFailed'), { severity: 'error' });
  } else {
    // the add, copy or delete was already reported as done: the user must learn it is not on disk
    notify(t('dialog.setSaveFailedMayLoseTpl', { name: set.name }), { severity: 'warning', duration: LONG_TOAST });
  }
}

/** The queue of the running program, over the store and the app-data files. */
export const standardSaveQueue = createStandardSaveQueue({
  read: (setId) => standardSetStore.getState().sets.find((s) => s.id === setId),
  write: saveUserSet,
  onFailure: reportStandardSaveFailure,
});

/** Writes every edited set that is still waiting; for the window's close. */
export function flushStandardSaves(): Promise<void> {
  return standardSaveQueue.flush();
}
