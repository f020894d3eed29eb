// Wheel steps on a gizmo handle. Every step reaches the document at once
// (a save or copy in the next second sees it); only the undo step waits: a
// series of steps becomes one undo step 1000 ms after the last one, or earlier
// when anything else ends it (a press, undo, redo, unmount, another edit).
import { lengthInputStep } from '../foundation/units';
import { appModeStore } from '../model/appModeStore';
import { historyStore } from '../model/historyStore';
import { hasPendingSnapshot, objectStore } from '../model/objectStore';
import type { FrameClock } from './frameClock';

export const WHEEL_HISTORY_COMMIT_MS = 1000;
export const WHEEL_ROTATE_STEP_DEG = 0.5;

/** The gizmo side of a wheel edit (the manipulator implements it). */
export interface WheelEditTarget {
  /** False while nothing can take the wheel: no gizmos, or a drag is running. */
  canTakeWheel(): boolean;
  /**
   * The key of the hovered handle that takes the wheel ("move:<axis>", "rotate:<axis>",
   * "scale:<direction>", "scale:protractor", "edge:<cone>"), or null.
   */
  wheelHandleKey(): string | null;
  /** One step (+1 away from the user) reported as a drag would be, snapping off; true when something changed. */
  applyWheelStep(direction: 1 | -1): boolean;
  /** Writes the selection's placement, size and angle into the store without an undo step. */
  writeWheelStepToStore(): void;
  /**
   * Shows the balloon for the key: opened anew (`opened`) or refreshed; `accumulated` is the
   * series' total for move (metres) and rotate (degrees), null where the balloon shows the value itself.
   */
  showWheelBalloon(key: string, opened: boolean, accumulated: number | null): void;
}

export function isWheelEditTarget(value: unknown): value is WheelEditTarget {
  const v = value as Partial<WheelEditTarget> | null;
  return !!v && typeof v.applyWheelStep === 'function' && typeof v.wheelHandleKey === 'function' && typeof v.canTakeWheel === 'function';
}

interface WheelEventLike {
  deltaY: number;
  preventDefault(): void;
  stopImmediatePropagation(): void;
}

export class WheelEdits {
  private pending = false;
  /** The undo stack right after the series' snapshot: a new array means another edit ended the series. */
  private undoMark: unknown = null;
  private dueAt: number | null = null;
  private frame: number | null = null;
  private balloonKey: string | null = null;
  private accumulated = 0;
  private removePressListener: (() => void) | null = null;
  private adjustingNow = false;

  constructor(
    private readonly clock: FrameClock,
    private readonly target: () => WheelEditTarget | null,
    private readonly pressTarget: () => EventTarget | null = () => (typeof window !== 'undefined' ? window : null),
  ) {}

  /** True while a series holds the open undo snapshot: other undo brackets must leave it alone. */
  get seriesPending(): boolean {
    return this.seriesOpen();
  }

  /** True only while one wheel step is applied: snapping stays off for it. */
  get adjusting(): boolean {
    return this.adjustingNow;
  }

  /** An edit when a hovered handle takes the step; true when the event was consumed. */
  onWheel(event: WheelEventLike): boolean {
    const target = this.target();
    if (!target || !target.canTakeWheel()) return false;
    if (appModeStore.getState().isCutListOrPrintMode()) return false;
    const key = target.wheelHandleKey();
    if (key === null) return false;
    const direction: 1 | -1 = event.deltaY < 0 ? 1 : -1;
    const opened = this.openSeries();
    let changed: boolean;
    this.adjustingNow = true;
    try {
      changed = target.applyWheelStep(direction);
    } finally {
      this.adjustingNow = false;
    }
    if (!changed) {
      if (opened) this.commit();
      return false;
    }
    target.writeWheelStepToStore();
    const newKey = key !== this.balloonKey;
    if (newKey) {
      this.balloonKey = key;
      this.accumulated = 0;
    }
    target.showWheelBalloon(key, newKey, this.accumulate(key, direction));
    this.schedule();
    event.preventDefault();
    event.stopImmediatePropagation();
    return true;
  }

  /** Ends a pending series as one undo step (the timer, a press, undo, redo, unmount). */
  commit(): void {
    this.cancelTimer();
    this.removePressListener?.();
    this.removePressListener = null;
    const mine = this.seriesOpen();
    this.pending = false;
    this.undoMark = null;
    if (mine) objectStore.getState().commitPendingSnapshot();
  }

  /** Forgets the balloon's key and total (a balloon opened by hover or drag starts afresh). */
  resetBalloon(): void {
    this.balloonKey = null;
    this.accumulated = 0;
  }

  dispose(): void {
    this.commit();
  }

  private seriesOpen(): boolean {
    if (!this.pending) return false;
    if (hasPendingSnapshot() && historyStore.getState().undoStack === this.undoMark) return true;
    // Another edit committed our snapshot (saveSnapshot commits an open one first) or dropped it.
    this.pending = false;
    this.undoMark = null;
    this.cancelTimer();
    return false;
  }

  /** Takes the series' snapshot on its first step; true when this step opened it. */
  private openSeries(): boolean {
    if (this.seriesOpen()) return false;
    objectStore.getState().saveSnapshot();
    this.pending = true;
    this.undoMark = historyStore.getState().undoStack;
    this.listenForPress();
    return true;
  }

  private accumulate(key: string, direction: 1 | -1): number | null {
    if (key.startsWith('move:')) this.accumulated += direction * lengthInputStep();
    else if (key.startsWith('rotate:')) this.accumulated += direction * WHEEL_ROTATE_STEP_DEG;
    else return null;
    return this.accumulated;
  }

  private schedule(): void {
    this.dueAt = this.clock.now() + WHEEL_HISTORY_COMMIT_MS;
    if (this.frame !== null) return;
    const tick = () => {
      this.frame = null;
      if (this.dueAt === null) return;
      if (this.clock.now() >= this.dueAt) this.commit();
      else this.frame = this.clock.requestFrame(tick);
    };
    this.frame = this.clock.requestFrame(tick);
  }

  private cancelTimer(): void {
    this.dueAt = null;
    if (this.frame !== null) this.clock.cancelFrame(this.frame);
    this.frame = null;
  }

  /** Any press ends the series before the press does anything else. */
  private listenForPress(): void {
    if (this.removePressListener) return;
    const target = this.pressTarget();
    if (!target) return;
    const onPress = () => this.commit();
    target.addEventListener('mousedown', onPress, { capture: true });
    target.addEventListener('touchstart', onPress, { capture: true });
    this.removePressListener = () => {
      target.removeEventListener('mousedown', onPress, { capture: true });
      target.removeEventListener('touchstart', onPress, { capture: true });
    };
  }
}

/** Undo brackets of the rotation animation queue that leave a pending wheel series alone. */
export interface RotationQueueUndo {
  takeSnapshot(): void;
  writeTransformsToStore(): void;
  commitSnapshot(): void;
}

/**
 * The queue's start and end handlers: a wheel rotation runs through the queue, and its
 * start and end must not cut the wheel series into several undo steps.
 */
export function rotationQueueUndoHandlers(wheelSeriesPending: () => boolean, undo: RotationQueueUndo): { onStart(): void; onEnd(): void } {
  return {
    onStart: () => {
      if (!wheelSeriesPending()) undo.takeSnapshot();
    },
    onEnd: () => {
      undo.writeTransformsToStore();
      if (!wheelSeriesPending()) undo.commitSnapshot();
    },
  };
}
