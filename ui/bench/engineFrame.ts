// Benchmark page: the engine's frame against a bare three.js loop drawing the
// same scene graph on the same renderer, scene and camera. The runner
// (runEngineFrame.mjs) drives it in Chromium and reads the figures.
import type { WebGLRenderer } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { objectStore } from '../model/objectStore';
import type { EditorEngine } from '../viewport/EditorEngine';
import { mountBenchEngine, SteppedClock } from './benchEngine';

export interface TimingResult {
  outline: boolean;
  engineMs: number;
  bareMs: number;
  /** Median of the engine / bare ratios of frames run back to back. */
  ratio: number;
  drawCalls: number;
}

export interface OwnWorkResult {
  /** The engine's frame with the draws left out: its own work. */
  ownWorkMs: number;
  /** Heap growth per frame of that own work, in bytes; null without a precise heap reading. */
  heapBytesPerFrame: number | null;
}

declare global {
  interface Window {
    benchSetup(): { parts: number; meshes: number };
    benchTiming(outline: boolean, pairs: number, warmupFrames: number): TimingResult;
    benchOwnWork(outline: boolean, warmupFrames: number, frames: number): OwnWorkResult;
    benchOwnFrames(frames: number): void;
    gc?: () => void;
  }
  interface Performance {
    memory?: { usedJSHeapSize: number };
  }
}

const clock = new SteppedClock();
let engine: EditorEngine | null = null;

window.benchSetup = () => {
  engine = mountBenchEngine(document.getElementById('view')!, clock);
  return { parts: objectStore.getState().objects.length, meshes: engine.registeredIds.length };
};

function median(samples: Float64Array, count: number): number {
  const sorted = samples.slice(0, count).sort();
  return sorted[Math.floor(count / 2)];
}

function preciseHeap(): boolean {
  if (typeof window.gc !== 'function' || !performance.memory) return false;
  // Without precise readings Chromium rounds the figure to large buckets.
  const a = performance.memory.usedJSHeapSize;
  const probe = new Array(1000).fill(0);
  const b = performance.memory.usedJSHeapSize;
  return probe.length > 0 && b !== a;
}

function mounted(): { engine: EditorEngine; renderer: WebGLRenderer } {
  if (!engine) throw new Error('benchSetup first');
  return { engine, renderer: engine.getRenderer() as unknown as WebGLRenderer };
}

/**
 * Engine frames against bare frames, one each in turn so both see the same
 * conditions. Each frame waits for the GPU, so its time is its whole cost.
 */
window.benchTiming = (withOutline, pairs, warmupFrames) => {
  const { engine: eng, renderer } = mounted();
  settingsStore.getState().setOutlineEnabled(withOutline);
  const gl = renderer.getContext();
  const pixel = new Uint8Array(4);
  const scene = eng.getScene();
  const camera = eng.getActiveCamera();
  const outline = eng.getOutlineRenderer()!;
  const finish = () => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  const engineFrame = () => clock.step();
  // The same scene graph drawn by three.js alone; with the outline on, also
  // its mask and line scenes as the engine draws them.
  const bare = withOutline
    ? () => {
        renderer.render(scene, camera);
        renderer.autoClear = false;
        renderer.clearStencil();
        renderer.render(outline.maskScene, camera);
        renderer.render(outline.outlineScene, camera);
        renderer.autoClear = true;
      }
    : () => renderer.render(scene, camera);
  for (let i = 0; i < warmupFrames; i++) {
    engineFrame();
    bare();
    finish();
  }
  renderer.info.autoReset = false;
  renderer.info.reset();
  bare();
  finish();
  const drawCalls = renderer.info.render.calls;
  renderer.info.autoReset = true;

  const times = [new Float64Array(pairs), new Float64Array(pairs)];
  const sides = [engineFrame, bare];
  for (let pair = 0; pair < pairs; pair++) {
    for (let k = 0; k < 2; k++) {
      // ABBA order so neither side always follows the other.
      const side = pair % 2 === 0 ? k : 1 - k;
      const t0 = performance.now();
      sides[side]();
      finish();
      times[side][pair] = performance.now() - t0;
    }
  }
  // The two frames of a pair ran back to back: their ratio is the fairest
  // reading when the machine's load changes during the run.
  const ratios = new Float64Array(pairs);
  for (let pair = 0; pair < pairs; pair++) ratios[pair] = times[0][pair] / times[1][pair];
  return { outline: withOutline, engineMs: median(times[0], pairs), bareMs: median(times[1], pairs), ratio: median(ratios, pairs), drawCalls };
};

/** Runs engine frames with the renderer's draws stubbed out, leaving only the engine's own work. */
function withoutDraws<T>(renderer: WebGLRenderer, run: () => T): T {
  const render = renderer.render;
  renderer.render = () => {};
  try {
    return run();
  } finally {
    renderer.render = render;
  }
}

/**
 * The engine's own work per frame (loop, sampler, lights, overlays, outline
 * transforms, label layer), timed and its heap growth read. three.js's drawing
 * allocates on its own, so growth is read with the draws left out, after
 * enough frames for the page's code to be optimised as in a long session.
 */
window.benchOwnWork = (withOutline, warmupFrames, frames) => {
  const { renderer } = mounted();
  settingsStore.getState().setOutlineEnabled(withOutline);
  const heap = preciseHeap();
  return withoutDraws(renderer, () => {
    for (let i = 0; i < warmupFrames; i++) clock.step();
    const times = new Float64Array(frames);
    for (let i = 0; i < frames; i++) {
      const t0 = performance.now();
      clock.step();
      times[i] = performance.now() - t0;
    }
    let heapBytesPerFrame: number | null = null;
    if (heap) {
      window.gc!();
      const before = performance.memory!.usedJSHeapSize;
      for (let i = 0; i < frames; i++) clock.step();
      heapBytesPerFrame = (performance.memory!.usedJSHeapSize - before) / frames;
    }
    return { ownWorkMs: median(times, frames), heapBytesPerFrame };
  });
};

/** Own-work frames alone, for an allocation profile taken around them. */
window.benchOwnFrames = (frames) => {
  const { renderer } = mounted();
  withoutDraws(renderer, () => {
    for (let i = 0; i < frames; i++) clock.step();
  });
};
