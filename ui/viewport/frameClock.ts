// Time and animation frames of the engine. Tests swap in a manual clock so
// frame-rate sampling and camera flights run without real time passing.

export interface FrameClock {
  now(): number;
  requestFrame(callback: (time: number) => void): number;
  cancelFrame(handle: number): void;
}

export const browserClock: FrameClock = {
  now: () => (typeof performance !== 'undefined' ? performance.now() : Date.now()),
  requestFrame: (callback) =>
    typeof requestAnimationFrame === 'function'
      ? requestAnimationFrame(callback)
      : (setTimeout(() => callback(browserClock.now()), 16) as unknown as number),
  cancelFrame: (handle) => {
    if (typeof cancelAnimationFrame === 'function') cancelAnimationFrame(handle);
    else clearTimeout(handle);
  },
};

/** A clock advanced by hand; `step` runs the frames requested so far. */
export class ManualClock implements FrameClock {
  time = 0;
  private nextHandle = 1;
  private callbacks = new Map<number, (time: number) => void>();

  now(): number {
    return this.time;
  }
  requestFrame(callback: (time: number) => void): number {
    const handle = this.nextHandle++;
    this.callbacks.set(handle, callback);
    return handle;
  }
  cancelFrame(handle: number): void {
    this.callbacks.delete(handle);
  }
  get pendingFrames(): number {
    return this.callbacks.size;
  }
  /** Advances the time by ms and runs one round of the frames waiting. */
  step(ms: number): void {
    this.time += ms;
    const due = [...this.callbacks.values()];
    this.callbacks.clear();
    for (const callback of due) callback(this.time);
  }
  /** Runs frames of `frameMs` until `totalMs` passed. */
  run(totalMs: number, frameMs = 16): void {
    const end = this.time + totalMs;
    while (this.time + frameMs <= end + 1e-9) this.step(frameMs);
  }
}

/**
 * Eased animations on frames; each ends with a call at t = 1, unless `stop.stopped` is set
 * before it: then no further step runs and the promise never settles.
 */
export function runAnimation(clock: FrameClock, durationMs: number, step: (t: number) => void, stop?: { readonly stopped: boolean }): Promise<void> {
  return new Promise((resolve) => {
    const start = clock.now();
    if (!(durationMs > 0)) {
      step(1);
      resolve();
      return;
    }
    const frame = () => {
      if (stop?.stopped) return;
      const t = Math.min(1, (clock.now() - start) / durationMs);
      step(t);
      if (t >= 1) resolve();
      else clock.requestFrame(frame);
    };
    clock.requestFrame(frame);
  });
}

export const easeOutCubic = (t: number): number => 1 - (1 - t) ** 3;
export const easeInCubic = (t: number): number => t ** 3;
