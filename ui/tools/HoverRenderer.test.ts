import { describe, expect, it } from 'vitest';
import { Color, Group, Mesh, MeshBasicMaterial, Quaternion, Vector3, type Object3D } from 'three';
import type { HoverRect } from '../model/modelBase';
import { HOVER_COLOR } from '../viewport/viewSelection';
import { HoverRenderer, type HoverModel, type HoverRegistry } from './HoverRenderer';
import { part } from './snapTestParts';

class FakeModel implements HoverModel {
  hovered = false;
  constructor(
    readonly type: string,
    readonly groupId: number,
    readonly size: { x: number; y: number; z: number },
    private readonly rect: HoverRect | null = null,
  ) {}
  getHoverRect(): HoverRect | null {
    return this.rect;
  }
  setHovered(on: boolean): void {
    this.hovered = on;
  }
}

function registry(entries: Record<string, [Object3D, FakeModel]>): HoverRegistry {
  return {
    get: (id) => entries[id]?.[0] ?? null,
    modelOf: (id) => entries[id]?.[1] ?? null,
    modelIndex: () => new Map(Object.entries(entries).map(([id, [, m]]) => [id, m])),
  };
}

const face = (objectId: string, handle: Object3D | null = null) =>
  ({ kind: 'face', objectId, point: new Vector3(), normal: new Vector3(0, 1, 0), materialIndex: 0, isAnnotationHandle: handle !== null, annotationHandleObject: handle }) as const;

describe('HoverRenderer', () => {
  it('a dot at a hovered point, drawn over everything in the hover colour', () => {
    const h = new HoverRenderer(new Group());
    h.update({ kind: 'vertex', objectId: 'a', position: new Vector3(1, 2, 3) }, registry({}));
    expect(h.marker.visible).toBe(true);
    expect(Array.from(h.marker.geometry.getAttribute('position').array)).toEqual([1, 2, 3]);
    expect([h.marker.material.size, h.marker.material.depthTest, h.marker.renderOrder, h.marker.material.color.getHex()]).toEqual([14, false, 999, HOVER_COLOR]);
    h.update(null, registry({}));
    expect(h.marker.visible).toBe(false);
  });

  it('a line along a hovered edge; the nearer whole rim of a round part', () => {
    const h = new HoverRenderer(new Group());
    const box = part('b', [1, 1, 1], [0, 0, 0]);
    const rod = part('r', [0.1, 0.1, 1], [0, 0, 0]);
    const reg = registry({ b: [box, new FakeModel('lumber', 0, { x: 1, y: 1, z: 1 })], r: [rod, new FakeModel('cylinder', 0, { x: 0.1, y: 0.1, z: 1 })] });
    h.update({ kind: 'edge', objectId: 'b', start: new Vector3(0, 0, 0), end: new Vector3(1, 0, 0), point: new Vector3(0.5, 0, 0) }, reg);
    expect(h.line.visible).toBe(true);
    expect(h.line.material.linewidth).toBe(4);
    expect(h.line.material.opacity).toBe(0.95);
    const start = h.line.geometry.getAttribute('instanceStart');
    expect(start.count).toBe(1);
    h.update({ kind: 'edge', objectId: 'r', start: new Vector3(), end: new Vector3(), point: new Vector3(0.05, 0, -0.5) }, reg);
    const rim = h.line.geometry.getAttribute('instanceStart');
    expect(rim.count).toBe(64);
    for (let i = 0; i < rim.count; i++) {
      expect(rim.getZ(i)).toBeCloseTo(-0.5, 6);
      expect(Math.hypot(rim.getX(i), rim.getY(i))).toBeCloseTo(0.05, 6);
    }
    // The same count again reuses the line's buffer.
    h.update({ kind: 'edge', objectId: 'r', start: new Vector3(), end: new Vector3(), point: new Vector3(0.05, 0, 0.5) }, reg);
    expect(h.line.geometry.getAttribute('instanceStart')).toBe(rim);
    expect(rim.getZ(0)).toBeCloseTo(0.5, 6);
  });

  it('segments in a mesh frame are drawn where the mesh is', () => {
    const h = new HoverRenderer(new Group());
    const mesh = part('m', [1, 1, 1], [2, 0, 0]);
    h.showEdgeSegments(mesh, [[new Vector3(0, 0, 0), new Vector3(0, 1, 0)]]);
    const start = h.line.geometry.getAttribute('instanceStart');
    expect([start.getX(0), start.getY(0)]).toEqual([2, 0]);
  });

  it('a face: the rectangle of the model, else the hovered look of the object or its whole group', () => {
    const h = new HoverRenderer(new Group());
    const rect: HoverRect = { center: new Vector3(1, 0, 0), quaternion: new Quaternion(), width: 0.4, height: 0.2 };
    const m = (type: string, group: number, r: HoverRect | null = null) => new FakeModel(type, group, { x: 1, y: 1, z: 1 }, r);
    const models = { pic: m('picture', 0, rect), one: m('board', 0), g1: m('board', 7), g2: m('lumber', 7), other: m('board', 3) };
    const reg = registry(Object.fromEntries(Object.entries(models).map(([id, model]) => [id, [part(id, [1, 1, 1], [0, 0, 0]), model]])));
    h.update(face('pic'), reg);
    expect(h.rect.visible).toBe(true);
    expect(h.rect.scale.toArray()).toEqual([0.4, 1, 0.2]);
    expect(h.rect.position.toArray()).toEqual([1, 0, 0]);
    expect(h.rect.material.opacity).toBe(0.9);
    h.update(face('one'), reg);
    expect(h.rect.visible).toBe(false);
    expect(models.one.hovered).toBe(true);
    h.update(face('g1'), reg);
    expect([models.one.hovered, models.g1.hovered, models.g2.hovered, models.other.hovered]).toEqual([false, true, true, false]);
    h.hide();
    expect(Object.values(models).some((x) => x.hovered)).toBe(false);
  });

  it('a hovered annotation handle wears the hover colour until the hover moves on', () => {
    const h = new HoverRenderer(new Group());
    const handle = new Mesh(undefined, new MeshBasicMaterial({ color: 0x123456 }));
    const reg = registry({ c: [part('c', [1, 1, 1], [0, 0, 0]), new FakeModel('comment', 0, { x: 1, y: 1, z: 1 })] });
    h.update(face('c', handle), reg);
    expect(handle.material.color.getHex()).toBe(HOVER_COLOR);
    h.update(face('c'), reg);
    expect(handle.material.color.equals(new Color(0x123456))).toBe(true);
  });
});
