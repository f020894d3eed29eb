import { afterAll, beforeAll, bench, describe, expect } from 'vitest';
import type { ManifoldToplevel } from 'manifold-3d';
import { Mesh, SphereGeometry, Vector3 } from 'three';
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
const dropSamples: number[] = [];
let growsInRun = -1;
let liveAfterRun = -1;

const plainA = createLumberPlain({ size: { x: 0.1, y: 0.1, z: 0.5 }, position: { x: 0, y: 0.05, z: 0 } });
const plainB = createLumberPlain({ size: { x: 0.1, y: 0.1, z: 0.5 }, position: { x: 0.1, y: 0.05, z: 0 } });
const moving = createBoxPartMesh(createLumberPlain({ size: { x: 0.1, y: 0.1, z: 0.1 }, position: { x: 0, y: 0.6, z: 0 } }));
const below = createBoxPartMesh(createLumberPlain({ size: { x: 0.3, y: 0.1, z: 0.3 }, position: { x: 0, y: 0.05, z: 0 } }));

// A 10,000-triangle part 1 m above a 20 mm shelf: the drop walks the fall in steps of
// half the shelf's thickness from where the shelf can first be reached, then bisects.
const ball = new Mesh(new SphereGeometry(0.1, 100, 50));
ball.position.set(0, 1.62, 0);
ball.userData.objectSize = new Vector3(0.2, 0.2, 0.2);
const shelf = createBoxPartMesh(createLumberPlain({ size: { x: 0.4, y: 0.02, z: 0.4 }, position: { x: 0, y: 0.51, z: 0 } }));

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

  bench('drop of a 10,000-triangle part onto a 20 mm shelf (budget: 10 unions of the peer above)', async () => {
    await timedAsync(dropSamples, async () => {
      const d = await dropDistance([ball], [shelf]);
      if (Math.abs(d - 1) > 0.0001) throw new Error(`the part dropped ${d} m, not 1 m`);
    });
  }, { iterations: 10, warmupIterations: 1 });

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
  const median = (xs: number[]) => [...xs].sort((x, y) => x - y)[Math.floor(xs.length / 2)];
  if (dropSamples.length > 0 && unionSamples.length > 0) {
    const ratio = median(dropSamples) / median(unionSamples);
    console.log(`drop onto a 20 mm shelf: ${ratio.toFixed(1)} unions of two 10,000-triangle solids (bounded by the steps over the shelf plus about 14 bisections)`);
    if (ratio > 10) throw new Error(`drop onto a 20 mm shelf took ${ratio.toFixed(1)} unions, over its budget of 10`);
  }
  console.log(`200 merges and drops: heap grew ${growsInRun} times, ${liveAfterRun} solids left`);
  if (growsInRun > 0) throw new Error(`200 merges and drops grew the solid library's heap ${growsInRun} times`);
  if (liveAfterRun !== 0) throw new Error(`${liveAfterRun} solids were not freed`);
  expect(unionSamples.length).toBeGreaterThan(0);
});
