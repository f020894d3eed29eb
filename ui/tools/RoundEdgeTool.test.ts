import { describe, expect, it } from 'vitest';
import type { EdgeCut } from '../model/types';
import type { RoundEdgeCutChange } from './edgeCutEdits';
import type { EdgeEditPhase } from './edgeToolTypes';
import { RoundEdgeTool } from './RoundEdgeTool';

const cylinder = { x: 0.1, y: 0.1, z: 0.3 };

function toolOn(roundEdgeCuts: EdgeCut[]) {
  const tool = new RoundEdgeTool();
  const changes: [RoundEdgeCutChange, EdgeEditPhase][] = [];
  tool.onEdgeCutChange = (c, phase) => changes.push([c, phase]);
  tool.show({ id: 'c', position: { x: 0, y: 0, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 }, size: cylinder, roundEdgeCuts });
  return { tool, changes };
}

describe('RoundEdgeTool', () => {
  it('selects the rim of the first cut, else rim 0; a missing rim shows nothing', () => {
    expect(toolOn([]).tool.selectedRim()).toBe(0);
    const { tool } = toolOn([{ edgeIndex: 1, mode: 'cut', faceADist: 0.01, faceBDist: 0.02 }]);
    expect(tool.selectedRim()).toBe(1);
    expect(tool.currentValues()).toMatchObject({ mode: 'cut', faceADist: 0.01, faceBDist: 0.02 });
    tool.selectEdgeByIndex(2);
    expect(tool.selectedRim()).toBeNull();
    expect(tool.labelView()).toBeNull();
  });

  it.each([
    // a cut may go through the whole diameter radially, a round only to the radius
    ['cut', '150', 0.1],
    ['round', '150', 0.05],
    ['chamfer45', '80', 0.05],
  ] as const)('a %s rim typed %s mm deep radially gets %f', (mode, typed, expected) => {
    const { tool, changes } = toolOn([{ edgeIndex: 0, mode, faceADist: 0.001, faceBDist: 0.001 }]);
    tool.openValueField('A');
    tool.commitValueField(typed);
    expect(changes.at(-1)![0].faceADist).toBeCloseTo(expected, 12);
  });

  it('B leaves the other rim its depth; switching to round limits both by the smaller maximum', () => {
    const { tool, changes } = toolOn([
      { edgeIndex: 0, mode: 'cut', faceADist: 0.08, faceBDist: 0.02 },
      { edgeIndex: 1, mode: 'cut', faceADist: 0.01, faceBDist: 0.25 },
    ]);
    tool.openValueField('B');
    tool.commitValueField('200');
    expect(changes.at(-1)![0].faceBDist).toBeCloseTo(0.05, 12);
    tool.chooseMode('round');
    // mean of 80 and 50 is 65 mm, more than a round rim may take (min(radius, 50 mm))
    expect(changes.at(-1)![0]).toMatchObject({ mode: 'round' });
    expect(changes.at(-1)![0].faceADist).toBeCloseTo(0.05, 12);
    expect(changes.at(-1)![0].faceBDist).toBeCloseTo(0.05, 12);
    tool.chooseMode('chamfer45');
    expect(tool.currentValues().bevelDeg).toBe(45);
  });
});
