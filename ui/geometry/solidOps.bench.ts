import { afterAll, beforeAll, bench, describe, expect } from 'vitest';
import type { ManifoldToplevel } from 'manifold-3d';
import { SphereGeometry } from 'three';
import { createLumberPlain } from '../model/records';
import { budgetCheck, timed, timedAsync } from './benchBudget';
import { dropDistance } from './dropDistance';
import { loadManifold } from './manifoldLoader';
import { createBoxPartMesh } from './meshFactory';
import { applyBooleanOp, geometryToManifold, manifoldToGeometry, solidOperation } from './solidOps';
import { liveSolidCount } from './solidScope';

// Counts growth of the library's memory: it only grows, so no growth over a long run
// of operations means every solid was freed.
let grows = 0;
const originalGrow = WebAssembly.Memory.prototype.grow;
WebAssembly.Memory.prototype.grow = function (this: WebAssembly.Memory, delta: number) {
  grows++;
  return originalGrow.call(this, delta);
};

let wasm: ManifoldToplevel;
// about 10,000 triangles each (100 x 50 segments)
const a = new SphereGeometry(0.1, 100, 50);
const b = new SphereGeometry(0.1, 100, 50).translate(0.05, 0, 0);
const unionSamples: number[] = [];
const fullPathSamples: number[] = [];
const repeatSamples: number[] = [];
let growsInRun = -1;
let liveAfterRun = -1;

const plainA = createLumberPlain({ size: { x: 0.1, y: 0.1, z: 0.5 }, position: { x: 0, y: 0.05, z: 0 } });
const plainB = createLumberPlain({ size: { x: 0.1, y: 0.1, z: 0.5 }, position: { x: 0.1, y: 0.05, z: 0 } });
const moving = createBoxPartMesh(createLumberPlain({ size: { x: 0.1, y: 0.1, z: 0.1 }, position: { x: 0, y: 0.6, z: 0 } }));
const below = createBoxPartMesh(createLumberPlain({ size: { x: 0.3, y: 0.1, z: 0.3 }, position: { x: 0, y: 0.05, z: 0 } }));

async function mergesAndDrops(n: number): Promise<void> {
  for (let i = 0; i < n; i++) {
    if (i % 2 === 0) (await solidOperation([plainA, plainB], 'union')).geometry.dispose();
    else await dropDistance([moving], [below]);
  }
}

beforeAll(async () => {
  wasm = await loadManifold();
});

describe('solid operations', () => {
  bench('union of two 10,000-triangle solids (budget 50 ms)', () => {
    const sa = geometryToManifold(a, wasm), sb = geometryToManifold(b, wasm);
    timed(unionSamples, () => {
      const u = applyBooleanOp(sa, sb, 'union');
      u.numTri();
      u.delete();
    });
    sa.delete(); sb.delete();
  }, { iterations: 30, warmupIterations: 3 });

  bench('the same union from display geometry and back (reported, no budget)', () => {
    timed(fullPathSamples, () => {
      const sa = geometryToManifold(a, wasm), sb = geometryToManifold(b, wasm);
      const u = applyBooleanOp(sa, sb, 'union');
      manifoldToGeometry(u).dispose();
      sa.delete(); sb.delete(); u.delete();
    });
  }, { iterations: 10, warmupIterations: 2 });

  bench('200 merges and drops in a row keep the heap size', async () => {
    await mergesAndDrops(20);
    const before = grows;
    await timedAsync(repeatSamples, () => mergesAndDrops(200));
    growsInRun = Math.max(growsInRun, grows - before);
    liveAfterRun = liveSolidCount();
  }, { iterations: 2, warmupIterations: 0 });
});

afterAll(() => {
  budgetCheck('union of two 10,000-triangle solids', unionSamples, { median: 50 });
  budgetCheck('union from display geometry and back', fullPathSamples, { median: Infinity });
  console.log(`200 merges and drops: heap grew ${growsInRun} times, ${liveAfterRun} solids left`);
  if (growsInRun > 0) throw new Error(`200 merges and drops grew the solid library's heap ${growsInRun} times`);
  if (liveAfterRun !== 0) throw new Error(`${liveAfterRun} solids were not freed`);
  expect(unionSamples.length).toBeGreaterThan(0);
});
