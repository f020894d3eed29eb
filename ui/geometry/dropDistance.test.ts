import { beforeAll, describe, expect, it } from 'vitest';
import type { ManifoldToplevel } from 'manifold-3d';
import { BoxGeometry, Mesh, PlaneGeometry, Vector3 } from 'three';
import { createLumberPlain } from '../model/records';
import { dropDistance, dropDistanceByRays } from './dropDistance';
import { loadManifold } from './manifoldLoader';
import { createBoxPartMesh } from './meshFactory';
import { manifoldToGeometry } from './solidOps';
import { liveSolidCount } from './solidScope';

let wasm: ManifoldToplevel;
beforeAll(async () => {
  wasm = await loadManifold();
});

const part = (w: number, h: number, d: number, x: number, y: number, z: number) =>
  createBoxPartMesh(createLumberPlain({ size: { x: w, y: h, z: d }, position: { x, y, z } }));

/** A block 0.3 wide and 0.2 high with a 0.1 wide, 0.1 deep notch from the top. */
function notchedBlock(): Mesh {
  const { Manifold } = wasm;
  const block = Manifold.cube([0.3, 0.2, 0.2], true);
  const notch = Manifold.cube([0.1, 0.1, 0.4], true).translate([0, 0.05, 0]);
  const solid = block.subtract(notch);
  const mesh = new Mesh(manifoldToGeometry(solid));
  block.delete(); notch.delete(); solid.delete();
  mesh.position.set(0, 0.1, 0);
  mesh.userData.objectSize = new Vector3(0.3, 0.2, 0.2);
  return mesh;
}

describe('dropDistance', () => {
  it.each([
    ['a board 0.5 m above an empty floor drops by its height', 0.5 + 0.05, 0.5],
    ['a part whose lowest point is 0.05 mm up stays', 0.05 + 0.00005, 0],
  ])('%s', async (_n, y, expected) => {
    expect(await dropDistance([part(0.1, 0.1, 0.1, 0, y, 0)], [])).toBeCloseTo(expected, 6);
  });

  it('a part resting on another does not move', async () => {
    const d = await dropDistance([part(0.1, 0.1, 0.1, 0, 0.15, 0)], [part(0.2, 0.1, 0.2, 0, 0.05, 0)]);
    expect(d).toBeLessThan(0.0001 + 1e-9);
  });

  it('stops on the part below, within the bisection bracket', async () => {
    const d = await dropDistance([part(0.1, 0.1, 0.1, 0, 0.45, 0)], [part(0.2, 0.1, 0.2, 0, 0.05, 0)]);
    expect(d).toBeGreaterThan(0.3 - 0.0001);
    expect(d).toBeLessThanOrEqual(0.3);
  });

  // A 20 mm shelf board 0.5 m above the floor, wider than the cube on it.
  const shelf = () => part(0.4, 0.02, 0.4, 0, 0.51, 0);
  it.each([
    ['a cube resting on a thin board stays', 0.52 + 0.05, 0],
    ['a cube 0.2 m above a thin board lands on it', 0.72 + 0.05, 0.2],
    ['a cube 1 mm above a thin board lands on it', 0.521 + 0.05, 0.001],
  ])('%s', async (_n, y, expected) => {
    const d = await dropDistance([part(0.1, 0.1, 0.1, 0, y, 0)], [shelf()]);
    expect(d).toBeGreaterThan(expected - 0.0001 - 1e-9);
    expect(d).toBeLessThanOrEqual(expected + 1e-9);
    expect(liveSolidCount()).toBe(0);
  });

  it('a thin board falling onto a thin board stops on it', async () => {
    const d = await dropDistance([part(0.2, 0.003, 0.2, 0, 0.8015, 0)], [part(0.4, 0.003, 0.4, 0, 0.4015, 0)]);
    expect(d).toBeGreaterThan(0.397 - 0.0001 - 1e-9);
    expect(d).toBeLessThanOrEqual(0.397 + 1e-9);
  });

  it('stops on the highest of several thin boards below', async () => {
    const boards = [0.21, 0.41, 0.61].map((y) => part(0.4, 0.02, 0.4, 0, y, 0));
    const d = await dropDistance([part(0.1, 0.1, 0.1, 0, 0.9, 0)], boards);
    // underside at 0.85, top of the highest board at 0.62
    expect(d).toBeGreaterThan(0.23 - 0.0001 - 1e-9);
    expect(d).toBeLessThanOrEqual(0.23 + 1e-9);
  });

  it('a part above a notch drops into it, not onto the notched part\'s box', async () => {
    const d = await dropDistance([part(0.08, 0.05, 0.1, 0, 0.5, 0)], [notchedBlock()]);
    // the notch floor is at y = 0.1; the part's underside starts at 0.475
    expect(d).toBeGreaterThan(0.375 - 0.0001);
    expect(d).toBeLessThanOrEqual(0.375);
    expect(liveSolidCount()).toBe(0);
  });

  it('a neighbour touching only at the side does not hold a part up', async () => {
    const moving = part(0.1, 0.1, 0.1, 0, 0.35, 0);
    const neighbour = part(0.1, 1, 0.1, 0.1, 0.5, 0);
    expect(await dropDistance([moving], [neighbour])).toBeCloseTo(0.3, 6);
    // the same with a neighbour that has no solid (box test only)
    const open = new Mesh(new PlaneGeometry(0.1, 1));
    open.position.set(0.1, 0.5, 0);
    open.userData.objectSize = new Vector3(0.1, 1, 0.1);
    expect(await dropDistance([moving], [open])).toBeCloseTo(0.3, 6);
  });

  it('an open mesh is dropped by its box only', async () => {
    const open = new Mesh(new PlaneGeometry(0.1, 0.1));
    open.rotation.x = -Math.PI / 2;
    open.position.set(0, 0.5, 0);
    open.userData.objectSize = new Vector3(0.1, 0.1, 0.001);
    const below = part(0.2, 0.1, 0.2, 0, 0.05, 0);
    const d = await dropDistance([open], [below]);
    // its box bottom is 0.0005 under its plane; it stops 0.1 mm steps above the part
    expect(d).toBeGreaterThan(0.3995 - 0.0002);
    expect(d).toBeLessThanOrEqual(0.3995 + 1e-9);
  });

  it('a part already sunk into another does not drop further', async () => {
    const d = await dropDistance([part(0.1, 0.1, 0.1, 0, 0.12, 0)], [part(0.2, 0.1, 0.2, 0, 0.05, 0)]);
    expect(d).toBeLessThan(0.0001 + 1e-9);
  });
});

describe('dropDistanceByRays', () => {
  it('hits the box below the point, else the floor distance', () => {
    const below = new Mesh(new BoxGeometry(0.2, 0.1, 0.2));
    below.position.set(0, 0.05, 0);
    below.userData.objectSize = new Vector3(0.2, 0.1, 0.2);
    expect(dropDistanceByRays([new Vector3(0, 0.5, 0)], [below], 0.5)).toBeCloseTo(0.4, 9);
    expect(dropDistanceByRays([new Vector3(1, 0.5, 0)], [below], 0.5)).toBe(0.5);
    expect(dropDistanceByRays([], [below], -1)).toBe(0);
  });
});
