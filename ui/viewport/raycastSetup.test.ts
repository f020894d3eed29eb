// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { BoxGeometry, LineSegments, Mesh, MeshBasicMaterial, type BufferGeometry } from 'three';
import { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import { LineSegmentsGeometry } from 'three/examples/jsm/lines/LineSegmentsGeometry.js';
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

  it('none for screen-space lines (instanced geometry): building it would throw', () => {
    const wide = new LineSegments2(new LineSegmentsGeometry().setPositions([0, 0, 0, 1, 0, 0]), new LineMaterial());
    const holder = new Mesh(new BoxGeometry(1, 1, 1), new MeshBasicMaterial());
    holder.add(wide);
    expect(() => buildBoundsTrees(holder)).not.toThrow();
    expect(treeOf(wide.geometry)).toBeUndefined();
    expect(treeOf(holder.geometry)).toBeDefined();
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
