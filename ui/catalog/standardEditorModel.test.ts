import { beforeAll, describe, expect, it } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { priceQuery, priceSearchSites, priceSearchUrl } from './priceLookup';
import {
  applyGroupDraft,
  colorToHex,
  compareSizes,
  freeGroupName,
  groupDraftOf,
  groupNameProblem,
  groupsOfCategory,
  hexToColor,
  newStandardDraft,
  setGroupField,
  sizeListText,
} from './standardEditorModel';
import { sizeFieldsOf } from './standardSizeFields';
import type { Standard, StandardSet } from './standardTypes';

const std = (id: string, name: string, size: [number, number, number], extra: Partial<Standard> = {}): Standard => ({
  id,
  name,
  category: 'lumber',
  targetType: 'lumber',
  size: { x: size[0], y: size[1], z: size[2] },
  ...extra,
});

const setWith = (standards: Standard[]): StandardSet => ({ id: 'user.x', name: 'Mine', version: '4.0', editable: true, region: 'ja-JP', standards });

beforeAll(() => setUiLanguage('en'));

describe('groups of a set', () => {
  it('keeps first appearance for groups and sorts sizes by volume, then z, x, y', () => {
    const set = setWith([
      std('b1', 'B', [0.1, 0.1, 2]),
      std('a1', 'A', [0.2, 0.1, 1]),
      std('b2', 'B', [0.1, 0.1, 1]),
      std('a2', 'A', [0.1, 0.2, 1]),
      std('a3', 'A', [0.1, 0.1, 2]),
      std('t1', 'A', [0.02, 0.02, 1], { category: 'diyMaterial', targetType: 'tube' }),
    ]);
    const groups = groupsOfCategory(set, 'lumber');
    expect(groups.map((g) => g.key)).toEqual(['lumber::B', 'lumber::A']);
    expect(groups[0].sizes.map((s) => s.id)).toEqual(['b2', 'b1']);
    // equal volumes: z, then x, then y
    expect(groups[1].sizes.map((s) => s.id)).toEqual(['a2', 'a1', 'a3']);
  });

  it('counts volumes within a billionth as equal', () => {
    const a = std('a', 'A', [0.1, 0.1, 1.0000000001]);
    const b = std('b', 'A', [0.1000000001, 0.1, 1]);
    // b has the smaller z once the volumes count as equal
    expect(compareSizes(a, b)).toBeGreaterThan(0);
  });
});

describe('new standards', () => {
  it.each([
    ['lumber', { x: 0.038, y: 0.089, z: 1.82 }, 0.5, 1, {}],
    ['roundBoard', { x: 0.3, y: 0.3, z: 0.018 }, 0.5, 2, {}],
    ['tube', { x: 0.018, y: 0.018, z: 1 }, 0.82, 5, { tubeSubType: 'pvc', tubeThickness: 0.005, specular: 0 }],
    ['waveBoard', { x: 0.655, y: 0.012, z: 1.82 }, 1.2, 0, { waveSubType: 'sineSmall', waveThickness: 0.0007, specular: 0.5 }],
    ['steelProfile', { x: 0.02, y: 0.02, z: 1 }, 7.85, 5, { steelShape: 'lAngle', steelMaterial: 'steel', steelThickness: 0.003, diffuseColor: { r: 0.1, g: 0.1, b: 0.2 } }],
  ] as const)('%s starts from its defaults', (targetType, size, gravity, texture, extra) => {
    const draft = newStandardDraft(targetType);
    expect(draft).toMatchObject({ name: '', unitPrice: 0, size, specificGravity: gravity, textureId: texture, ...extra });
    expect(draft.id).toMatch(new RegExp(`^user\\.${draft.category}\\.${targetType}\\.`));
    if (targetType !== 'steelProfile') expect(draft.diffuseColor).toEqual({ r: 1, g: 1, b: 0.8 });
  });

  it('names a second untitled group of a type with the next free number', () => {
    const set = setWith([std('1', 'Untitled group', [1, 1, 1]), std('2', 'Untitled group 2', [1, 1, 1])]);
    expect(freeGroupName(setWith([]), 'lumber', 'Untitled group')).toBe('Untitled group');
    expect(freeGroupName(set, 'lumber', 'Untitled group')).toBe('Untitled group 3');
    expect(freeGroupName(set, 'board', 'Untitled group')).toBe('Untitled group');
  });
});

describe('group form', () => {
  const sizes = [
    std('1', 'Pipe', [0.02, 0.02, 1], { category: 'diyMaterial', targetType: 'tube', tubeThickness: 0.001, brandName: 'X', specular: 0.2 }),
    std('2', 'Pipe', [0.03, 0.03, 1], { category: 'diyMaterial', targetType: 'tube', tubeThickness: 0.002, brandName: 'X', specular: 0.7 }),
  ];
  const group = { key: 'tube::Pipe', targetType: 'tube' as const, name: 'Pipe', sizes };

  it('shares only what all sizes hold; differing fields keep each size value until set', () => {
    const draft = groupDraftOf(group);
    expect(draft.values).toEqual({ brandName: 'X' });
    expect(draft.mixed).toEqual(['specular']);
    const renamed = applyGroupDraft(sizes, { ...draft, name: '  Tube  ' });
    expect(renamed.map((s) => [s.name, s.specular, s.tubeThickness])).toEqual([
      ['Tube', 0.2, 0.001],
      ['Tube', 0.7, 0.002],
    ]);
    const set = setGroupField(setGroupField(draft, 'specular', 0.5), 'brandName', undefined);
    const applied = applyGroupDraft(sizes, set);
    expect(applied.map((s) => [s.specular, s.brandName, s.tubeThickness])).toEqual([
      [0.5, undefined, 0.001],
      [0.5, undefined, 0.002],
    ]);
    expect('brandName' in applied[0]).toBe(false);
  });

  it.each([
    ['', 'lumber', 'nameRequired'],
    ['   ', 'lumber', 'nameRequired'],
    ['Other', 'lumber', 'groupNameDuplicate'],
    ['Other', 'board', null],
    ['Mine', 'lumber', null],
    ['Fresh', 'lumber', null],
  ] as const)('name %j for a %s group: %s', (name, targetType, problem) => {
    const set = setWith([
      std('1', 'Mine', [1, 1, 1]),
      std('2', 'Other', [1, 1, 1]),
      std('4', 'Mine', [1, 1, 1], { category: 'board', targetType: 'board' }),
    ]);
    const key = `${targetType}::Mine`;
    const draft = { ...groupDraftOf({ key, targetType, name: 'Mine', sizes: [] }), name };
    expect(groupNameProblem(set, draft)).toBe(problem);
  });

  it.each([
    [undefined, '#ffffcc'],
    [{ r: 1, g: 0, b: 0.5 }, '#ff0080'],
    [{ r: 1.2, g: -0.1, b: 0 }, '#ff0000'],
  ])('colour %j shows as %s', (color, hex) => {
    expect(colorToHex(color)).toBe(hex);
  });

  it.each([
    ['#ff0080', { r: 1, g: 0, b: 128 / 255 }],
    ['FF0080', { r: 1, g: 0, b: 128 / 255 }],
    ['#abc', { r: 0xaa / 255, g: 0xbb / 255, b: 0xcc / 255 }],
    ['#abcd', { r: 1, g: 1, b: 1 }],
    ['red', { r: 1, g: 1, b: 1 }],
  ])('typed colour %s reads as %j', (text, color) => {
    expect(hexToColor(text)).toEqual(color);
  });
});

describe('size fields', () => {
  const field = (s: Standard, id: string) => sizeFieldsOf(s).find((f) => f.id === id)!;

  it('a cylinder diameter sets x and y', () => {
    const cylinder = newStandardDraft('cylinder');
    expect(field(cylinder, 'xy').set(cylinder, 0.02).size).toEqual({ x: 0.02, y: 0.02, z: 1 });
  });

  it('a flat bar wall thickness also sets its height, and the flat bar shows no height field', () => {
    const bar = { ...newStandardDraft('steelProfile'), steelShape: 'flatBar' as const };
    expect(sizeFieldsOf(bar).map((f) => f.id)).toEqual(['x', 'z', 'steelThickness']);
    const next = field(bar, 'steelThickness').set(bar, 0.005);
    expect([next.steelThickness, next.size.y]).toEqual([0.005, 0.005]);
    const angle = newStandardDraft('steelProfile');
    const other = field(angle, 'steelThickness').set(angle, 0.005);
    expect([other.steelThickness, other.size.y]).toEqual([0.005, 0.02]);
  });

  it.each([
    ['tube', ['xy', 'z', 'tubeThickness']],
    ['waveBoard', ['x', 'z', 'waveThickness']],
    ['wireMesh', ['x', 'y', 'z', 'wireMeshCellSize']],
    ['lumber', ['x', 'y', 'z']],
    ['roundBoard', ['xy', 'z']],
  ] as const)('%s shows %j', (targetType, ids) => {
    expect(sizeFieldsOf(newStandardDraft(targetType)).map((f) => f.id)).toEqual(ids);
  });
});

describe('texts', () => {
  it.each([
    ['metric', 'lumber', '38 × 89 × 1820 mm'],
    ['imperial', 'lumber', '1 1/2 × 3 1/2 × 5\' 11 21/32"'],
    ['imperial', 'board', '11 13/16 × 15/32 × 2\' 11 7/16"'],
  ] as const)('%s %s size text', (unit, targetType, text) => {
    const s = newStandardDraft(targetType);
    expect(sizeListText(s, unit)).toBe(text);
  });

  it('builds the price query and the site addresses', () => {
    const query = priceQuery('  SPF 2x4 ', { x: 0.038, y: 0.089, z: 1.82 });
    expect(query).toBe('SPF 2x4 38×89×1820mm');
    expect(priceQuery(' ', { x: 1, y: 1, z: 1 })).toBe('');
    expect(priceQuery('A', { x: 0.0381234, y: Number.NaN, z: 1 })).toBe('A 38.12×?×1000mm');
    expect(priceSearchSites('en').map((s) => s.site)).toEqual(['google-com', 'amazon-com']);
    expect(priceSearchSites('ja').map((s) => s.site)).toEqual(['google-jp', 'amazon-jp', 'rakuten']);
    const encoded = encodeURIComponent(query);
    expect(new URL(priceSearchUrl('google-jp', query, 'ja')).searchParams.get('q')).toBe(query);
    expect(priceSearchUrl('google-com', query, 'en')).toMatch(new RegExp(`/search\\?q=${encoded.replace(/[%]/g, '%')}&hl=en$`));
    expect(priceSearchUrl('amazon-jp', query, 'ja')).toMatch(/\/s\?k=SPF%202x4%2038%C3%9789%C3%971820mm$/);
    expect(priceSearchUrl('rakuten', query, 'ja')).toMatch(/\/search\/mall\/SPF%202x4%2038%C3%9789%C3%971820mm\/$/);
    expect(priceSearchUrl('rakuten', 'a/../b?c', 'ja')).toMatch(/\/search\/mall\/a%2F..%2Fb%3Fc\/$/);
  });
});
