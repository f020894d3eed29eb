import { describe, expect, it } from 'vitest';
import { Vector3 } from 'three';
import { slantPlaneZ } from '../geometry/endCuts';
import type { SlantCut } from '../model/types';
import { cameraAt, pointerAt, TEST_VIEW } from './edgeToolTestKit';
import type { EdgeEditPhase } from './edgeToolTypes';
import type { SlantCrossSection, SlantCutChange } from './slantCutRules';
import { SlantCutTool, slantConePlacements, slantGuideSegments } from './SlantCutTool';

const tube = { x: 0.1, y: 0.1, z: 1 };
const K = 0.04 + 0.04;

function toolOn(slantCuts: SlantCut[], crossSection: SlantCrossSection = 'circle', size = tube) {
  const tool = new SlantCutTool();
  const changes: [SlantCutChange, EdgeEditPhase][] = [];
  tool.onSlantCutChange = (c, phase) => changes.push([c, phase]);
  tool.show({ id: 't', position: { x: 0, y: 0, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 }, size, slantCuts, crossSection });
  return { tool, changes };
}

const xyz = (v: Vector3) => [v.x, v.y, v.z].map((n) => Math.round(n * 1e9) / 1e9 + 0);

describe('end-cut cone placement', () => {
  it('without a cut every cone stands outside its probe point, pointing inward', () => {
    const cones = slantConePlacements(0, tube, null, 1, 'circle');
    expect(cones).toHaveLength(4);
    const a = cones.find((c) => c.axis === 'y' && c.side === 1)!;
    expect(xyz(a.position)).toEqual([0.05 + K, 0, 0.5]);
    expect(xyz(a.direction)).toEqual([-1, 0, 0]);
    const b = cones.find((c) => c.axis === 'xz' && c.side === 1)!;
    expect(xyz(b.position)).toEqual([0, -0.05 - K, 0.5]);
    expect(xyz(b.direction)).toEqual([0, 1, 0]);
    expect(slantConePlacements(1, tube, null, 1, 'circle').find((c) => c.axis === 'xz' && c.side === 1)!.position.y).toBeCloseTo(0.05 + K, 12);
  });

  it('with a cut only the cone of its axis and sign shows, past the end of the cut line', () => {
    const cut: SlantCut = { end: 0, axis: 'y', angleDeg: 30 };
    const cones = slantConePlacements(0, tube, cut, 1, 'circle');
    expect(cones.map((c) => [c.axis, c.side])).toEqual([['y', 1]]);
    const t = 0.1 + K, a = Math.PI / 6;
    expect(xyz(cones[0].position)).toEqual(xyz(new Vector3(-0.05 + t * Math.cos(a), 0, 0.5 - t * Math.sin(a))));
    const guide = slantGuideSegments(0, tube, cut, 'circle');
    expect(guide.xz).toEqual([]);
    // the guide runs 2p along the cut line and stays on the cut plane
    expect(guide.y[1].distanceTo(guide.y[0])).toBeCloseTo(0.1, 12);
    expect(guide.y[1].z).toBeCloseTo(slantPlaneZ(guide.y[1].x, 0, tube, cut), 12);
  });

  it('sheets and width ends have plan cones only', () => {
    const sheet = { x: 0.6, y: 0.01, z: 1 };
    expect(slantConePlacements(0, sheet, null, 1, 'sheet').map((c) => c.axis)).toEqual(['y', 'y']);
    const side = slantConePlacements(2, sheet, null, 1, 'sheet').find((c) => c.side === 1)!;
    expect(xyz(side.position)).toEqual([0.3, 0, 0.5 + K]);
  });
});

describe('SlantCutTool', () => {
  it('selects the end of the first cut and shows its angles in the label', () => {
    const { tool } = toolOn([{ end: 1, axis: 'xz', angleDeg: -12.5 }]);
    expect(tool.selectedEnd()).toBe(1);
    expect(tool.labelView()!.fields.map((f) => f.text)).toEqual(['0.0°', '12.5°']);
    const sheet = toolOn([], 'sheet', { x: 0.6, y: 0.01, z: 1 }).tool;
    expect(sheet.labelView()!.fields.map((f) => f.field)).toEqual(['A']);
    sheet.selectEndByIndex(3);
    expect(sheet.selectedEnd()).toBe(3);
    tool.selectEndByIndex(3);
    expect(tool.selectedEnd()).toBe(1);
  });

  it('a typed 90 takes the largest allowed angle, rounded toward zero, as one commit', () => {
    const { tool, changes } = toolOn([]);
    tool.openValueField('A');
    tool.commitValueField('90');
    expect(changes).toEqual([[{ end: 0, axis: 'y', angleDeg: 84.2 }, 'commit']]);
    // the elevation axis replaces the plan cut of the same end
    tool.openValueField('B');
    tool.commitValueField('10');
    expect(changes.at(-1)![0]).toEqual({ end: 0, axis: 'xz', angleDeg: 10 });
    expect(tool.angles()).toEqual({ y: 0, xz: 10 });
  });

  it('dragging cone A over the end sets the plan angle through the point, snapped to 15 degrees', () => {
    const { tool, changes } = toolOn([]);
    const camera = cameraAt(new Vector3(0, 1.5, 0.5), new Vector3(0, 0, 0.5), new Vector3(0, 0, -1));
    tool.updateScale(camera, TEST_VIEW.width, TEST_VIEW.height);
    const cone = slantConePlacements(0, tube, null, tool['scale'] as number, 'circle').find((c) => c.axis === 'y' && c.side === 1)!;
    const press = pointerAt(camera, cone.position.clone().add(new Vector3(0.01, 0, 0)));
    expect(tool.onMouseMove(press)).toBe(true);
    expect(tool.hoveredCone()).toEqual({ axis: 'y', side: 1 });
    expect(tool.onMouseDown(press)).toBe('drag');
    tool.onDrag(pointerAt(camera, new Vector3(0, 0, 0.5 - 0.048)));
    expect(changes.at(-1)).toEqual([{ end: 0, axis: 'y', angleDeg: 45 }, 'live']);
    tool.onDrag({ ...pointerAt(camera, new Vector3(0, 0, 0.5 - 0.048)), shift: true });
    expect(changes.at(-1)![0].angleDeg).toBeCloseTo(43.8, 9);
    tool.onMouseUp();
    expect(tool.isDragging()).toBe(false);
  });

  it('wheel steps change the hovered cone by 1 degree and stop at 0', () => {
    const { tool, changes } = toolOn([{ end: 0, axis: 'y', angleDeg: -0.5 }]);
    const camera = cameraAt(new Vector3(0, 1.5, 0.5), new Vector3(0, 0, 0.5), new Vector3(0, 0, -1));
    tool.updateScale(camera, TEST_VIEW.width, TEST_VIEW.height);
    const cone = slantConePlacements(0, tube, { end: 0, axis: 'y', angleDeg: -0.5 }, tool['scale'] as number, 'circle')[0];
    tool.onMouseMove(pointerAt(camera, cone.position.clone().add(cone.direction.clone().multiplyScalar(-0.02))));
    expect(tool.hoveredCone()).toEqual({ axis: 'y', side: -1 });
    expect(tool.applyWheelAdjustment(-1)).toBe(true);
    expect(changes.at(-1)).toEqual([{ end: 0, axis: 'y', angleDeg: 0 }, 'wheel']);
  });
});
