import type { ObjectPlain } from './types';

let counter = 1;

/** The next display number (then the counter moves on). */
export function nextDisplayId(): number {
  return counter++;
}

/** Counter = largest display number among them + 1 (1 when none). */
export function resetDisplayIdCounter(items: readonly { displayId?: number }[]): void {
  let max = 0;
  for (const item of items) {
    const id = item.displayId;
    if (typeof id === 'number' && Number.isFinite(id) && id > max) max = id;
  }
  counter = Math.floor(max) + 1;
}

export function peekDisplayIdCounter(): number {
  return counter;
}

/**
 * Numbers a loaded document: the counter first continues after the largest number
 * present, then records without one are numbered, so no number is given twice.
 */
export function numberLoadedPlains<T extends ObjectPlain>(plains: readonly T[]): T[] {
  resetDisplayIdCounter(plains);
  return plains.map((plain) => (plain.displayId === undefined ? ({ ...plain, displayId: nextDisplayId() } as T) : plain));
}
