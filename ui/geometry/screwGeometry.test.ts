import { describe, expect, it } from 'vitest';
import { Line, Mesh, Object3D } from 'three';
import { createLumberPlain, createScrewPlain } from '../model/records';
import { createScrewMesh, screwBodyProfile, screwDimensionPlans, screwLayoutPositions, threadPointCount } from './screwGeometry';
import { SCREW_STANDARDS } from './screwStandards';

const round = (ps: { x: number; z: number }[]) => ps.map((p) => [+p.x.toFixed(6), +p.z.toFixed(6)]);
const collect = (root: Object3D, pred: (o: Object3D) => boolean) => {
  const out: Object3D[] = [];
  root.traverse((o) => { if (pred(o)) out.push(o); });
  return out;
};

describe('screw layouts', () => {
  it.each([
    ['layout1', [[0, 0]]],
    ['layout2', [[-0.03, 0], [0.03, 0]]],
    ['layout2B', [[0.04, 0.05], [-0.04, -0.05]]],
    ['layout3A', [[-0.04, 0], [0, 0], [0.04, 0]]],
    ['layout3B', [[-0.04, 0.025], [0, -0.025], [0.04, 0.025]]],
    ['layout4', [[-0.04, -0.05], [0.04, -0.05], [-0.04, 0.05], [0.04, 0.05]]],
    ['layout5', [[-0.04, -0.05], [0.04, -0.05], [0, 0], [-0.04, 0.05], [0.04, 0.05]]],
  ])('%s on a 0.12 x 0.15 face', (layout, expected) => {
    expect(round(screwLayoutPositions(layout, 0.12, 0.15, 'horizontal'))).toEqual(expected);
  });

  it('keeps layout2B at least 10 mm from the edges of a 30 mm face', () => {
    expect(round(screwLayoutPositions('layout2B', 0.03, 0.03, 'horizontal'))).toEqual([[0.005, 0.005], [-0.005, -0.005]]);
  });

  it('vertical orientation lays layout2 along z', () => {
    expect(round(screwLayoutPositions('layout2', 0.12, 0.2, 'vertical'))).toEqual([[0, -0.05], [0, 0.05]]);
  });

  it('measures layout4 from the face edges with growing offsets', () => {
    const pos = screwLayoutPositions('layout4', 0.12, 0.15, 'horizontal');
    const plans = screwDimensionPlans('layout4', 'horizontal', pos, 0.12, 0.15);
    expect(plans.map((s) => [+s.from.x.toFixed(6), +s.from.z.toFixed(6), s.offset])).toEqual([
      [0.04, -0.075, 0.02], [-0.04, -0.075, 0.04], [0.06, 0.05, 0.02], [0.06, -0.05, 0.04],
    ]);
  });
});

describe('screw bodies', () => {
  it('has a pointed tip, a shaft, a tapered head and a flat top', () => {
    const prof = screwBodyProfile(SCREW_STANDARDS[6], 0.025);
    expect(prof.map((p) => [+p.r.toFixed(6), +p.y.toFixed(6)])).toEqual([
      [0, -0.0249], [0.00165, -0.0216], [0.00165, -0.0019], [0.003, -0.0002], [0.003, 0.0001], [0, 0.0001],
    ]);
  });

  it('a screw too short for one turn has no thread points', () => {
    expect(threadPointCount(SCREW_STANDARDS[9], 0.009)).toBe(0);
    expect(threadPointCount(SCREW_STANDARDS[6], 0.025)).toBe(16 * Math.floor((0.05 / 3 - 0.0033) / 0.002));
  });

  it('a nail has no thread and no slot; a screw has both', () => {
    const nail = createScrewMesh(createScrewPlain({ screwType: 'nail', showDimension: false }));
    const screw = createScrewMesh(createScrewPlain({ showDimension: false }));
    const lines = (m: Object3D) => collect(m, (o) => (o as Line).isLine === true && !o.userData.isScrewBoxFrame && !o.userData.isScrewGuide);
    expect(lines(nail)).toHaveLength(0);
    expect(lines(screw)).toHaveLength(2);
  });

  it('guide lines only with showDimension; dimensions are left out when asked', () => {
    const off = createScrewMesh(createScrewPlain({ layout: 'layout2', showDimension: false }));
    expect(collect(off, (o) => o.userData.isScrewGuide)).toHaveLength(0);
    const on = createScrewMesh(createScrewPlain({ layout: 'layout2', showDimension: true }), { skipDimensions: true });
    // one line across at z = 0, two along z, two axis lines
    expect(collect(on, (o) => o.userData.isScrewGuide)).toHaveLength(5);
    expect(collect(on, (o) => o.userData.isScrewDimension)).toHaveLength(0);
  });

  it('a zero-sized box still gets a 1 x 0.5 x 1 mm container, hidden frame, screw data', () => {
    const m = createScrewMesh(createScrewPlain({ size: { x: 0, y: 0, z: 0 }, showDimension: false })) as Mesh;
    m.geometry.computeBoundingBox();
    const s = m.geometry.boundingBox!.getSize(m.position.clone());
    expect([s.x, s.y, s.z].map((v) => +v.toFixed(6))).toEqual([0.001, 0.0005, 0.001]);
    const frame = collect(m, (o) => o.userData.isScrewBoxFrame)[0];
    expect(frame.visible).toBe(false);
    expect(frame.renderOrder).toBe(999);
    expect(collect(m, (o) => o.userData.isEdgeLine)).toHaveLength(0);
    expect(m.userData.objectId).toBeTruthy();
  });

  it('turns the fasteners 45 degrees per millimetre of lift', () => {
    const m = createScrewMesh(createScrewPlain({ screwPosition: 0.002, showDimension: false }));
    const fastener = m.children[0].children[0];
    expect(fastener.position.y).toBeCloseTo(0.002, 9);
    expect(fastener.rotation.y).toBeCloseTo(Math.atan2(Math.sin(Math.PI / 2), Math.cos(Math.PI / 2)), 6);
  });

  it('refuses another type', () => {
    expect(() => createScrewMesh(createLumberPlain())).toThrow('createScrewMesh: obj.type must be "screw"');
  });
});
