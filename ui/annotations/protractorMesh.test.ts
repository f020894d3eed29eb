import { describe, expect, it } from 'vitest';
import { Quaternion, Vector3, type Object3D } from 'three';
import { createBoardPlain, createProtractorPlain } from '../model/records';
import type { ObjectPlain } from '../model/types';
import { arcAngles, createProtractorMesh, drawnProtractorAngle, protractorTicks, protractorValueText } from './protractorMesh';
import { formatProtractorAngleLabel, nextProtractorDispPattern, protractorPatternQuaternion } from './protractorPatterns';

const protractor = (extra: Record<string, unknown> = {}) => createProtractorPlain(extra as never) as ObjectPlain;

describe('createProtractorMesh', () => {
  it('refuses other types', () => {
    expect(() => createProtractorMesh(createBoardPlain() as ObjectPlain)).toThrow('createProtractorMesh called with non-protractor plain');
  });

  it('draws ticks up to 180° but the arc and fan to 200°', () => {
    expect(protractorTicks(200).at(-1)![0]).toBe(180);
    expect(arcAngles(200).at(-1)).toBe(200);
    const mesh = createProtractorMesh(protractor({ angle: 200 }));
    const pick = mesh.children.find((c) => c.userData.isProtractorClickPick) as Object3D & { geometry: { attributes: { position: { count: number } } } };
    // the centre and one point per arc angle
    expect(pick.geometry.attributes.position.count).toBe(1 + arcAngles(200).length);
  });

  it.each([
    [60, 61, 0.93],
    [7, 8, 0.97],
    [359, 181, 0.93],
  ])('angle %s has %s ticks, the last from %s r', (angle, count, inner) => {
    const ticks = protractorTicks(angle);
    expect(ticks).toHaveLength(count);
    expect(ticks.at(-1)![1]).toBe(inner);
    expect(ticks.filter(([, f]) => f === 0.93).length).toBe(Math.floor(Math.min(angle, 180) / 5) + 1);
  });

  it.each([
    [60, [0, 2, 58, 60]],
    [5, [0, 2, 4, 5]],
  ])('arc of %s° runs in 2° steps with a shorter last one', (angle, some) => {
    const a = arcAngles(angle);
    for (const s of some) expect(a).toContain(s);
    expect(a.at(-1)).toBe(angle);
  });

  it.each([
    [-250, 0.1],
    [0, 0.1],
    [400, 359.9],
    [60, 60],
  ])('draws angle %s as %s', (angle, drawn) => {
    expect(drawnProtractorAngle(angle)).toBe(drawn);
  });

  it('tags its parts, hides the decor, and puts the text on the bisector', () => {
    const mesh = createProtractorMesh(protractor({ angle: 90, size: { x: 0.4, y: 0, z: 0.4 } }));
    expect(mesh.userData.isProtractor).toBe(true);
    expect(mesh.userData.protractorSelectionDecor.visible).toBe(false);
    expect(mesh.userData.protractorArrowGroups).toHaveLength(2);
    const g = mesh.userData.protractorTextGroup as Object3D;
    const d = 0.2 + 0.02;
    expect(g.position.x).toBeCloseTo(d * Math.cos(Math.PI / 4), 9);
    expect(g.position.z).toBeCloseTo(d * Math.sin(Math.PI / 4), 9);
    mesh.traverse((o) => expect(o.userData.isProtractorPart).toBe(true));
    expect(createProtractorMesh(protractor({ arrowType: 'none' })).userData.protractorArrowGroups).toHaveLength(0);
  });

  it.each([
    [60, '60°'],
    [45.26, '45.3°'],
  ])('value text of %s is %s', (angle, text) => {
    expect(protractorValueText(angle)).toBe(text);
  });
  it('drag label keeps one decimal', () => {
    expect(formatProtractorAngleLabel(60)).toBe('60.0°');
  });
});

describe('protractor display patterns', () => {
  const normalOf = (n: number) => new Vector3(0, 1, 0).applyQuaternion(protractorPatternQuaternion(n));
  const round = (v: Vector3) => v.toArray().map((x) => Math.round(x) + 0);
  it.each([
    [1, [0, 1, 0], [1, 0, 0]],
    [2, [0, 1, 0], [0, 0, -1]],
    [5, [0, 0, 1], [1, 0, 0]],
    [9, [1, 0, 0], [0, -1, 0]],
  ])('pattern %s: normal %j, first leg %j', (n, normal, leg) => {
    expect(round(normalOf(n))).toEqual(normal);
    expect(round(new Vector3(1, 0, 0).applyQuaternion(protractorPatternQuaternion(n)))).toEqual(leg);
  });
  it('gives twelve distinct orientations and comes back after twelve steps', () => {
    const seen: Quaternion[] = [];
    let n = 1;
    for (let i = 0; i < 12; i++) {
      const q = protractorPatternQuaternion(n);
      expect(seen.some((s) => Math.abs(s.dot(q)) > 0.9999)).toBe(false);
      seen.push(q);
      n = nextProtractorDispPattern(n);
    }
    expect(n).toBe(1);
  });
});

describe('protractor value text', () => {
  it('carries the rounded angle at the record font size, flat and hidden when text is off', () => {
    const mesh = createProtractorMesh(protractor({ angle: 45.26, textVisible: false }));
    const text = (mesh.userData.protractorTextGroup as Object3D).children.find((c) => c.userData.isProtractorText) as Object3D & { text: string; fontSize: number };
    expect(text.text).toBe('45.3°');
    expect(text.fontSize).toBeCloseTo(0.024, 9);
    expect(text.visible).toBe(false);
    expect(text.rotation.x).toBeCloseTo(-Math.PI / 2, 9);
  });
});
