import { afterAll, bench, describe, expect } from 'vitest';
import { createBoardPlain, createCylinderPlain, createLumberPlain, createSteelProfilePlain, createTubePlain, createWaveBoardPlain } from '../model/records';
import type { EdgeCut, ObjectPlain } from '../model/types';
import { buildBoxSolidPlanes, buildConvexGeometry } from './halfSpaceSolid';
import { createMeshForPlain } from './meshFactory';
import { budgetCheck, timed } from './benchBudget';

const roundedEdges: EdgeCut[] = Array.from({ length: 12 }, (_, i) => ({ edgeIndex: i, mode: 'round', faceADist: 0.005, faceBDist: 0.005 }));
const size = { x: 0.089, y: 0.038, z: 1.82 };
const TG = { textured: ['xPlus', 'xMinus', 'yPlus', 'yMinus', 'zPlus', 'zMinus'], longAxis: 'z' as const };

const boxSamples: number[] = [];
const stockSamples: number[] = [];

function mixedStock(n: number): ObjectPlain[] {
  const makers = [
    () => createLumberPlain({ cutAngles: [15, 0, -10, 0, 0, 0, 0, 0], edgeCuts: [{ edgeIndex: 8, mode: 'chamfer45', faceADist: 0.003, faceBDist: 0.003 }] }),
    () => createBoardPlain(),
    () => createCylinderPlain({ roundEdgeCuts: [{ edgeIndex: 0, mode: 'round', faceADist: 0.005, faceBDist: 0.005 }] }),
    () => createTubePlain({ slantCuts: [{ end: 0, axis: 'y', angleDeg: 30 }] }),
    () => createWaveBoardPlain(),
    () => createSteelProfilePlain({ shape: 'hBeam' }),
  ];
  return Array.from({ length: n }, (_, i) => makers[i % makers.length]() as ObjectPlain);
}
const stock = mixedStock(1000);

describe('box solids', () => {
  bench('one box solid with 12 rounded edges (budget 10 ms typical, 30 ms worst)', () => {
    timed(boxSamples, () => {
      buildConvexGeometry(buildBoxSolidPlanes(size, roundedEdges, null), { textureGroups: TG, smoothAngleDeg: 30 }).dispose();
    });
  }, { iterations: 200, warmupIterations: 20 });

  bench('meshes for 1,000 mixed stock parts (budget 1 s)', () => {
    timed(stockSamples, () => {
      for (const p of stock) createMeshForPlain(p);
    });
  }, { iterations: 5, warmupIterations: 1 });
});

afterAll(() => {
  budgetCheck('box solid with 12 rounded edges', boxSamples, { median: 10, worst: 30 });
  budgetCheck('1,000 mixed stock meshes', stockSamples, { median: 1000 });
  expect(boxSamples.length).toBeGreaterThan(0);
});
