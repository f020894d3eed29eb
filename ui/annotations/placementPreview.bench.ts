import { bench, describe } from 'vitest';
import { Group, Ray, Vector3 } from 'three';
import { createBoardPlain } from '../model/records';
import { boxMeshOf, installBoxMeshBuilders } from '../model/testScene';
import type { ObjectPlain } from '../model/types';
import type { HoverTarget } from '../tools/pickHover';
import { MeasureTool, measureCandidate } from './measureTool';
import type { MateCandidate } from './screwPlacement';
import { ScrewTool } from './screwTool';

// Limit: one placement preview update per pointer move under 4 ms median, in a
// scene of 2,000 boards stacked in pairs (every top board has a mate below).
const LIMIT_MS = 4;
const PAIRS = 1000;

installBoxMeshBuilders();
const scene = new Group();
const plains: ObjectPlain[] = [];
for (let i = 0; i < PAIRS; i++) {
  const x = (i % 40) * 0.5;
  const z = Math.floor(i / 40) * 1;
  plains.push(createBoardPlain({ size: { x: 0.3, y: 0.012, z: 0.6 }, position: { x, y: 0.006, z } }) as ObjectPlain);
  plains.push(createBoardPlain({ size: { x: 0.3, y: 0.019, z: 0.6 }, position: { x, y: 0.012 + 0.0095, z } }) as ObjectPlain);
}
const meshes = new Map(plains.map((p) => [p.id, boxMeshOf(p)]));
for (const m of meshes.values()) {
  scene.add(m);
  m.updateMatrixWorld(true);
}
const byId = new Map(plains.map((p) => [p.id, p]));
const candidates: MateCandidate[] = plains.map((p) => ({ id: p.id, type: p.type, locked: false, visible: true, size: p.size, mesh: meshes.get(p.id)! }));
const screw = new ScrewTool(scene, {
  modelOf: (id) => byId.get(id) ?? null,
  getMesh: (id) => meshes.get(id) ?? null,
  mateCandidates: (except) => candidates.filter((c) => c.id !== except),
  addScrewAt: () => '',
  selectObject: () => {},
  leaveTool: () => {},
});
const measure = new MeasureTool(scene, { addDimension: () => {}, leaveTool: () => {} });
measure.enter();
measure.click(new Vector3(0, 0, 0), false);

const topFace = (i: number): HoverTarget => {
  const p = plains[2 * i + 1];
  return {
    kind: 'face',
    objectId: p.id,
    point: new Vector3(p.position.x, 0.031, p.position.z),
    normal: new Vector3(0, 1, 0),
    materialIndex: 2,
    isAnnotationHandle: false,
    annotationHandleObject: null,
  };
};

function median(samples: number[]): number {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function timedMedian(run: (i: number) => void, rounds = 200): number {
  const samples: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const t0 = performance.now();
    run(i);
    samples.push(performance.now() - t0);
  }
  return median(samples);
}

// same face (moves along it) and a new face on every move (the preview rebuilt)
const sameFace = topFace(7);
const sameMs = timedMedian(() => screw.updatePreview(sameFace));
const newFaceMs = timedMedian((i) => screw.updatePreview(topFace(i % PAIRS)));
const ray = new Ray(new Vector3(0, 3, 3), new Vector3(0.1, -1, -1).normalize());
const measureMs = timedMedian((i) => {
  ray.direction.set(0.1 + (i % 10) * 0.01, -1, -1).normalize();
  measure.pointerMove(measureCandidate(null, ray));
});
for (const [name, ms, bound] of [
  ['screw preview, same face', sameMs, `the mate ray's pass over ${2 * PAIRS} parts`],
  ['screw preview, new face', newFaceMs, 'the mate ray and the preview screw rebuilt'],
  ['measure, floor point', measureMs, 'the line and label updates'],
] as const) {
  console.log(`${name}: median ${ms.toFixed(3)} ms per pointer move, ${(ms / LIMIT_MS).toFixed(3)} of the ${LIMIT_MS} ms limit (bound by ${bound})`);
  if (ms > LIMIT_MS) throw new Error(`${name}: ${ms.toFixed(3)} ms per pointer move is over the ${LIMIT_MS} ms limit`);
}

describe('placement previews over 2,000 boards', () => {
  bench('screw preview on one face', () => screw.updatePreview(sameFace));
  let i = 0;
  bench('screw preview on a new face each move', () => screw.updatePreview(topFace(i++ % PAIRS)));
});
