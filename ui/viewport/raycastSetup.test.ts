// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { BoxGeometry, InstancedBufferGeometry, LineSegments, Mesh, MeshBasicMaterial, type BufferGeometry } from 'three';
import { objectStore } from '../model/objectStore';
import { EditorEngine } from './EditorEngine';
import { buildBoundsTrees } from './raycastSetup';
import { addPart, freshEngine, inertManipulator } from './testEngine';

afterEach(() => EditorEngine.resetInstance());

const treeOf = (geometry: BufferGeometry) => (geometry as BufferGeometry & { boundsTree?: object }).boundsTree;

describe('bounds trees', () => {
  it('one per triangle geometry, none for edge lines, shared ones once, dropped when the geometry is disposed', () => {
    const shared = new BoxGeometry(1, 1, 1);
    const mesh = new Mesh(shared, new MeshBasicMaterial());
    const twin = new Mesh(shared, new MeshBasicMaterial());
    const line = new LineSegments(new BoxGeometry(1, 1, 1));
    line.userData.isEdgeLine = true;
    mesh.add(twin, line);
    buildBoundsTrees(mesh);
    const tree = treeOf(shared);
    expect(tree).toBeDefined();
    expect(treeOf(line.geometry)).toBeUndefined();
    const index = shared.index;
    buildBoundsTrees(twin);
    expect(treeOf(shared)).toBe(tree);
    // The geometry's own index stays as it was built.
    expect(shared.index).toBe(index);
    shared.dispose();
    expect(treeOf(shared)).toBeUndefined();
  });

  it('none for instanced geometry such as 3D text glyphs', () => {
    const glyphs = new InstancedBufferGeometry().copy(new BoxGeometry(1, 1, 1) as unknown as InstancedBufferGeometry);
    glyphs.instanceCount = 3;
    const mesh = new Mesh(glyphs, new MeshBasicMaterial());
    expect(() => buildBoundsTrees(mesh)).not.toThrow();
    expect(treeOf(glyphs)).toBeUndefined();
  });

  it('the engine builds them for the meshes it registers, and for the new geometry of a live resize', () => {
    const t = freshEngine();
    t.engine.mount(t.element);
    const id = addPart('board', { x: 0, y: 0.5, z: 0 });
    const mesh = t.engine.getMesh(id) as Mesh;
    expect(treeOf(mesh.geometry)).toBeDefined();
    t.engine.setManipulator(inertManipulator({ isDragging: () => true }));
    const before = mesh.geometry;
    objectStore.getState().updateObject(id, { size: { x: 0.4, y: 0.03, z: 0.9 } });
    expect(t.engine.getMesh(id)).toBe(mesh);
    expect(mesh.geometry).not.toBe(before);
    expect(treeOf(before)).toBeUndefined();
    expect(treeOf(mesh.geometry)).toBeDefined();
  });
});
