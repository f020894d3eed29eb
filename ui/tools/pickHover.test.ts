import { beforeAll, describe, expect, it } from 'vitest';
import { Mesh, MeshBasicMaterial, OrthographicCamera, PerspectiveCamera, PlaneGeometry, Vector3, type Camera, type Object3D } from 'three';
import { installAcceleratedRaycast } from '../viewport/raycastSetup';
import { buildBoundsTrees } from '../viewport/raycastSetup';
import { pickHoverTarget, sortPickCandidates, type HoverPickOptions } from './pickHover';
import { boxLookup, part, turnY } from './snapTestParts';

const W = 800;
const H = 600;

function camera(): PerspectiveCamera {
  const c = new PerspectiveCamera(40, W / H, 0.01, 100);
  c.position.set(0, 0, 5);
  c.lookAt(0, 0, 0);
  c.updateMatrixWorld();
  return c;
}

/** The pointer (device coordinates) over a world point, moved by whole pixels. */
function over(p: Vector3, cam: Camera, dx = 0, dy = 0): { x: number; y: number } {
  const v = p.clone().project(cam);
  return { x: v.x + (dx * 2) / W, y: v.y - (dy * 2) / H };
}

function pick(meshes: Object3D[], pointer: { x: number; y: number }, options: HoverPickOptions = {}, locked: string[] = [], cam: Camera = camera()) {
  return pickHoverTarget(pointer, cam, W, H, meshes, options, boxLookup(meshes, locked));
}

describe.each([
  ['per-triangle ray tests', false],
  ['bounds trees', true],
])('pickHoverTarget with %s', (_, trees) => {
  beforeAll(() => {
    if (trees) installAcceleratedRaycast();
  });
  const scene = (...meshes: Object3D[]) => {
    if (trees) for (const m of meshes) buildBoundsTrees(m);
    return meshes;
  };

  it('picks the snap point nearest the pointer within 10 px', () => {
    const a = part('a', [1, 1, 1], [0, 0, 0]);
    const corner = new Vector3(0.5, 0.5, 0.5);
    expect(pick(scene(a), over(corner, camera(), 6, -6))).toEqual({ kind: 'vertex', objectId: 'a', position: corner });
    expect(pick(scene(a), over(corner, camera(), -8, 8))?.kind).toBe('face');
  });

  it('a point behind another part is not picked; the face in front is', () => {
    const back = part('b', [1, 1, 1], [0, 0, -2]);
    const wall = part('w', [3, 3, 0.1], [0, 0, 0]);
    const corner = new Vector3(0.5, 0.5, -1.5);
    const hidden = pick(scene(back, wall), over(corner, camera(), 2, 0));
    expect(hidden).toMatchObject({ kind: 'face', objectId: 'w' });
    // A locked part neither is picked nor hides anything.
    expect(pick(scene(back, wall), over(corner, camera(), 2, 0), {}, ['w'])).toMatchObject({ kind: 'vertex', objectId: 'b' });
    // Nor does a hidden one.
    wall.visible = false;
    expect(pick(scene(back, wall), over(corner, camera(), 2, 0))).toMatchObject({ kind: 'vertex', objectId: 'b' });
  });

  it('picks an edge at the pointer, with the 3D point at the same place along it', () => {
    const a = part('a', [1, 1, 1], [0, 0, 0]);
    const onEdge = new Vector3(0.2, 0.5, 0.5);
    const target = pick(scene(a), over(onEdge, camera(), 0, 3), { includeEdges: true });
    expect(target?.kind).toBe('edge');
    if (target?.kind !== 'edge') return;
    expect(target.objectId).toBe('a');
    expect(target.point.distanceTo(onEdge)).toBeLessThan(1e-9);
    expect([target.start.y, target.start.z, target.end.y, target.end.z]).toEqual([0.5, 0.5, 0.5, 0.5]);
  });

  it.each<[string, HoverPickOptions, string | null]>([
    ['vertices first', { includeEdges: true }, 'vertex'],
    ['edges when vertices are off', { includeEdges: true, includeVertices: false }, 'edge'],
    ['only edges', { edgesOnly: true }, 'edge'],
    ['faces when both are off', { includeVertices: false }, 'face'],
    ['nothing for the ignored object', { ignoreObjectId: 'a' }, null],
    ['no edge of filtered objects', { edgesOnly: true, edgeObjectFilter: (id) => id !== 'a' }, null],
  ])('%s', (_, options, kind) => {
    const a = part('a', [1, 1, 1], [0, 0, 0]);
    const target = pick(scene(a), over(new Vector3(0.5, 0.5, 0.5), camera(), -3, 3), options);
    expect(target?.kind ?? null).toBe(kind);
  });

  it('two flat parts at the same distance: the smaller one first; a world normal', () => {
    const big = part('big', [2, 2, 0], [0, 0, 0]);
    const small = part('small', [1, 1, 0], [0, 0, 0]);
    expect(pick(scene(big, small), { x: 0.01, y: 0.01 }, { includeVertices: false })).toMatchObject({ kind: 'face', objectId: 'small' });
    const turned = part('t', [1, 1, 1], [0, 0, 0], turnY(90));
    const target = pick(scene(turned), { x: 0.01, y: 0.01 }, { includeVertices: false });
    expect(target?.kind === 'face' && target.normal.distanceTo(new Vector3(0, 0, 1))).toBeLessThan(1e-9);
  });

  it('a comment handle hit counts before every nearer part', () => {
    const front = part('f', [1, 1, 0.1], [0, 0, 0]);
    const comment = new Mesh(new PlaneGeometry(0.001, 0.001), new MeshBasicMaterial());
    comment.userData.objectId = 'c';
    comment.userData.objectSize = new Vector3(0.2, 0.2, 0);
    const handle = new Mesh(new PlaneGeometry(0.2, 0.2), new MeshBasicMaterial());
    handle.userData.isCommentHandle = true;
    handle.position.set(0, 0, -1);
    comment.add(handle);
    comment.updateMatrixWorld(true);
    const meshes = scene(front, comment);
    const target = pickHoverTarget({ x: 0.01, y: 0.01 }, camera(), W, H, meshes, { includeVertices: false }, boxLookup(meshes, [], ['c']));
    expect(target).toMatchObject({ kind: 'face', objectId: 'c', isAnnotationHandle: true });
    expect(target?.kind === 'face' && target.annotationHandleObject).toBe(handle);
  });

  it('works with an orthographic camera', () => {
    const cam = new OrthographicCamera(-2, 2, 1.5, -1.5, 0.01, 100);
    cam.position.set(0, 0, 5);
    cam.updateMatrixWorld();
    const back = part('b', [1, 1, 1], [0, 0, -2]);
    const wall = part('w', [3, 3, 0.1], [0, 0, 0]);
    const corner = new Vector3(0.5, 0.5, -1.5);
    expect(pick(scene(back), over(corner, cam, 2, 2), {}, [], cam)).toMatchObject({ kind: 'vertex', objectId: 'b' });
    expect(pick(scene(back, wall), over(corner, cam, 2, 2), {}, [], cam)).toMatchObject({ kind: 'face', objectId: 'w' });
  });
});

describe('sortPickCandidates', () => {
  const c = (id: string, distance: number, size: [number, number, number] | null) => ({ id, distance, size: size && { x: size[0], y: size[1], z: size[2] } });
  it.each([
    ['nearer first', [c('far', 2, [1, 1, 1]), c('near', 1, [1, 1, 1])], ['near', 'far']],
    ['within 0.1 mm: flat before solid', [c('solid', 1.00001, [1, 1, 1]), c('flat', 1.00005, [1, 0, 1])], ['flat', 'solid']],
    ['two flat: smaller face first', [c('big', 1, [2, 0, 2]), c('small', 1, [1, 0, 1])], ['small', 'big']],
    ['two solid: smaller volume first', [c('big', 1, [1, 1, 1]), c('small', 1, [0.5, 1, 1])], ['small', 'big']],
    ['without a size last', [c('none', 1, null), c('solid', 1, [9, 9, 9])], ['solid', 'none']],
  ])('%s', (_, list, order) => {
    expect(sortPickCandidates(list).map((x) => x.id)).toEqual(order);
  });
});
