import { describe, expect, it } from 'vitest';
import { hasMeshBuilder } from '../model/meshBuilders';
import { links } from '../model/linkHooks';
import { createMeshFromPlain } from './index';
import { createLumberPlain } from '../model/records';

describe('geometry entry', () => {
  it('links its builders and its mesh library into the model', () => {
    for (const name of ['createBoxPartMesh', 'createTubeMesh', 'createScrewMesh', 'createMergedMesh'] as const) {
      expect(hasMeshBuilder(name)).toBe(true);
    }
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
