import { describe, expect, it } from 'vitest';
import { Object3D, OrthographicCamera, Vector3 } from 'three';
import { collectBoxEdgesInRect, planFramedEdgeSelection, segmentTouchesRect, type FramedEdge } from './edgeFrameSelection';

const rect = { left: 10, top: 10, right: 20, bottom: 20 };

describe('which screen segments a frame touches', () => {
  it.each([
    ['an end inside', { x: 15, y: 15 }, { x: 50, y: 50 }, true],
    ['crossing through both sides', { x: 0, y: 15 }, { x: 30, y: 15 }, true],
    ['cutting across a corner', { x: 5, y: 18 }, { x: 18, y: 5 }, true],
    ['on a side', { x: 10, y: 0 }, { x: 10, y: 30 }, true],
    ['passing beside', { x: 0, y: 25 }, { x: 30, y: 25 }, false],
    ['pointing at it but ending short', { x: 0, y: 15 }, { x: 9, y: 15 }, false],
    ['diagonal past a corner', { x: 0, y: 8 }, { x: 8, y: 0 }, false],
  ])('%s: %s', (_name, a, b, touches) => {
    expect(segmentTouchesRect(a, b, rect)).toBe(touches);
  });
});

describe('the box edges in a frame', () => {
  // looking straight down at a 0.4 x 0.02 x 0.2 board at the origin: 1 m = 100 px, centre (400, 300)
  const camera = new OrthographicCamera(-4, 4, 3, -3, 0.1, 10);
  camera.position.set(0, 5, 0);
  camera.up.set(0, 0, -1);
  camera.lookAt(0, 0, 0);
  const part = (id: string, x: number) => {
    const mesh = new Object3D();
    mesh.position.set(x, 0, 0);
    return { id, mesh, size: { x: 0.4, y: 0.02, z: 0.2 } };
  };
  const edgesIn = (r: typeof rect, parts = [part('a', 0)]) =>
    collectBoxEdgesInRect(parts, camera, r, 800, 600).map((e) => `${e.objectId}${e.edgeIndex}`);

  it('a frame across the +x end takes the four edges there and the four long edges that reach it', () => {
    // the +x face sits at x = 420 px; the long edges run from 380 to 420 px
    const taken = edgesIn({ left: 415, top: 280, right: 425, bottom: 320 });
    expect(taken).toHaveLength(8);
  });

  it('a frame beside the part takes nothing; one around two parts takes all of both', () => {
    expect(edgesIn({ left: 500, top: 280, right: 510, bottom: 320 })).toEqual([]);
    const both = edgesIn({ left: 300, top: 200, right: 600, bottom: 400 }, [part('a', 0), part('b', 1.5)]);
    expect(both).toHaveLength(24);
    expect(both[0]).toBe('a0');
    expect(both[12]).toBe('b0');
  });

  it('edges behind the camera are left out', () => {
    const behind = part('c', 0);
    behind.mesh.position.set(0, 6, 0);
    expect(edgesIn({ left: 0, top: 0, right: 800, bottom: 600 }, [behind])).toEqual([]);
  });
});

describe('what a released frame selects', () => {
  const edge = (objectId: string, edgeIndex: number): FramedEdge => ({ objectId, edgeIndex, start: new Vector3(), end: new Vector3() });
  const framed = [edge('b', 1), edge('p', 3), edge('b', 2), edge('p', 7)];

  it.each([
    ['the primary board has edges in it', { id: 'p', isBox: true }, false, { target: 'p', selectTarget: false, clearRemote: true, edges: [3, 7], additive: false, remote: [{ objectId: 'b', indices: [1, 2] }] }],
    ['Shift adds to the primary board', { id: 'p', isBox: true }, true, { target: 'p', selectTarget: false, clearRemote: false, edges: [3, 7], additive: true, remote: [{ objectId: 'b', indices: [1, 2] }] }],
    ['the primary is no board: the first framed part', { id: 'p', isBox: false }, false, { target: 'b', selectTarget: true, clearRemote: false, edges: [1, 2], additive: false, remote: [{ objectId: 'p', indices: [3, 7] }] }],
    ['nothing selected', null, true, { target: 'b', selectTarget: true, clearRemote: false, edges: [1, 2], additive: false, remote: [{ objectId: 'p', indices: [3, 7] }] }],
  ])('%s', (_name, primary, shift, plan) => {
    expect(planFramedEdgeSelection(framed, primary, shift)).toEqual(plan);
  });

  it('a board primary outside the frame keeps the tool only with Shift; no edges, no plan', () => {
    const others = [edge('b', 4)];
    expect(planFramedEdgeSelection(others, { id: 'p', isBox: true }, false)).toMatchObject({ target: 'b', selectTarget: true });
    expect(planFramedEdgeSelection(others, { id: 'p', isBox: true }, true)).toMatchObject({ target: 'p', edges: [], remote: [{ objectId: 'b', indices: [4] }] });
    expect(planFramedEdgeSelection([], { id: 'p', isBox: true }, false)).toBeNull();
  });
});
