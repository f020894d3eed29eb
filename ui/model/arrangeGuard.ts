// An animated arranging action keeps its undo snapshot open until its animation
// ends. Any other store action first settles it (jumps to the end and commits),
// so no step is ever recorded half-way.

interface Running {
  finish(): void;
}

let running: Running | null = null;

export function beginArranging(finish: () => void): Running {
  settleArranging();
  const entry: Running = { finish };
  running = entry;
  return entry;
}

/** Ends the entry if it is still the running one; true when it was. */
export function endArranging(entry: Running): boolean {
  if (running !== entry) return false;
  running = null;
  return true;
}

/** True while the entry is the running one (it was neither ended nor settled). */
export function isArrangingEntry(entry: Running): boolean {
  return running === entry;
}

/** Finishes a running animated action at once; true when one was running. */
export function settleArranging(): boolean {
  const entry = running;
  if (!entry) return false;
  running = null;
  entry.finish();
  return true;
}

export function isArranging(): boolean {
  return running !== null;
}
