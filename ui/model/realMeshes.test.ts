import { Box3, Vector3, type Mesh } from 'three';
import { describe, expect, it } from 'vitest';
import { links } from './linkHooks';
import { createMeshFromPlain, modelFromPlain } from './models';
import { createBoardPlain, createCylinderPlain, createLumberPlain, createTubePlain } from './records';
import type { ObjectPlain } from './types';

const sizeOf = (mesh: Mesh) => {
  mesh.geometry.computeBoundingBox();
  return mesh.geometry.boundingBox!.getSize(new Vector3());
};

describe('resizing real meshes in place', () => {
  it.each<[string, ObjectPlain, { x: number; y: number; z: number }, { x: number; y: number; z: number }]>([
    ['lumber', createLumberPlain(), { x: 0.089, y: 0.089, z: 0.9 }, { x: 0.089, y: 0.089, z: 0.9 }],
    ['board', createBoardPlain(), { x: 0.5, y: 0.012, z: 1 }, { x: 0.5, y: 0.012, z: 1 }],
    ['cylinder', createCylinderPlain(), { x: 0.05, y: 0.09, z: 0.3 }, { x: 0.05, y: 0.05, z: 0.3 }],
  ])('%s takes the new size and position', (_l, plain, size, expected) => {
    const model = modelFromPlain(plain)!;
    const mesh = model.createMesh() as Mesh;
    model.attachMesh(mesh);
    model.rebuildMeshInPlace(mesh, size, { x: 1, y: 2, z: 3 });
    const s = sizeOf(mesh);
    expect([s.x, s.y, s.z].map((n) => Math.round(n * 1e4) / 1e4)).toEqual([expected.x, expected.y, expected.z]);
    expect(mesh.position.toArray()).toEqual([1, 2, 3]);
  });

  it('keeps a box part\'s materials while dragging (skipExpensive)', () => {
    const model = modelFromPlain(createLumberPlain())!;
    const mesh = model.createMesh() as Mesh;
    model.attachMesh(mesh);
    const materials = mesh.material;
    model.rebuildMeshInPlace(mesh, { x: 0.089, y: 0.089, z: 1 }, { x: 0, y: 0, z: 0 }, { skipExpensive: true });
    expect(mesh.material).toBe(materials);
    model.rebuildMeshInPlace(mesh, { x: 0.089, y: 0.089, z: 1.2 }, { x: 0, y: 0, z: 0 });
    expect(mesh.material).not.toBe(materials);
  });

  it('rebuilds a tube inside its container box', () => {
    const model = modelFromPlain(createTubePlain())!;
    const mesh = model.createMesh() as Mesh;
    model.attachMesh(mesh);
    model.rebuildMeshInPlace(mesh, { x: 0.06, y: 0.02, z: 2 }, { x: 0, y: 0, z: 0 });
    const box = new Box3().setFromObject(mesh);
    const s = box.getSize(new Vector3());
    expect(s.z).toBeCloseTo(2, 3);
    expect(s.x).toBeCloseTo(0.06, 3);
  });

  it('selection tint reaches a tube\'s visible children', () => {
    const model = modelFromPlain(createTubePlain())!;
    const mesh = model.createMesh() as Mesh;
    model.attachMesh(mesh);
    model.setSelected(true);
    const child = mesh.children.find((c) => (c as Mesh).isMesh && !c.userData.isEdgeLine) as Mesh;
    const material = (Array.isArray(child.material) ? child.material[0] : child.material) as { transparent: boolean };
    expect(material.transparent).toBe(true);
  });
});

describe('meshes and mesh parts from the geometry subsystem', () => {
  it('resolves built-in mesh parts and their catalogue labels', () => {
    const brick = links.polygonSource?.resolve('Brick/Brick (Common).dmesh');
    expect(brick?.faces.length).toBeGreaterThan(0);
    expect(links.polygonSource?.labelOf?.('Tile/Interior Tile 50 Square.dmesh')).toBeTruthy();
  });

  it("makes a record's mesh through its model", () => {
    const plain = createLumberPlain();
    expect(createMeshFromPlain(plain).userData.objectId).toBe(plain.id);
    expect(() => createMeshFromPlain({ ...plain, type: 'nothing' } as never)).toThrow(/unknown object type/);
  });
});
