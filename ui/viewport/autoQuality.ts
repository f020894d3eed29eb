// Frame-rate sampling and the automatic pixel ratio. A sample is a rate
// (frames per second of the window it covers), so a long pause cannot pass as
// a slow second; windows much longer than a second (a hidden page, a shader
// compile, print mode) are dropped.
import { PIXEL_RATIO_STEPS } from '../foundation/settingsKeys';

export const SAMPLE_WINDOW_MS = 1000;
export const MAX_SAMPLE_WINDOW_MS = 1500;
export const SAMPLES_PER_DECISION = 5;
export const MIN_FPS = 30;

export interface PixelRatioTarget {
  setPixelRatio(ratio: number): void;
}

/** Counts frames and yields one rate per window of at least a second. */
export class FrameRateSampler {
  private windowStart: number | null = null;
  private frames = 0;

  /** Forgets the running window; the next frame opens a new one. */
  reset(): void {
    this.windowStart = null;
    this.frames = 0;
  }

  /** Counts a frame; returns the rate when a window closed, else null. */
  frame(now: number): number | null {
    if (this.windowStart === null) {
      this.windowStart = now;
      this.frames = 0;
      return null;
    }
    this.frames++;
    const elapsed = now - this.windowStart;
    if (elapsed < SAMPLE_WINDOW_MS) return null;
    const frames = this.frames;
    this.windowStart = now;
    this.frames = 0;
    if (elapsed > MAX_SAMPLE_WINDOW_MS) return null;
    return (frames * 1000) / elapsed;
  }
}

export class AutoQuality {
  private currentStep: number;
  private readonly sampler = new FrameRateSampler();
  private fpsSamples: number[] = [];
  private lastFps: number | null = null;
  private onStepChanged: ((pixelRatio: number) => void) | null = null;

  constructor(step: number, now?: number) {
    this.currentStep = clampStep(step);
    if (now !== undefined) this.sampler.frame(now);
  }

  get step(): number {
    return this.currentStep;
  }
  get pixelRatio(): number {
    return PIXEL_RATIO_STEPS[this.currentStep];
  }
  get lastMeasuredFps(): number | null {
    return this.lastFps;
  }

  setOnStepChanged(callback: ((pixelRatio: number) => void) | null): void {
    this.onStepChanged = callback;
  }

  resetTo(step: number): void {
    this.currentStep = clampStep(step);
    this.fpsSamples = [];
    this.lastFps = null;
    this.sampler.reset();
  }

  /** Drops the running window (the loop paused or restarts). */
  restartSampling(): void {
    this.sampler.reset();
  }

  /** Counts a frame; true when it lowered the pixel ratio. */
  update(renderer: PixelRatioTarget | null | undefined, now: number): boolean {
    if (!renderer) return false;
    const fps = this.sampler.frame(now);
    if (fps === null) return false;
    this.fpsSamples.push(fps);
    this.lastFps = Math.round(fps);
    if (this.fpsSamples.length < SAMPLES_PER_DECISION) return false;
    const mean = this.fpsSamples.reduce((a, b) => a + b, 0) / this.fpsSamples.length;
    this.fpsSamples = [];
    const next = mean < MIN_FPS ? Math.max(0, this.currentStep - 1) : this.currentStep;
    if (next === this.currentStep) return false;
    this.currentStep = next;
    const ratio = PIXEL_RATIO_STEPS[next];
    renderer.setPixelRatio(ratio);
    this.onStepChanged?.(ratio);
    return true;
  }
}

function clampStep(step: number): number {
  if (!Number.isFinite(step)) return 0;
  return Math.min(PIXEL_RATIO_STEPS.length - 1, Math.max(0, Math.round(step)));
}

/** The engine's frame-rate meter: the last whole-window rate, null until the first. */
export class FpsMeter {
  private readonly sampler = new FrameRateSampler();
  private last: number | null = null;

  reset(): void {
    this.sampler.reset();
  }
  frame(now: number): void {
    const fps = this.sampler.frame(now);
    if (fps !== null) this.last = Math.round(fps);
  }
  get fps(): number | null {
    return this.last;
  }
}
