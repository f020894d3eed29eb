import { describe, expect, it } from 'vitest';
import { BoxGeometry, Mesh, MeshBasicMaterial, PerspectiveCamera, PlaneGeometry } from 'three';
import {
  PointerGesture,
  comparePickCandidates,
  expandWithGroupMembers,
  getGroupMemberIds,
  meshIntersectsScreenRect,
  unionSelectionIds,
  type PickCandidate,
} from './selectionRules';

describe('press and release', () => {
  it.each([
    ['no move', [0, 0], 'click'],
    ['4 px right', [4, 0], 'click'],
    ['4 px diagonal (5.7 px straight)', [4, 4], 'click'],
    ['5 px on both axes', [5, 5], 'click'],
    ['6 px right', [6, 0], 'frame'],
    ['6 px up', [0, -6], 'frame'],
  ] as const)('%s is a %s', (_name, [dx, dy], kind) => {
    const g = new PointerGesture();
    g.press(100, 100);
    g.move(100 + dx, 100 + dy);
    expect(g.release(100 + dx, 100 + dy)).toBe(kind);
  });

  it('a frame once started stays a frame when the pointer comes back', () => {
    const g = new PointerGesture();
    g.press(0, 0);
    expect(g.move(10, 0)).toBe(true);
    expect(g.release(1, 0)).toBe('frame');
    expect(g.release(1, 0)).toBeNull();
  });
});

describe('groups', () => {
  const objects = [
    { id: 'a', groupId: 0 },
    { id: 'b', groupId: 5 },
    { id: 'c', groupId: 5 },
    { id: 'd', groupId: 5 },
  ];
  it('gives group members in document order', () => {
    expect(getGroupMemberIds(objects, 'c')).toEqual(['b', 'c', 'd']);
    expect(getGroupMemberIds(objects, 'a')).toEqual(['a']);
    expect(getGroupMemberIds(objects, 'zz')).toEqual(['zz']);
  });
  it('expands without repeats and keeps the base first in a union', () => {
    expect(expandWithGroupMembers(objects, ['d', 'a', 'b'])).toEqual(['d', 'b', 'c', 'a']);
    expect(unionSelectionIds(['a', 'c'], ['c', 'b'])).toEqual(['a', 'c', 'b']);
  });
});

describe('pick order', () => {
  const c = (id: string, distance: number, size: PickCandidate['size']): PickCandidate => ({ id, distance, size });
  it('orders by distance to 0.1 mm, then flat before solid, then smaller first, sizeless last', () => {
    const list = [
      c('solidBig', 1.00001, { x: 1, y: 1, z: 1 }),
      c('solidSmall', 1.00002, { x: 0.1, y: 0.1, z: 0.1 }),
      c('flat', 1.00003, { x: 1, y: 0, z: 1 }),
      c('noSize', 1.00001, null),
      c('near', 0.5, { x: 9, y: 9, z: 9 }),
    ];
    expect(list.sort(comparePickCandidates).map((x) => x.id)).toEqual(['near', 'flat', 'solidSmall', 'solidBig', 'noSize']);
  });
});

describe('frame hit test', () => {
  const camera = new PerspectiveCamera(20, 800 / 600, 0.01, 100);
  camera.position.set(0, 0, 5);
  camera.lookAt(0, 0, 0);
  camera.updateMatrixWorld();

  it('a frame inside one large face touches no triangle', () => {
    const plane = new Mesh(new PlaneGeometry(1.5, 1.5), new MeshBasicMaterial());
    // the plane's diagonal runs from top right to bottom left through the centre
    expect(meshIntersectsScreenRect(plane, 370, 270, 385, 280, camera, 800, 600)).toBe(false);
    expect(meshIntersectsScreenRect(plane, 390, 290, 800, 310, camera, 800, 600)).toBe(true);
  });

  it('finds a mesh wholly inside the frame and misses one outside', () => {
    const box = new Mesh(new BoxGeometry(0.1, 0.1, 0.1), new MeshBasicMaterial());
    expect(meshIntersectsScreenRect(box, 300, 200, 500, 400, camera, 800, 600)).toBe(true);
    box.position.x = 0.8;
    expect(meshIntersectsScreenRect(box, 300, 200, 500, 400, camera, 800, 600)).toBe(false);
  });

  it('skips triangles behind the camera', () => {
    const box = new Mesh(new BoxGeometry(0.1, 0.1, 0.1), new MeshBasicMaterial());
    box.position.z = 6;
    expect(meshIntersectsScreenRect(box, 0, 0, 800, 600, camera, 800, 600)).toBe(false);
  });
});
