// What the standard editor works on: the groups of a set (all standards of one target type and one
// name), the values a group's sizes share, new standards and their names, and the texts of sizes.
import { formatLength } from '../foundation/units';
import type { UnitSystem } from '../foundation/units';
import type { ColorRGB } from '../model/types';
import { CATEGORY_OF_TARGET, newUserStandardId, type Standard, type StandardCategory, type StandardSet, type StandardTargetType } from './standardTypes';

export type EditorCategory = Exclude<StandardCategory, 'printerParts'>;

/** The tabs and the target types each one adds, in order. */
export const EDITOR_TABS: readonly { category: EditorCategory; labelKey: string; adds: readonly { targetType: StandardTargetType; labelKey: string }[] }[] = [
  { category: 'lumber', labelKey: 'catalog.category.lumber', adds: [{ targetType: 'lumber', labelKey: 'catalog.addLumberGroup' }] },
  { category: 'board', labelKey: 'catalog.category.board', adds: [{ targetType: 'board', labelKey: 'catalog.addBoardGroup' }] },
  {
    category: 'cylinder',
    labelKey: 'catalog.category.cylinder',
    adds: [
      { targetType: 'cylinder', labelKey: 'catalog.addCylinderGroup' },
      { targetType: 'roundBoard', labelKey: 'catalog.addRoundBoardGroup' },
    ],
  },
  {
    category: 'diyMaterial',
    labelKey: 'catalog.category.diyMaterial',
    adds: [
      { targetType: 'tube', labelKey: 'catalog.addTubeGroup' },
      { targetType: 'waveBoard', labelKey: 'catalog.addWaveBoardGroup' },
      { targetType: 'wireMesh', labelKey: 'catalog.addWireMeshGroup' },
      { targetType: 'steelProfile', labelKey: 'catalog.addSteelProfileGroup' },
    ],
  },
];

export interface StandardGroup {
  key: string;
  targetType: StandardTargetType;
  name: string;
  /** By volume, then z, x, y. */
  sizes: Standard[];
}

export function groupKeyOf(targetType: string, name: string): string {
  return `${targetType}::${name}`;
}

const volumeOf = (s: Standard) => s.size.x * s.size.y * s.size.z;

export function compareSizes(a: Standard, b: Standard): number {
  const va = volumeOf(a);
  const vb = volumeOf(b);
  if (Math.abs(va - vb) > 1e-9 * Math.max(Math.abs(va), Math.abs(vb))) return va - vb;
  return a.size.z - b.size.z || a.size.x - b.size.x || a.size.y - b.size.y;
}

/** The groups of one category in order of first appearance in the set. */
export function groupsOfCategory(set: StandardSet | undefined, category: StandardCategory): StandardGroup[] {
  if (!set) return [];
  const groups = new Map<string, StandardGroup>();
  for (const standard of set.standards) {
    if (standard.category !== category) continue;
    const key = groupKeyOf(standard.targetType, standard.name);
    let group = groups.get(key);
    if (!group) {
      group = { key, targetType: standard.targetType, name: standard.name, sizes: [] };
      groups.set(key, group);
    }
    group.sizes.push(standard);
  }
  const list = [...groups.values()];
  for (const group of list) group.sizes.sort(compareSizes);
  return list;
}

/** The fresh groups, keeping each earlier group object whose sizes are all the same objects. */
export function reuseGroups(previous: readonly StandardGroup[], fresh: StandardGroup[]): StandardGroup[] {
  const byKey = new Map(previous.map((g) => [g.key, g]));
  return fresh.map((group) => {
    const old = byKey.get(group.key);
    const same = old !== undefined && old.sizes.length === group.sizes.length && old.sizes.every((s, i) => s === group.sizes[i]);
    return same ? old : group;
  });
}

/** The sizes of one group, sorted. */
export function sizesOfGroup(set: StandardSet | undefined, key: string): Standard[] {
  if (!set) return [];
  return set.standards.filter((s) => groupKeyOf(s.targetType, s.name) === key).sort(compareSizes);
}

interface TypeDefaults {
  size: [number, number, number];
  gravity: number;
  texture: number;
  extra?: Partial<Standard>;
}

const DEFAULTS: Record<Exclude<StandardTargetType, 'extrude'>, TypeDefaults> = {
  lumber: { size: [0.038, 0.089, 1.82], gravity: 0.5, texture: 1 },
  board: { size: [0.3, 0.012, 0.9], gravity: 0.5, texture: 2 },
  cylinder: { size: [0.01, 0.01, 1], gravity: 0.5, texture: 1 },
  roundBoard: { size: [0.3, 0.3, 0.018], gravity: 0.5, texture: 2 },
  tube: { size: [0.018, 0.018, 1], gravity: 0.82, texture: 5, extra: { tubeSubType: 'pvc', tubeThickness: 0.005, specular: 0 } },
  waveBoard: {
    size: [0.655, 0.012, 1.82],
    gravity: 1.2,
    texture: 0,
    extra: { waveSubType: 'sineSmall', waveThickness: 0.0007, specular: 0.5 },
  },
  wireMesh: { size: [0.45, 0.002, 1], gravity: 7.85, texture: 5, extra: { wireMeshSubType: 'hex', wireMeshCellSize: 0.02 } },
  steelProfile: {
    size: [0.02, 0.02, 1],
    gravity: 7.85,
    texture: 5,
    extra: { steelShape: 'lAngle', steelMaterial: 'steel', steelThickness: 0.003, diffuseColor: { r: 0.1, g: 0.1, b: 0.2 } },
  },
};

/** A new standard of a target type with its defaults and an empty name. */
export function newStandardDraft(targetType: StandardTargetType): Standard {
  const category = CATEGORY_OF_TARGET[targetType];
  const d = DEFAULTS[targetType as Exclude<StandardTargetType, 'extrude'>] ?? DEFAULTS.lumber;
  return {
    id: newUserStandardId(category, targetType),
    name: '',
    category,
    targetType,
    size: { x: d.size[0], y: d.size[1], z: d.size[2] },
    unitPrice: 0,
    diffuseColor: { r: 1, g: 1, b: 0.8 },
    specificGravity: d.gravity,
    textureId: d.texture,
    ...structuredClone(d.extra ?? {}),
  };
}

/** `base`, or `base 2`, `base 3` … : the first name no group of the target type uses. */
export function freeGroupName(set: StandardSet | undefined, targetType: StandardTargetType, base: string): string {
  const taken = new Set((set?.standards ?? []).filter((s) => s.targetType === targetType).map((s) => s.name));
  if (!taken.has(base)) return base;
  for (let n = 2; ; n++) {
    const name = `${base} ${n}`;
    if (!taken.has(name)) return name;
  }
}

// ---------------------------------------------------------------- the group form

/** The values a group's sizes share; thicknesses and the mesh cell belong to the sizes. */
export const GROUP_FIELDS = [
  'brandName',
  'remarks',
  'textureId',
  'diffuseColor',
  'opacity',
  'specular',
  'tubeSubType',
  'waveSubType',
  'wireMeshSubType',
  'steelShape',
  'steelMaterial',
] as const;
export type GroupField = (typeof GROUP_FIELDS)[number];
export type GroupValues = Pick<Standard, GroupField>;

export interface GroupDraft {
  /** The key the draft was taken from. */
  key: string;
  targetType: StandardTargetType;
  name: string;
  values: GroupValues;
  /** Fields whose sizes differ and which the user has not set: each size keeps its own. */
  mixed: GroupField[];
}

const sameValue = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/** The form of a group: the first size's values that every size shares. */
export function groupDraftOf(group: Pick<StandardGroup, 'key' | 'targetType' | 'name' | 'sizes'>): GroupDraft {
  const values: GroupValues = {};
  const mixed: GroupField[] = [];
  const [first, ...rest] = group.sizes;
  for (const field of GROUP_FIELDS) {
    const value = first?.[field];
    if (rest.every((s) => sameValue(s[field], value))) {
      if (value !== undefined) (values as Record<string, unknown>)[field] = structuredClone(value);
    } else {
      mixed.push(field);
    }
  }
  return { key: group.key, targetType: group.targetType, name: group.name, values, mixed };
}

/** The draft with one field set (undefined clears it). */
export function setGroupField<F extends GroupField>(draft: GroupDraft, field: F, value: GroupValues[F] | undefined): GroupDraft {
  const values = { ...draft.values } as Record<string, unknown>;
  if (value === undefined) delete values[field];
  else values[field] = value;
  return { ...draft, values: values as GroupValues, mixed: draft.mixed.filter((f) => f !== field) };
}

export type GroupProblem = 'nameRequired' | 'groupNameDuplicate' | null;

/** Why a group's name cannot be taken: empty, or used by another group of the same type. */
export function groupNameProblem(set: StandardSet | undefined, draft: GroupDraft): GroupProblem {
  const name = draft.name.trim();
  if (name === '') return 'nameRequired';
  const ownKey = draft.key;
  const clash = (set?.standards ?? []).some(
    (s) => s.targetType === draft.targetType && s.name === name && groupKeyOf(s.targetType, s.name) !== ownKey,
  );
  return clash ? 'groupNameDuplicate' : null;
}

/** The group's sizes with the draft applied. */
export function applyGroupDraft(sizes: readonly Standard[], draft: GroupDraft): Standard[] {
  const name = draft.name.trim();
  return sizes.map((size) => {
    const next = { ...structuredClone(size), name } as Record<string, unknown>;
    for (const field of GROUP_FIELDS) {
      if (draft.mixed.includes(field)) continue;
      const value = draft.values[field];
      if (value === undefined) delete next[field];
      else next[field] = structuredClone(value);
    }
    return next as unknown as Standard;
  });
}

// ---------------------------------------------------------------- colours, weights, texts

/** "#rrggbb" of a colour; "#ffffcc" when none. */
export function colorToHex(color: ColorRGB | undefined): string {
  if (!color) return '#ffffcc';
  const part = (v: number) => Math.min(255, Math.max(0, Math.round(v * 255))).toString(16).padStart(2, '0');
  return `#${part(color.r)}${part(color.g)}${part(color.b)}`;
}

/** A typed colour of three or six hex digits (with or without "#"); anything else is white. */
export function hexToColor(text: string): ColorRGB {
  let hex = text.trim().replace(/^#/, '');
  if (/^[0-9a-f]{3}$/i.test(hex)) hex = [...hex].map((c) => c + c).join('');
  if (!/^[0-9a-f]{6}$/i.test(hex)) return { r: 1, g: 1, b: 1 };
  const at = (i: number) => parseInt(hex.slice(i, i + 2), 16) / 255;
  return { r: at(0), g: at(2), b: at(4) };
}

/** The weight of a size in grams at a specific gravity; undefined when either is missing. */
export function weightGrams(size: Standard['size'], gravity: number | undefined): number | undefined {
  if (gravity === undefined || !(gravity > 0)) return undefined;
  return gravity * size.x * size.y * size.z * 1e6;
}

/** The specific gravity giving a weight in grams; undefined when the weight is not above 0. */
export function gravityForGrams(size: Standard['size'], grams: number): number | undefined {
  const volume = size.x * size.y * size.z;
  if (!(grams > 0) || !(volume > 0)) return undefined;
  return grams / (volume * 1e6);
}

/** A length in millimetres with at most two decimals; "?" when not finite. */
export function mmText(metres: number | undefined): string {
  if (typeof metres !== 'number' || !Number.isFinite(metres)) return '?';
  return String(Math.round(metres * 1000 * 100) / 100);
}

export function mmTriple(size: Standard['size']): string {
  return `${mmText(size.x)}×${mmText(size.y)}×${mmText(size.z)}`;
}

/** x × y × z for the list: x and y without unit (a board's x in feet), z with unit and in feet. */
export function sizeListText(standard: Standard, unit: UnitSystem): string {
  const { x, y, z } = standard.size;
  const xText = formatLength(x, { unitOverride: unit, withUnit: false, feetInches: standard.targetType === 'board' });
  const yText = formatLength(y, { unitOverride: unit, withUnit: false });
  const zText = formatLength(z, { unitOverride: unit, feetInches: true });
  return `${xText} × ${yText} × ${zText}`;
}

export interface RegionCurrency {
  code: string;
  symbol: string;
  decimals: number;
}

export function currencyOfRegion(region: string): RegionCurrency {
  return region === 'en-US' ? { code: 'USD', symbol: '$', decimals: 2 } : { code: 'JPY', symbol: '¥', decimals: 0 };
}

export function formatPrice(price: number, region: string): string {
  const currency = currencyOfRegion(region);
  return new Intl.NumberFormat(region, {
    style: 'currency',
    currency: currency.code,
    minimumFractionDigits: currency.decimals,
    maximumFractionDigits: currency.decimals,
  }).format(price);
}
