// Checks of standards: `normalizeStandard` for standards read from files (field by field; a bad
// required field drops the standard, a bad optional field only that field) and
// `validateStandard` for standards edited by the user (messages for the form).
import { t } from '../foundation/i18n';
import {
  EXTRUDE_SHAPES,
  STEEL_MATERIALS,
  STEEL_SHAPES,
  TUBE_SUB_TYPES,
  WAVE_SUB_TYPES,
  WIRE_MESH_SUB_TYPES,
  type ColorRGB,
} from '../model/types';
import { CATEGORY_OF_TARGET, STANDARD_CATEGORIES, STANDARD_TARGET_TYPES, type Standard } from './standardTypes';

const MAX_SAFE_PRICE = Number.MAX_SAFE_INTEGER;

type Rec = Record<string, unknown>;

function isRecord(value: unknown): value is Rec {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

function nonEmptyText(value: unknown): value is string {
  return typeof value === 'string' && value.length > 0;
}

function inRange(value: unknown, min: number, max: number): value is number {
  return isFiniteNumber(value) && value >= min && value <= max;
}

/** A length or thickness: above 0, at most 100 m. */
function isLength(value: unknown): value is number {
  return isFiniteNumber(value) && value > 0 && value <= 100;
}

function oneOf<T extends string>(list: readonly T[], value: unknown): value is T {
  return typeof value === 'string' && (list as readonly string[]).includes(value);
}

function readColor(value: unknown): ColorRGB | undefined {
  if (!isRecord(value)) return undefined;
  const { r, g, b } = value;
  return inRange(r, 0, 1) && inRange(g, 0, 1) && inRange(b, 0, 1) ? { r, g, b } : undefined;
}

const LENGTH_FIELDS = [
  'tubeThickness',
  'waveThickness',
  'wireMeshCellSize',
  'steelThickness',
  'extrudeHoleDiameter',
  'extrudeTopDiameter',
] as const;

const ENUM_FIELDS: readonly (readonly [keyof Standard, readonly string[]])[] = [
  ['tubeSubType', TUBE_SUB_TYPES],
  ['waveSubType', WAVE_SUB_TYPES],
  ['wireMeshSubType', WIRE_MESH_SUB_TYPES],
  ['steelShape', STEEL_SHAPES],
  ['steelMaterial', STEEL_MATERIALS],
  ['extrudeShape', EXTRUDE_SHAPES],
];

/** A standard read from outside, keeping only valid fields; undefined when a required one fails. */
export function normalizeStandard(value: unknown): Standard | undefined {
  if (!isRecord(value)) return undefined;
  const { id, name, category, targetType, size } = value;
  if (!nonEmptyText(id) || !nonEmptyText(name)) return undefined;
  if (!oneOf(STANDARD_CATEGORIES, category) || !oneOf(STANDARD_TARGET_TYPES, targetType)) return undefined;
  // the panel tab and the object made must agree
  if (CATEGORY_OF_TARGET[targetType] !== category) return undefined;
  if (!isRecord(size) || !isLength(size.x) || !isLength(size.y) || !isLength(size.z)) return undefined;
  const out: Standard = { id, name, category, targetType, size: { x: size.x, y: size.y, z: size.z } };
  const optional = out as unknown as Rec;

  if (isFiniteNumber(value.specificGravity) && value.specificGravity > 0 && value.specificGravity <= 100) {
    out.specificGravity = value.specificGravity;
  }
  if (inRange(value.unitPrice, 0, MAX_SAFE_PRICE)) out.unitPrice = value.unitPrice;
  if (nonEmptyText(value.brandName)) out.brandName = value.brandName;
  if (nonEmptyText(value.remarks)) out.remarks = value.remarks;
  if (inRange(value.textureId, 0, 7)) out.textureId = Math.floor(value.textureId);
  const color = readColor(value.diffuseColor);
  if (color) out.diffuseColor = color;
  if (inRange(value.opacity, 0, 1)) out.opacity = value.opacity;
  if (inRange(value.specular, 0, 1)) out.specular = value.specular;
  for (const field of LENGTH_FIELDS) {
    if (isLength(value[field])) optional[field] = value[field];
  }
  for (const [field, list] of ENUM_FIELDS) {
    if (oneOf(list, value[field])) optional[field] = value[field];
  }
  if (nonEmptyText(value.extrudeText)) out.extrudeText = value.extrudeText;
  return out;
}

function positive(value: unknown): boolean {
  return isFiniteNumber(value) && value > 0;
}

/** Messages for an edited standard, in form order; empty when it may be saved. */
export function validateStandard(standard: Standard, idsInSet: readonly string[], ownId?: string): string[] {
  const messages: string[] = [];
  const key = (name: string) => messages.push(t(`catalog.stdValidation.${name}`));
  if (String(standard.name ?? '').trim() === '') key('nameRequired');
  if (!positive(standard.size?.x)) key('sizeXPositive');
  if (!positive(standard.size?.y)) key('sizeYPositive');
  if (!positive(standard.size?.z)) key('sizeZPositive');
  if (standard.specificGravity !== undefined && !positive(standard.specificGravity)) key('gravityPositive');
  if (standard.unitPrice !== undefined && !(isFiniteNumber(standard.unitPrice) && standard.unitPrice >= 0)) {
    key('unitPriceNonNegative');
  }
  if (idsInSet.includes(standard.id) && standard.id !== ownId) key('duplicateId');
  switch (standard.targetType) {
    case 'tube':
      if (!standard.tubeSubType) key('tubeSubTypeRequired');
      if (!positive(standard.tubeThickness)) key('thicknessPositive');
      break;
    case 'waveBoard':
      if (!standard.waveSubType) key('waveSubTypeRequired');
      break;
    case 'wireMesh':
      if (!standard.wireMeshSubType) key('wireMeshPatternRequired');
      break;
    case 'steelProfile':
      if (!standard.steelShape) key('steelShapeRequired');
      if (!standard.steelMaterial) key('steelMaterialRequired');
      break;
    default:
      break;
  }
  return messages;
}
