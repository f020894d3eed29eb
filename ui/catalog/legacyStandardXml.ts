// Standard files of the legacy product: XML with the root `_2xStandardFile`, its standards in
// groups by kind. They pass the same checks as imported JSON standards.
import { regionOf } from '../foundation/i18n';
import {
  IMPORTED_SET_NAME,
  STANDARD_SET_SCHEMA_VERSION,
  newUserStandardId,
  newUserStandardSetId,
  type Standard,
  type StandardCategory,
  type StandardRegion,
  type StandardSet,
  type StandardTargetType,
} from './standardTypes';
import { normalizeStandard } from './standardValidation';

const UNNAMED = '(名前なし)';

const GROUPS: readonly (readonly [element: string, category: StandardCategory, targetType: StandardTargetType])[] = [
  ['Lumber', 'lumber', 'lumber'],
  ['PineBoard', 'board', 'board'],
  ['Plywood', 'board', 'board'],
  ['Cylinder', 'cylinder', 'cylinder'],
  ['RoundBoard', 'cylinder', 'roundBoard'],
];

export interface LegacyStandardXmlResult {
  set: StandardSet;
  skippedDiyMaterial: number;
  /** Entries left out for a missing size or by the standard checks. */
  skippedInvalid: number;
}

function children(parent: Element, name: string): Element[] {
  return Array.from(parent.children).filter((child) => child.nodeName === name);
}

function child(parent: Element, name: string): Element | undefined {
  return children(parent, name)[0];
}

function childText(parent: Element, name: string): string {
  return child(parent, name)?.textContent?.trim() ?? '';
}

function decimal(text: string): number {
  return text === '' ? Number.NaN : Number(text);
}

/**
 * The legacy cylinder keeps its diameter in X and Z and its length in Y; a file that already has
 * the diameter in X and Y (length in Z) is read as it stands.
 */
function cylinderSize(x: number, y: number, z: number): { x: number; y: number; z: number } {
  if (y === x && z !== x) return { x, y: x, z };
  return { x, y: z, z: y };
}

function readEntry(entry: Element, category: StandardCategory, targetType: StandardTargetType): Standard | undefined {
  const size = child(entry, 'Size');
  if (!size) return undefined;
  const x = decimal(childText(size, 'X'));
  const y = decimal(childText(size, 'Y'));
  const z = decimal(childText(size, 'Z'));
  if (![x, y, z].every(Number.isFinite)) return undefined;
  const raw: Record<string, unknown> = {
    id: newUserStandardId(category, targetType),
    name: childText(entry, 'Text') || UNNAMED,
    category,
    targetType,
    size: targetType === 'cylinder' ? cylinderSize(x, y, z) : { x, y, z },
  };
  const gravity = decimal(childText(entry, 'SpecificGravity'));
  if (Number.isFinite(gravity) && gravity > 0) raw.specificGravity = gravity;
  const price = decimal(childText(entry, 'UnitPrice'));
  if (Number.isFinite(price) && price >= 0) raw.unitPrice = price;
  const brand = childText(entry, 'BrandName');
  if (brand) raw.brandName = brand;
  const remarks = childText(entry, 'Remarks');
  if (remarks) raw.remarks = remarks;
  const texture = Number.parseInt(childText(entry, 'TextureNo'), 10);
  if (Number.isFinite(texture) && texture >= 0) raw.textureId = texture;
  const diffuse = childText(entry, 'Diffuse');
  if (diffuse) {
    const parts = diffuse.split(',').map((p) => decimal(p.trim()));
    if (parts.length === 3 || parts.length === 4) {
      const [r, g, b, a] = parts;
      if ([r, g, b].every(Number.isFinite)) raw.diffuseColor = { r, g, b };
      if (a !== undefined && Number.isFinite(a) && a < 1) raw.opacity = Math.max(0, a);
    }
  }
  // the same checks as an imported JSON standard: bad fields go, a bad size drops the entry
  return normalizeStandard(raw);
}

function hasParseError(doc: Document): boolean {
  // some parsers keep the root of a broken document and nest the error element inside it
  return doc.getElementsByTagName('parsererror').length > 0;
}

/** A set from the text of a legacy standard file; throws a message for the user. */
export function parseLegacyStandardXml(source: string, region: StandardRegion = regionOf()): LegacyStandardXmlResult {
  let doc: Document;
  try {
    doc = new DOMParser().parseFromString(source, 'application/xml');
  } catch {
    throw new Error('XML の解析に失敗しました');
  }
  if (hasParseError(doc)) throw new Error('XML の解析に失敗しました');
  const root = doc.getElementsByTagName('_2xStandardFile')[0];
  if (!root) throw new Error('_2xStandardFile 要素が見つかりません');
  const standards: Standard[] = [];
  let skippedInvalid = 0;
  for (const [groupName, category, targetType] of GROUPS) {
    const group = child(root, groupName);
    if (!group) continue;
    for (const entry of children(group, '_2xStandard')) {
      const standard = readEntry(entry, category, targetType);
      if (standard) standards.push(standard);
      else skippedInvalid++;
    }
  }
  const diy = child(root, 'DiyMaterial');
  const skippedDiyMaterial = diy ? children(diy, 'DiyMaterialInfo').length : 0;
  const set: StandardSet = {
    id: newUserStandardSetId(),
    name: childText(root, 'FileSetName') || IMPORTED_SET_NAME,
    version: STANDARD_SET_SCHEMA_VERSION,
    editable: true,
    region,
    standards,
  };
  return { set, skippedDiyMaterial, skippedInvalid };
}
