import type { Object3D } from 'three';
import { describe, expect, it } from 'vitest';
import { buildMesh } from '../model/meshBuilders';
import { createScrewPlain } from '../model/records';
import type { ObjectPlain } from '../model/types';
import './index';

const dimensionsIn = (mesh: Object3D): Object3D[] => {
  const found: Object3D[] = [];
  mesh.traverse((o) => {
    if (o.userData.isDimension === true) found.push(o);
  });
  return found;
};

describe('the annotation builders, once loaded', () => {
  it('draw dimensions, and the dimension lines of screws', () => {
    const screw = createScrewPlain({ size: { x: 0.1, y: 0.0005, z: 0.1 }, screwLength: 0.03 }) as ObjectPlain;
    const mesh = buildMesh('createScrewMesh', screw);
    expect(dimensionsIn(mesh).length).toBeGreaterThan(0);
    expect(dimensionsIn(buildMesh('createScrewMesh', { ...screw, showDimension: false } as ObjectPlain))).toHaveLength(0);
  });
});
