import { beforeEach, describe, expect, it } from 'vitest';
import { Vector3 } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { objectStore } from '../model/objectStore';
import { createBoardPlain } from '../model/records';
import { freshDocument } from '../model/testScene';
import type { EdgeCut, ObjectPlain } from '../model/types';
import { applyEdgeCutChange, type EdgeCutChange } from './edgeCutEdits';
import { EdgeCutTool } from './EdgeCutTool';
import { cameraAt, movedBy, pointerAt, TEST_VIEW } from './edgeToolTestKit';
import type { EdgeEditPhase } from './edgeToolTypes';

const size = { x: 0.3, y: 0.045, z: 1.2 };
const part = (edgeCuts: EdgeCut[]) => ({
  id: 'b1', position: { x: 0, y: 0, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 }, size, edgeCuts,
});

function toolOn(edgeCuts: EdgeCut[]) {
  const tool = new EdgeCutTool();
  const changes: [EdgeCutChange, EdgeEditPhase][] = [];
  tool.onEdgeCutChange = (c, phase) => changes.push([c, phase]);
  tool.show(part(edgeCuts));
  return { tool, changes };
}

beforeEach(() => {
  settingsStore.setState({ lengthUnit: 'metric' });
});

describe('EdgeCutTool', () => {
  it('shows on the first existing cut and keeps it on update', () => {
    const { tool } = toolOn([{ edgeIndex: 5, mode: 'round', faceADist: 0.004, faceBDist: 0.004 }]);
    expect(tool.selectedEdge()).toBe(5);
    expect(tool.currentValues()).toMatchObject({ mode: 'round', faceADist: 0.004 });
    tool.update(part([{ edgeIndex: 5, mode: 'round', faceADist: 0.006, faceBDist: 0.006 }]));
    expect(tool.selectedEdge()).toBe(5);
    expect(tool.currentValues().faceADist).toBe(0.006);
  });

  it('dragging cone A of edge 0 stops at the room edge 2 leaves on the face', () => {
    const { tool, changes } = toolOn([{ edgeIndex: 2, mode: 'cut', faceADist: 0.02, faceBDist: 0.003 }]);
    tool.selectEdgeByIndex(0);
    const camera = cameraAt(new Vector3(2, 0.0225, 0.6), new Vector3(0, 0.0225, 0.6));
    tool.updateScale(camera, TEST_VIEW.width, TEST_VIEW.height);
    // the cone stands outside the top face, above the edge's midpoint
    const press = pointerAt(camera, new Vector3(0, 0.0225 + 0.7 * 0.05, 0.6));
    expect(tool.onMouseMove(press)).toBe(true);
    expect(tool.hoveredCone()).toBe('A');
    expect(tool.onMouseDown(press)).toBe('drag');
    tool.onDrag(movedBy(press, 0, 3));
    const small = changes.at(-1)![0];
    expect(changes.at(-1)![1]).toBe('live');
    expect(small.faceADist).toBeGreaterThan(0.005);
    expect(small.faceADist).toBeLessThan(0.015);
    expect((small.faceADist * 2000) % 1).toBeCloseTo(0, 6);
    tool.onDrag(movedBy(press, 0, 500));
    tool.onMouseUp();
    const last = changes.at(-1)![0];
    expect(last.faceADist).toBeCloseTo(0.025, 12);
    // the edge took the mode of the shown cut: a plain cut moves only A
    expect(last.mode).toBe('cut');
    expect(last.faceBDist).toBe(0);
    expect(tool.isDragging()).toBe(false);
  });

  it('a second edge switches a cut edge to a bevel from its distances and disables cut', () => {
    const { tool, changes } = toolOn([{ edgeIndex: 0, mode: 'cut', faceADist: 0.01, faceBDist: 0.005 }]);
    tool.selectEdgeByIndex(3, null, true);
    expect(tool.selectedEdges()).toEqual([0, 3]);
    expect(changes).toHaveLength(1);
    const [change, phase] = changes[0];
    expect(phase).toBe('commit');
    expect(change.mode).toBe('chamfer45');
    expect(change.edges.map((e) => e.edgeIndex)).toEqual([0, 3]);
    expect(tool.currentValues().bevelDeg).toBeCloseTo((Math.atan2(5, 10) * 180) / Math.PI, 9);
    const buttons = tool.labelView()!.buttons;
    expect(buttons.filter((b) => !b.enabled).map((b) => b.mode)).toEqual(['cut', 'roundEllipse']);
    tool.chooseMode('cut');
    expect(changes).toHaveLength(1);
    // toggling the edge off again leaves one; the last one cannot be removed
    tool.selectEdgeByIndex(3, null, true);
    tool.selectEdgeByIndex(0, null, true);
    expect(tool.selectedEdges()).toEqual([0]);
  });

  it('remote edges count for the rule and are reported scaled against their own part', () => {
    const { tool, changes } = toolOn([{ edgeIndex: 0, mode: 'round', faceADist: 0.03, faceBDist: 0.03 }]);
    const thin = { x: 0.1, y: 0.02, z: 0.5 };
    tool.addRemoteEdges('b2', [0, 2], thin, { x: 1, y: 0, z: 0 }, { x: 0, y: 0, z: 0, w: 1 });
    tool.openValueField('A');
    tool.commitValueField('30');
    const [change] = changes.at(-1)!;
    expect(change.remoteEdges).toHaveLength(1);
    // 30 + 30 mm on a 20 mm face: both shrink to 10 mm
    expect(change.remoteEdges[0].edges.map((e) => e.faceADist)).toEqual([0.01, 0.01]);
    tool.clearRemoteSelections();
    expect(tool.remoteSelections()).toEqual([]);
  });

  it('typed values: Tab commits A and opens B; bad input restores the label', () => {
    const { tool, changes } = toolOn([{ edgeIndex: 4, mode: 'cut', faceADist: 0.002, faceBDist: 0.002 }]);
    expect(tool.beginHoveredValueInputWithChar('x')).toBe(false);
    expect(tool.beginHoveredValueInputWithChar('1')).toBe(true);
    expect(tool.labelView()!.editing).toEqual({ field: 'A', text: '1', selectAll: false });
    tool.tabValueField('12');
    expect(changes.at(-1)![0]).toMatchObject({ faceADist: 0.012, faceBDist: 0.002 });
    expect(tool.labelView()!.editing).toMatchObject({ field: 'B', text: '2', selectAll: true });
    tool.commitValueField('abc');
    expect(changes).toHaveLength(1);
    tool.openValueField('B');
    tool.commitValueField('*3');
    expect(changes.at(-1)![0]).toMatchObject({ faceADist: 0.012, faceBDist: 0.006 });
    tool.openValueField('B');
    tool.commitValueField('-4');
    expect(changes.at(-1)![0]).toMatchObject({ faceBDist: 0.002 });
    tool.openValueField('A');
    tool.commitValueField('-40');
    expect(changes).toHaveLength(3);
    expect(tool.labelView()!.fields.map((f) => f.text)).toEqual(['12 mm', '2 mm', '9.5°']);
  });

  it('a typed bevel angle survives the values read back from the rounded distances', () => {
    const { tool, changes } = toolOn([{ edgeIndex: 0, mode: 'chamfer45', faceADist: 0.01, faceBDist: 0.01 }]);
    tool.openValueField('angle');
    tool.commitValueField('30');
    const [c] = changes.at(-1)!;
    expect(c.faceBDist).toBeCloseTo(0.0060, 12);
    tool.update(part(c.edges));
    expect(tool.currentValues().bevelDeg).toBe(30);
    expect(tool.labelView()!.fields[2].text).toBe('30.0°');
  });

  it('wheel steps move the hovered cone by 0.5 mm and report as a wheel edit', () => {
    const { tool, changes } = toolOn([{ edgeIndex: 0, mode: 'round', faceADist: 0.002, faceBDist: 0.002 }]);
    expect(tool.applyWheelAdjustment(1)).toBe(false);
    const camera = cameraAt(new Vector3(2, 0.0225, 0.6), new Vector3(0, 0.0225, 0.6));
    tool.updateScale(camera, TEST_VIEW.width, TEST_VIEW.height);
    tool.onMouseMove(pointerAt(camera, new Vector3(0, 0.0225 - 0.002 + 0.7 * 0.05, 0.6)));
    expect(tool.applyWheelAdjustment(3)).toBe(true);
    expect(changes.at(-1)).toEqual([expect.objectContaining({ faceADist: 0.0035, faceBDist: 0.0035 }), 'wheel']);
  });
});

describe('EdgeCutTool with the object store', () => {
  beforeEach(() => {
    freshDocument();
  });

  it('a typed value and a mode button are one undo step each; a drag is one for the whole drag', () => {
    const plain = createBoardPlain({ size });
    objectStore.getState().restoreSnapshot([plain as ObjectPlain], []);
    historyStore.getState().clearHistory();
    editorStore.getState().setDirty(false);
    const tool = new EdgeCutTool();
    tool.onEdgeCutChange = (c, phase) => applyEdgeCutChange(objectStore.getState(), plain.id, c, phase === 'commit' ? 'commit' : 'live');
    tool.show({ ...part([]), id: plain.id });
    tool.selectEdgeByIndex(8);
    tool.openValueField('A');
    tool.commitValueField('5');
    tool.chooseMode('round');
    expect(historyStore.getState().undoStack).toHaveLength(2);
    const camera = cameraAt(new Vector3(0.15 + 2, 0.0225 + 2, 0), new Vector3(0.15, 0.0225, 0));
    tool.updateScale(camera, TEST_VIEW.width, TEST_VIEW.height);
    const coneB = new Vector3(0.15, 0.0225 - 0.005, 0).add(new Vector3(0, 1, 0).multiplyScalar(0.05 * 0.5));
    const press = pointerAt(camera, coneB);
    if (tool.onMouseDown(press) === 'drag') objectStore.getState().saveSnapshot();
    tool.onDrag(movedBy(press, 0, 10));
    tool.onDrag(movedBy(press, 0, 20));
    tool.onMouseUp();
    objectStore.getState().commitPendingSnapshot();
    expect(historyStore.getState().undoStack).toHaveLength(3);
    const cuts = (objectStore.getState().objects[0].toPlain() as { edgeCuts?: EdgeCut[] }).edgeCuts!;
    expect(cuts).toHaveLength(1);
    expect(cuts[0].mode).toBe('round');
    expect(cuts[0].faceADist).toBe(cuts[0].faceBDist);
    expect(cuts[0].faceADist).toBeGreaterThan(0.005);
  });
});
