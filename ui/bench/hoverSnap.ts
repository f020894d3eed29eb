// Benchmark page: hover pick and move snap per pointer move over 2,000 part
// meshes, with and without bounds trees. The runner (runHoverSnap.mjs) drives
// it in Chromium and reads the figures. No drawing: both are CPU work.
import { buildHoverSnapScene, PART_COUNT, timePaired, type HoverSnapScene, type PairedTiming } from './hoverSnapScene';

declare global {
  interface Window {
    benchHoverSnapSetup(): { parts: number; meshes: number; triangles: number };
    benchHoverSnap(samples: number, batch: number, warmup: number): PairedTiming;
  }
}

let scene: HoverSnapScene | null = null;

window.benchHoverSnapSetup = () => {
  scene = buildHoverSnapScene();
  return { parts: PART_COUNT, meshes: scene.meshes.length, triangles: scene.triangles };
};

window.benchHoverSnap = (samples, batch, warmup) => {
  if (!scene) throw new Error('benchHoverSnapSetup first');
  return timePaired(scene, samples, batch, warmup, () => performance.now());
};
