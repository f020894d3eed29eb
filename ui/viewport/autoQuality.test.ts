// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import * as notifyModule from '../foundation/notify';
import { AutoQuality, FrameRateSampler } from './autoQuality';
import { EditorEngine } from './EditorEngine';
import { freshEngine } from './testEngine';

/** Feeds one-second windows with the given frame counts. */
function feedSeconds(quality: AutoQuality, renderer: { setPixelRatio(r: number): void }, counts: number[], start = 0): number {
  let now = start;
  quality.update(renderer, now); // opens the window
  for (const count of counts) {
    for (let i = 1; i <= count; i++) quality.update(renderer, now + (1000 * i) / count);
    now += 1000;
  }
  return now;
}

describe('AutoQuality', () => {
  const renderer = { ratio: 0, setPixelRatio(r: number) { this.ratio = r; } };

  it.each([
    [[29, 29, 30, 31, 30], 2],
    [[30, 30, 30, 30, 30], 3],
    [[60, 60, 60, 60, 60], 3],
  ])('samples %j move step 3 to %i', (counts, step) => {
    const q = new AutoQuality(3);
    const changed = vi.fn();
    q.setOnStepChanged(changed);
    feedSeconds(q, renderer, counts);
    expect(q.step).toBe(step);
    expect(changed).toHaveBeenCalledTimes(step === 3 ? 0 : 1);
  });

  it('stays at step 0 and reports nothing', () => {
    const q = new AutoQuality(0);
    const changed = vi.fn();
    q.setOnStepChanged(changed);
    feedSeconds(q, renderer, [5, 5, 5, 5, 5]);
    expect(q.step).toBe(0);
    expect(changed).not.toHaveBeenCalled();
  });

  it('a pause is not a slow second: long windows are dropped, rates divide by the elapsed time', () => {
    const q = new AutoQuality(3);
    // 35 fps is fine; one frame after a 10 s pause (a hidden window) must not count as a slow second
    let now = feedSeconds(q, renderer, [35, 35, 35, 35]);
    now += 10_000;
    q.update(renderer, now);
    feedSeconds(q, renderer, [35, 35, 35, 35, 35, 35], now);
    expect(q.step).toBe(3);
  });

  it('measures the rate of a window a little over a second', () => {
    const s = new FrameRateSampler();
    s.frame(0);
    for (let i = 1; i < 30; i++) expect(s.frame(i * 34)).toBeNull();
    // 30 frames over 1020 ms is 29.4 fps, not 30
    expect(s.frame(30 * 34)).toBeCloseTo((30 * 1000) / 1020, 5);
  });
});

describe('engine quality and frame rate', () => {
  afterEach(() => {
    EditorEngine.resetInstance();
    settingsStore.getState().setGraphicsQuality('manual');
  });

  it('manual step 5 gives a pixel ratio of 2 whatever the device', () => {
    settingsStore.getState().setGraphicsQuality('manual');
    settingsStore.getState().setManualPixelRatioStep(5);
    const t = freshEngine(1);
    t.engine.mount(t.element);
    expect(t.engine.getCurrentPixelRatio()).toBe(2);
    expect(t.engine.getAutoQuality()).toBeNull();
  });

  it('lowers one step with a toast when slow, and a stop of the loop does not count', () => {
    const toast = vi.spyOn(notifyModule, 'notify').mockReturnValue(1);
    settingsStore.getState().setGraphicsQuality('auto');
    const t = freshEngine(2);
    t.engine.mount(t.element);
    const start = t.engine.getAutoQuality()!.step;
    expect(t.engine.getCurrentPixelRatio()).toBe(2);
    // the first frame compiles shaders for two seconds; then 35 fps
    t.clock.step(16);
    t.clock.step(2000);
    t.clock.run(4100, 28);
    expect(t.engine.getAutoQuality()!.step).toBe(start);
    // then the viewport goes away for a minute (print mode)
    t.clock.run(600, 28);
    t.engine.unmount();
    t.clock.time += 60_000;
    t.engine.mount(t.element);
    t.clock.run(3000, 28);
    expect(t.engine.getAutoQuality()!.step).toBe(start);
    expect(toast).not.toHaveBeenCalled();
    // now really slow: 20 fps for five seconds
    t.clock.run(5200, 50);
    expect(t.engine.getAutoQuality()!.step).toBe(start - 1);
    expect(t.engine.getCurrentPixelRatio()).toBe(1.75);
    expect(toast).toHaveBeenCalledTimes(1);
    toast.mockRestore();
  });

  it('has no frame rate during the first second', () => {
    const t = freshEngine();
    t.engine.mount(t.element);
    t.clock.run(900, 16);
    expect(t.engine.getCurrentFps()).toBeNull();
    t.clock.run(300, 16);
    expect(t.engine.getCurrentFps()).toBeGreaterThan(55);
  });
});
