import { beforeEach, describe, expect, it } from 'vitest';
import { type Mesh, Raycaster, Vector3 } from 'three';
import { createBoxPartMesh, createTubeMesh } from '../geometry/meshFactory';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { applyUndo, objectStore } from '../model/objectStore';
import { createBoardPlain, createCylinderPlain, createTubePlain, createWireMeshPlain } from '../model/records';
import { freshDocument } from '../model/testScene';
import type { EdgeCut, ObjectPlain, ObjectType, SlantCut } from '../model/types';
import { cameraAt, movedBy, pointerAt, TEST_VIEW } from './edgeToolTestKit';
import { edgeToolKindOf, EdgeToolSet } from './edgeToolSet';
import { slantConePlacements } from './SlantCutTool';

const store = () => objectStore.getState();
const steps = () => historyStore.getState().undoStack.length;
const plainOf = (id: string) => store().objects.find((m) => m.id === id)!.toPlain();

function load(...plains: ObjectPlain[]): string[] {
  store().restoreSnapshot(plains, []);
  historyStore.getState().clearHistory();
  editorStore.getState().setDirty(false);
  return plains.map((p) => p.id);
}

beforeEach(() => {
  freshDocument();
});

describe('EdgeToolSet', () => {
  it.each([
    ['lumber', 'box'], ['board', 'box'], ['cylinder', 'rim'], ['roundBoard', 'rim'], ['tube', 'slant'],
    ['steelProfile', 'slant'], ['waveBoard', 'slant'], ['wireMesh', 'slant'], ['dimension', null], ['polygon', null],
  ] as [ObjectType, string | null][])('%s gets the %s tool', (type, kind) => {
    expect(edgeToolKindOf(type)).toBe(kind);
  });

  it('attaching the same part again keeps the selected edge; another tool hides the first', () => {
    const [b, c] = load(createBoardPlain(), createCylinderPlain());
    const set = new EdgeToolSet({ store });
    set.attach(plainOf(b));
    set.box.selectEdgeByIndex(7);
    set.attach(plainOf(b));
    expect(set.box.selectedEdge()).toBe(7);
    set.attach(plainOf(c));
    expect(set.activeKind()).toBe('rim');
    expect(set.box.isVisible()).toBe(false);
    expect(set.attach(createBoardPlain({ type: 'dimension' } as never) as ObjectPlain)).toBe(false);
    expect(set.activeTool()).toBeNull();
  });

  it('wheel steps write the cut live and leave the undo step to the wheel series, which a press ends', () => {
    const [c] = load(createCylinderPlain({ size: { x: 0.1, y: 0.1, z: 0.3 } }));
    let ended = 0;
    const set = new EdgeToolSet({ store, endWheelSeries: () => ended++ });
    set.attach(plainOf(c));
    const camera = cameraAt(new Vector3(0.05, 2, 0.15), new Vector3(0.05, 0, 0.15), new Vector3(0, 0, -1));
    set.updateScale(camera, TEST_VIEW.width, TEST_VIEW.height);
    // cone A of rim 0 stands outside the rim, pointing in along -x
    const hover = pointerAt(camera, new Vector3(0.05 + 0.03, 0, 0.15));
    expect(set.onMouseMove(hover)).toBe(true);
    expect(set.hoveredConeKey()).toBe('A');
    for (let i = 0; i < 4; i++) expect(set.applyWheelAdjustment(1)).toBe(true);
    expect(steps()).toBe(0);
    const rims = (plainOf(c) as { roundEdgeCuts?: EdgeCut[] }).roundEdgeCuts!;
    expect(rims).toEqual([{ edgeIndex: 0, mode: 'round', faceADist: 0.002, faceBDist: 0.002 }]);
    expect(ended).toBe(0);
    set.onMouseDown(pointerAt(camera, new Vector3(5, 5, 5)));
    expect(ended).toBe(1);
  });

  it('a cone drag on a real board mesh cuts the edge the ray then misses, as one undo step', () => {
    const size = { x: 0.3, y: 0.045, z: 1.2 };
    const [b] = load(createBoardPlain({ size }));
    const set = new EdgeToolSet({ store });
    set.attach(plainOf(b));
    set.box.selectEdgeByIndex(8);
    set.chooseMode('round');
    // no distances yet: the mode alone changes no record and takes no step
    expect(steps()).toBe(0);
    const camera = cameraAt(new Vector3(0.15 + 1.5, 0.0225 + 1.5, 0), new Vector3(0.15, 0.0225, 0));
    set.updateScale(camera, TEST_VIEW.width, TEST_VIEW.height);
    // cone B (face B normal +y) of edge 8 stands above the edge
    const press = pointerAt(camera, new Vector3(0.15, 0.0225 + 0.04, 0));
    expect(set.onMouseDown(press)).toBe('drag');
    for (const dy of [5, 10, 15]) set.onDrag(movedBy(press, 0, dy));
    set.onMouseUp();
    expect(steps()).toBe(1);
    const cut = (plainOf(b) as { edgeCuts?: EdgeCut[] }).edgeCuts![0];
    expect(cut.edgeIndex).toBe(8);
    expect(cut.faceADist).toBe(cut.faceBDist);
    expect(cut.faceADist).toBeGreaterThan(0.004);

    // a ray straight down just inside the cut edge meets the rounded surface below the top face
    const mesh = createBoxPartMesh(plainOf(b));
    const down = new Raycaster(new Vector3(0.15 - 0.0005, 1, 0), new Vector3(0, -1, 0));
    const hitY = down.intersectObject(mesh)[0].point.y;
    expect(hitY).toBeLessThan(0.0225 - 0.001);
    const uncut = down.intersectObject(createBoxPartMesh(createBoardPlain({ size })))[0].point.y;
    expect(uncut).toBeCloseTo(0.0225, 6);
    applyUndo();
    expect((plainOf(b) as { edgeCuts?: EdgeCut[] }).edgeCuts ?? []).toEqual([]);
  });

  it('an end-cut drag on a real tube mesh moves its end onto the new plane', () => {
    const [t] = load(createTubePlain({ size: { x: 0.1, y: 0.1, z: 1 } }));
    const set = new EdgeToolSet({ store });
    set.attach(plainOf(t));
    const camera = cameraAt(new Vector3(0, 1.5, 0.5), new Vector3(0, 0, 0.5), new Vector3(0, 0, -1));
    set.updateScale(camera, TEST_VIEW.width, TEST_VIEW.height);
    const cone = slantConePlacements(0, { x: 0.1, y: 0.1, z: 1 }, null, set.slant['scale'] as number, 'circle')
      .find((c) => c.axis === 'y' && c.side === 1)!;
    expect(set.onMouseDown(pointerAt(camera, cone.position.clone().add(new Vector3(0.01, 0, 0))))).toBe('drag');
    set.onDrag(pointerAt(camera, new Vector3(0, 0, 0.5 - 0.05)));
    set.onMouseUp();
    expect(steps()).toBe(1);
    expect((plainOf(t) as { slantCuts?: SlantCut[] }).slantCuts).toEqual([{ end: 0, axis: 'y', angleDeg: 45 }]);
    const mesh = createTubeMesh(plainOf(t)) as Mesh;
    // along the tube's wall: the +x side of the end is now about 0.1 m shorter than the -x side
    const endAt = (x: number) => new Raycaster(new Vector3(x, 0, 2), new Vector3(0, 0, -1))
      .intersectObject(mesh, true).filter((h) => (h.object as Mesh).isMesh && h.object !== mesh)[0].point.z;
    expect(endAt(-0.049)).toBeCloseTo(0.5, 2);
    expect(endAt(0.049)).toBeCloseTo(0.5 - 0.099, 2);
  });

  it('a sheet end is picked by index and its plan cut typed', () => {
    const [w] = load(createWireMeshPlain());
    const set = new EdgeToolSet({ store });
    set.attach(plainOf(w));
    set.slant.selectEndByIndex(2);
    set.openValueField('A');
    set.commitValueField('20');
    expect((plainOf(w) as { slantCuts?: SlantCut[] }).slantCuts).toEqual([{ end: 2, axis: 'y', angleDeg: 20 }]);
    expect(steps()).toBe(1);
    expect(set.openValueField('B')).toBe(false);
  });
});
