// @vitest-environment happy-dom
import { bench, describe } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { substituteMeshBuilder } from '../model/meshBuilders';
import { objectStore } from '../model/objectStore';
import { createBoardPlain, createCommentPlain, createDimensionPlain, createTextBoardPlain } from '../model/records';
import type { ObjectPlain } from '../model/types';
import { EditorEngine } from '../viewport/EditorEngine';
import { ManualClock } from '../viewport/frameClock';
import { FakeRenderer, sizedElement } from '../viewport/testEngine';
import './index';
import { updateAnnotationMeshes } from './annotationFrame';
import { linkNoteTools } from './noteToolLink';

// Budget, with 2,000 labelled parts ("nameAndId") and 500 annotations: the
// annotations' frame pass (scaling, arrows, billboards, edge-on hiding,
// comment leaders) takes under 1 ms median; it walks every registered mesh
// once. The whole engine frame with the labels on is reported beside the same
// frame with the labels off (the label layer's own cost).
const ANNOTATION_PASS_BUDGET_MS = 1;

function median(samples: number[]): number {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function measure(run: () => void, rounds: number): number {
  const samples: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const t0 = performance.now();
    run();
    samples.push(performance.now() - t0);
  }
  return median(samples);
}

settingsStore.getState().setGraphicsQuality('manual');
substituteMeshBuilder(null);
EditorEngine.resetInstance();
EditorEngine.setPlatform({ clock: new ManualClock(), createRenderer: () => new FakeRenderer(), createEnvironment: () => null, devicePixelRatio: () => 1 });
const engine = EditorEngine.getInstance();
engine.mount(sizedElement());
linkNoteTools(engine);

const plains: ObjectPlain[] = [];
for (let i = 0; i < 2000; i++) {
  plains.push({ ...createBoardPlain({ position: { x: (i % 50) * 0.5, y: 0.3, z: Math.floor(i / 50) * 0.5 }, displayId: i + 1 }), partName: `Part ${i}` } as ObjectPlain);
}
for (let i = 0; i < 500; i++) {
  const x = (i % 25) * 0.8;
  const z = Math.floor(i / 25) * 0.8;
  if (i % 3 === 0) plains.push(createDimensionPlain({ x, y: 0, z }, { x: x + 0.4, y: 0, z }));
  else if (i % 3 === 1) plains.push(createCommentPlain(`Note ${i}`, { x, y: 0.5, z }, { position: { x: x + 0.08, y: 0.56, z } }));
  else plains.push(createTextBoardPlain(`Board ${i}`, { position: { x, y: 0, z } }));
}
objectStore.getState().restoreSnapshot(plains, []);
historyStore.getState().clearHistory();

const camera = engine.getActiveCamera();
const height = 600;
let time = 0;
const pass = () => updateAnnotationMeshes(engine, camera, height);
const frame = () => {
  time += 16;
  engine.renderFrame(time);
};

for (let i = 0; i < 30; i++) pass();
const passMs = measure(pass, 200);
editorStore.getState().setPartsLabelDisplayMode('nameAndId');
for (let i = 0; i < 10; i++) frame();
const labelsOn = measure(frame, 60);
editorStore.getState().setPartsLabelDisplayMode('none');
for (let i = 0; i < 10; i++) frame();
const labelsOff = measure(frame, 60);

console.log(
  [
    `2,000 labelled parts and 500 annotations (median):`,
    `  annotation frame pass ${passMs.toFixed(3)} ms (budget ${ANNOTATION_PASS_BUDGET_MS} ms, x${(passMs / ANNOTATION_PASS_BUDGET_MS).toFixed(2)} of it; bound by one walk over 2,500 meshes)`,
    `  engine frame with labels "nameAndId" ${labelsOn.toFixed(3)} ms, with labels off ${labelsOff.toFixed(3)} ms (x${(labelsOn / Math.max(labelsOff, 1e-6)).toFixed(2)})`,
  ].join('\n'),
);
if (passMs > ANNOTATION_PASS_BUDGET_MS) throw new Error(`over budget: annotation pass ${passMs.toFixed(3)} ms (max ${ANNOTATION_PASS_BUDGET_MS})`);

describe('annotation frame', () => {
  bench('annotation pass, 2,000 parts and 500 annotations', pass);
});
