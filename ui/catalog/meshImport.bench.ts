// A 1,000,000-triangle binary STL (50 MB) made into a part: read and corner merge, the polygon
// mesh the preview and thumbnail share, and the part file; beside three's STL parser alone.
import { afterAll, bench, describe, expect } from 'vitest';
import { STLLoader } from 'three/examples/jsm/loaders/STLLoader.js';
import { budgetCheck, timed, timedAsync } from '../geometry/benchBudget';
import { applyMeshUnitAndAxis, importMeshBytes } from './meshImport';
import { createPartObject } from './partMesh';
import { gridStl } from './testMeshFiles';

// 1000 × 500 quads: 1,000,000 triangles over 501,501 shared corners
const stl = gridStl(1000, 500);
const parseSamples: number[] = [];
const previewSamples: number[] = [];
const partSamples: number[] = [];

describe('1,000,000-triangle STL', () => {
  bench('three STLLoader.parse alone (the peer)', () => {
    timed(parseSamples, () => {
      new STLLoader().parse(stl.buffer as ArrayBuffer).dispose();
    });
  }, { iterations: 3, warmupIterations: 1 });

  bench('parse + corner merge + polygon mesh with outline (preview, budget 3 s)', async () => {
    await timedAsync(previewSamples, async () => {
      const mesh = applyMeshUnitAndAxis(await importMeshBytes(stl, 'stl'));
      const object = createPartObject(mesh);
      object.geometry.dispose();
    });
  }, { iterations: 3, warmupIterations: 0 });

  bench('parse + corner merge + part file text (saved part, budget 6 s with the preview)', async () => {
    await timedAsync(partSamples, async () => {
      const mesh = applyMeshUnitAndAxis(await importMeshBytes(stl, 'stl'));
      const text = JSON.stringify({ schema: 'tarvo4-user-part', version: '4.0', part: { mesh } });
      if (text.length === 0) throw new Error('empty part file');
    });
  }, { iterations: 3, warmupIterations: 0 });
});

afterAll(() => {
  const median = (s: number[]) => [...s].sort((a, b) => a - b)[Math.floor(s.length / 2)];
  if (parseSamples.length > 0 && previewSamples.length > 0) {
    console.log(
      `STL import: preview ${(median(previewSamples) / median(parseSamples)).toFixed(1)}× three's parse alone, ` +
        `bound by the corner merge and the crease normals and outline of 3,000,000 corners`,
    );
  }
  budgetCheck('1M-triangle STL to preview mesh', previewSamples, { median: 3000 });
  budgetCheck('1M-triangle STL to part file text', partSamples, { median: 3000 });
  expect(parseSamples.length + previewSamples.length + partSamples.length).toBeGreaterThan(0);
});
