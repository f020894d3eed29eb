import { Mesh, Raycaster, Vector3, type Object3D } from 'three';
import { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import type { Text } from 'troika-three-text';
import { afterEach, describe, expect, it } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { buildMesh } from '../model/meshBuilders';
import { modelFromPlain } from '../model/models';
import { createDimensionPlain } from '../model/records';
import type { ObjectPlain, PlainOf, ValuePosition } from '../model/types';
import './index';
import { arrowStrokes, createDimensionMesh, dimensionLineGap, dimensionTextOffset, findDimensionTextChild } from './dimensionMesh';

afterEach(() => settingsStore.getState().setLengthUnit('auto'));

function plainOf(length: number, extra: Partial<PlainOf<'dimension'>> = {}): PlainOf<'dimension'> {
  const p = createDimensionPlain({ x: 0, y: 0, z: -length / 2 }, { x: 0, y: 0, z: length / 2 });
  return { ...p, ...extra } as PlainOf<'dimension'>;
}

const children = (mesh: Object3D, flag: string): Object3D[] => mesh.children.filter((c) => c.userData[flag] === true);
const zs = (line: Object3D): number[] => {
  const start = (line as LineSegments2).geometry.getAttribute('instanceStart');
  const end = (line as LineSegments2).geometry.getAttribute('instanceEnd');
  const out: number[] = [];
  for (let i = 0; i < start.count; i++) out.push(+start.getZ(i).toFixed(6), +end.getZ(i).toFixed(6));
  return out;
};
const lineX = (line: Object3D): number => +(line as LineSegments2).geometry.getAttribute('instanceStart').getX(0).toFixed(6);

describe('createDimensionMesh', () => {
  it('is the registered builder of dimensions, with its tags', () => {
    settingsStore.getState().setLengthUnit('metric');
    const plain = plainOf(0.6);
    const mesh = buildMesh('createDimensionMesh', plain as ObjectPlain);
    expect(mesh.userData).toMatchObject({ objectId: plain.id, isDimension: true, isDimensionPart: true });
    expect(mesh.userData.dimensionTextGroup).toBe(children(mesh, 'isDimensionTextGroup')[0]);
    expect(mesh.userData.dimensionArrowGroups).toHaveLength(2);
    expect((findDimensionTextChild(mesh) as Text).text).toBe('600');
    mesh.traverse((o) => expect(o.userData.isDimensionPart).toBe(true));
    // tags are not copied with the record-like data
    expect(JSON.parse(JSON.stringify(Object.keys(mesh.userData)))).not.toContain('dimensionTextGroup');
  });

  it.each<[ValuePosition, number, number, number[]]>([
    // position, line x, text x, line z pieces (100 mm, 150 mm width)
    ['top', 0.07, 0.074, [0.05, -0.05]],
    ['bottom', 0.0725, 0.0685, [0.05, -0.05]],
    ['topCenter', 0.0725, 0.0765, [0.05, 0.0075, -0.0075, -0.05]],
    ['bottomCenter', 0.0725, 0.0685, [0.05, 0.0075, -0.0075, -0.05]],
  ])('%s: line at x %s, text at x %s, line pieces %j', (valuePosition, lineAt, textAt, pieces) => {
    const mesh = createDimensionMesh(plainOf(0.1, { valuePosition }) as ObjectPlain);
    const line = children(mesh, 'isDimensionLine')[0];
    expect(lineX(line)).toBeCloseTo(lineAt, 6);
    expect(zs(line)).toEqual(pieces);
    const group = mesh.userData.dimensionTextGroup as Object3D;
    expect(group.position.x).toBeCloseTo(textAt, 6);
    expect(group.position.y).toBeCloseTo(0.0006, 6);
    // the value reads along the line, its top away from the line for "top", towards it for "bottom"
    const text = findDimensionTextChild(mesh)!;
    const up = new Vector3(0, 1, 0).applyQuaternion(text.quaternion);
    expect(up.x).toBeCloseTo(valuePosition.startsWith('top') ? 1 : -1, 6);
    expect(new Vector3(0, 0, 1).applyQuaternion(text.quaternion).y).toBeCloseTo(1, 6);
  });

  it.each([
    [0.1, 'topCenter', 0.015],
    [1, 'topCenter', 0.03],
    [1, 'bottomCenter', 0.03],
    [1, 'top', 0],
  ] as const)('a %s m dimension at %s leaves a gap of %s m', (length, vp, gap) => {
    expect(dimensionLineGap(length, vp)).toBeCloseTo(gap, 9);
  });

  it('extension lines run from the points to half the extension width', () => {
    const mesh = createDimensionMesh(plainOf(0.4, { size: { x: 0.2, y: 0, z: 0.4 } }) as ObjectPlain);
    const ext = children(mesh, 'isDimensionExtensionLines')[0] as LineSegments2;
    const s = ext.geometry.getAttribute('instanceStart');
    const e = ext.geometry.getAttribute('instanceEnd');
    expect([s.getX(0), e.getX(0), s.getZ(0), s.getZ(1)].map((v) => +v.toFixed(6))).toEqual([0, 0.1, 0.2, -0.2]);
  });

  it.each([
    ['inside', false, 2, ['inside', 'outside']],
    ['outside', false, 2, ['outside']],
    ['none', false, 0, []],
    ['inside', true, 1, ['inside', 'outside']],
  ] as const)('arrows "%s" (ordinate %s): %s ends with variants %j, the outside one hidden when both', (arrowType, ordinate, ends, variants) => {
    const mesh = createDimensionMesh(plainOf(0.3, { arrowType, ...(ordinate ? { ordinateGroupId: 'g' } : {}) }) as ObjectPlain);
    const groups = mesh.userData.dimensionArrowGroups as Object3D[];
    expect(groups).toHaveLength(ends);
    for (const g of groups) {
      expect(g.children.map((c) => c.userData.arrowVariant)).toEqual(variants);
      if (variants.length === 2) expect(g.children.map((c) => c.visible)).toEqual([true, false]);
    }
    if (ordinate) expect(groups[0].position.z).toBeCloseTo(0.15, 9);
  });

  it('arrow strokes point back along the line inside and outward outside, with a tail outside', () => {
    expect(arrowStrokes(1, 'inside').map((p) => p.toArray())).toEqual([[0, 0, 0], [1, 0, -4], [0, 0, 0], [-1, 0, -4]]);
    expect(arrowStrokes(-1, 'outside').map((p) => p.toArray())).toEqual([[0, 0, 0], [1, 0, -4], [0, 0, 0], [-1, 0, -4], [0, 0, 0], [0, 0, -6]]);
    expect(arrowStrokes(1, 'outside').at(-1)!.toArray()).toEqual([0, 0, 6]);
  });

  it.each([
    // text level, font size -> text x and z (0.15 m width, 0.2 m long, "top")
    [0, 24, 0.074, 0.1],
    [1, 24, 0.074 + 0.0084, 0.1],
    [1, 40, 0.074 + 0.014, 0.1],
  ])('ordinate text level %s at font size %s sits at x %s, z %s', (level, fontSize, x, z) => {
    const plain = plainOf(0.2, { ordinateGroupId: 'g', ordinateTextLevel: level, fontSize });
    const at = dimensionTextOffset(plain);
    expect(at.x).toBeCloseTo(x, 9);
    expect(at.z).toBeCloseTo(z, 9);
  });

  it('only the origin of a chain carries the origin marker and the "0" label', () => {
    settingsStore.getState().setLengthUnit('metric');
    const origin = createDimensionMesh(plainOf(0.2, { ordinateGroupId: 'g', ordinateIsOrigin: true }) as ObjectPlain);
    const member = createDimensionMesh(plainOf(0.2, { ordinateGroupId: 'g', ordinateIsOrigin: false }) as ObjectPlain);
    expect(origin.userData.dimensionOriginMarkerGroups).toHaveLength(1);
    expect((origin.userData.dimensionOriginMarkerGroups as Object3D[])[0].position.z).toBeCloseTo(-0.1, 9);
    const zero = children(origin, 'isOrdinateZeroLabel')[0];
    expect((zero.children[0] as Text).text).toBe('0');
    expect(member.userData.dimensionOriginMarkerGroups).toHaveLength(0);
    expect(children(member, 'isOrdinateZeroLabel')).toHaveLength(0);
    expect((findDimensionTextChild(origin) as Text).text).toBe('200');
  });

  it('hidden text, symbol and imperial value', () => {
    settingsStore.getState().setLengthUnit('imperial');
    const mesh = createDimensionMesh(plainOf(0.0254 * 12, { symbol: 'W', textVisible: false }) as ObjectPlain);
    const text = findDimensionTextChild(mesh) as Text;
    expect(text.text).toBe('W12"');
    expect(text.visible).toBe(false);
    expect(text.fontSize).toBeCloseTo(0.024, 9);
  });

  it('clicks hit only the half towards the dimension line, at least 20 mm wide', () => {
    const plain = plainOf(0.5, { position: { x: 0, y: 0, z: 0 }, quaternion: { x: 0, y: 0, z: 0, w: 1 } });
    const mesh = createDimensionMesh(plain as ObjectPlain);
    mesh.updateMatrixWorld(true);
    const hitAt = (x: number): Object3D[] => {
      const ray = new Raycaster(new Vector3(x, 1, 0.1), new Vector3(0, -1, 0));
      return ray.intersectObject(mesh, true).map((h) => h.object);
    };
    expect(hitAt(0.06).map((o) => o.userData.isDimensionClickPick)).toEqual([true]);
    expect(hitAt(-0.03)).toEqual([]);
    expect(hitAt(0.09)).toEqual([]);
    const narrow = createDimensionMesh(plainOf(0.5, { size: { x: 0.01, y: 0, z: 0.5 } }) as ObjectPlain);
    const pick = narrow.children.find((c) => c.userData.isDimensionClickPick) as Mesh;
    pick.geometry.computeBoundingBox();
    expect(pick.geometry.boundingBox!.max.x - pick.geometry.boundingBox!.min.x).toBeCloseTo(0.02, 9);
    const plane = mesh.userData.dimensionSelectionPlane as Mesh;
    expect([plane.visible, plane.renderOrder, plane.position.x]).toEqual([false, 1, 0.0375]);
  });

  it('a rebuild in place keeps the tags pointing at the new parts', () => {
    settingsStore.getState().setLengthUnit('metric');
    const plain = plainOf(0.3);
    const model = modelFromPlain(plain as ObjectPlain)!;
    const mesh = model.createMesh();
    model.rebuildMeshInPlace(mesh, { x: 0.15, y: 0, z: 0.5 }, plain.position);
    const group = mesh.userData.dimensionTextGroup as Object3D;
    expect(mesh.children).toContain(group);
    expect((findDimensionTextChild(mesh) as Text).text).toBe('500');
  });
});
