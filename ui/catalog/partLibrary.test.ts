import { afterEach, describe, expect, it } from 'vitest';
import { i18n } from '../foundation/i18n';
import { createPartMeshResolver, findPartsCatalogEntry, getPartsCatalogWithUserParts } from './partLibrary';
import { userModelName, userPartIdFromModelName, userPartsStore, type UserPart } from './userPartsStore';

describe('part library with user parts', () => {
  afterEach(async () => {
    await i18n.changeLanguage('ja');
    userPartsStore.getState().restoreParts([]);
  });

  it('groups user parts by trimmed category, blank ones under the user category', async () => {
    await i18n.changeLanguage('en');
    const part = (id: string, category: string, label: string): UserPart =>
      ({ id, label, sourceFileName: `${id}.stl`, category, createdAt: `2026-01-0${id.length}`, mesh: { vertices: [], faces: [] } });
    userPartsStore.getState().restoreParts([part('a', ' Shelf ', 'A'), part('bb', 'Shelf', ''), part('ccc', '  ', 'C')]);
    const c = getPartsCatalogWithUserParts();
    const user = c.categories.slice(9);
    // the default folder is stored empty and shown in the interface language
    expect(user.map((x) => [x.id, x.label])).toEqual([['user:Shelf', 'Shelf'], ['user:', 'User Added']]);
    expect(user[0].entries).toEqual([{ modelName: 'User/a.dmesh', label: 'A' }, { modelName: 'User/bb.dmesh', label: 'bb.stl' }]);
  });

  it('resolves user parts at call time and marks noOutline copies', () => {
    const r = createPartMeshResolver();
    expect(r(userModelName('x1'))).toBeNull();
    const mesh = { vertices: [{ x: 0, y: 0, z: 0 }], faces: [{ indices: [0, 0, 0] }] };
    userPartsStore.getState().addPart({ id: 'x1', label: 'X', sourceFileName: 'x.obj', createdAt: '1', mesh, noOutline: true });
    expect(r('User/x1.dmesh')).toEqual({ ...mesh, noOutline: true });
    expect(userPartIdFromModelName('User/.dmesh')).toBe('');
    expect(r('User/.dmesh')).toBeNull();
    expect(r('Nope/Nothing.dmesh')).toBeNull();
  });

  it('labels a user part by its own label, built-in parts from the catalogue', () => {
    const mesh = { vertices: [], faces: [] };
    userPartsStore.getState().addPart({ id: 'p1', label: '', sourceFileName: 'shelf.stl', createdAt: '1', mesh });
    expect(findPartsCatalogEntry('User/p1.dmesh')).toEqual({ modelName: 'User/p1.dmesh', label: 'shelf.stl' });
    expect(findPartsCatalogEntry('Hinge/Hinge 25mm.dmesh')?.label).toBe('蝶番25mm');
    expect(createPartMeshResolver()('Brick/Brick (Common).dmesh')?.faces.length).toBeGreaterThan(0);
  });
});
