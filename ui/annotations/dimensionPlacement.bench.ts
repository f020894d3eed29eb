import { Scene, Vector3 } from 'three';
import { bench, describe } from 'vitest';
import { editorStore } from '../model/editorStore';
import { substituteMeshBuilder } from '../model/meshBuilders';
import { freshDocument } from '../model/testScene';
import type { HoverTarget } from '../tools/pickHover';
import './index';
import { DimensionTools } from './dimensionTools';

// Budget: one placement preview update per pointer move (the dimension rebuilt in place and
// its label moved) stays under 4 ms median, so moving the pointer keeps up with the display.
// The figure printed is the median beside the limit; what bounds it is building the line,
// arrow and pick geometries of one dimension (its 3D text stays hidden and is not laid out).
const PREVIEW_BUDGET_MS = 4;

function median(samples: number[]): number {
  const s = [...samples].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

freshDocument();
substituteMeshBuilder(null);
let target: HoverTarget | null = null;
const tools = new DimensionTools({
  scene: new Scene(),
  getHoverPlacementTarget: () => target,
  getMesh: () => null,
  modelOf: () => null,
  updateTransformMode: () => {},
  selection: { updateHighlights: () => {} },
});
editorStore.getState().setToolMode('addDimension');
target = { kind: 'vertex', objectId: 'a', position: new Vector3(0, 0.3, 0) };
tools.click('addDimension');

let step = 0;
function moveOnce(): void {
  step++;
  target = { kind: 'vertex', objectId: 'b', position: new Vector3(0.2 + (step % 50) * 0.01, 0.3, (step % 7) * 0.05) };
  tools.move('addDimension');
}

for (let i = 0; i < 50; i++) moveOnce();
const samples: number[] = [];
for (let i = 0; i < 300; i++) {
  const t0 = performance.now();
  moveOnce();
  samples.push(performance.now() - t0);
}
const ms = median(samples);
console.log(`dimension placement preview per pointer move ${ms.toFixed(3)} ms median (limit ${PREVIEW_BUDGET_MS} ms, ${((ms / PREVIEW_BUDGET_MS) * 100).toFixed(0)} % of it)`);
if (ms > PREVIEW_BUDGET_MS) throw new Error(`over budget: preview ${ms.toFixed(3)} ms (max ${PREVIEW_BUDGET_MS})`);

describe('dimension placement', () => {
  bench('preview update per pointer move', moveOnce);
});
