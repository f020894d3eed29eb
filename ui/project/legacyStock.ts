// Legacy stock parts: lumber, boards, round parts, stock materials by code and wire mesh.
import {
  createBoardPlain,
  createCylinderPlain,
  createLumberPlain,
  createRoundBoardPlain,
  createStandardRef,
  createSteelProfilePlain,
  createTubePlain,
  createWaveBoardPlain,
  createWireMeshPlain,
} from '../model/records';
import type { ColorRGB, ObjectPlain, StandardFields, StandardLike, Vec3, WireMeshSubType } from '../model/types';
import { legacyBoxEdgeCuts, legacySlantCuts, readRoundEdges, rimCutsFromRoundEdges } from './legacyCuts';
import { legacyMaterialOf, wireMeshCellSize } from './legacyMaterials';
import {
  diffuseOpacity,
  diffuseOr,
  nameOrDefault,
  readPlacement,
  textureIdOf,
  type LegacyPlacement,
  type LegacyReadContext,
  type LegacyStandardCategory,
  type LegacyStandardFinder,
} from './legacyObjectContext';
import { childText, readNumber, readVec3, trimmedText } from './legacyXml';

const WOOD: ColorRGB = { r: 0.85, g: 0.4, b: 0.1 };

/** How close a standard's size must be to a legacy `StandardSize`, per axis. */
export const LEGACY_STANDARD_TOLERANCE_M = 0.0005;

/** A finder over one standard set: the first standard of the category within the tolerance on every axis. */
export function standardFinderFromSet(setId: string, standards: readonly StandardLike[]): LegacyStandardFinder {
  const near = (a: number, b: number) => Math.abs(a - b) <= LEGACY_STANDARD_TOLERANCE_M + 1e-12;
  return (category, size) => {
    const standard = standards.find((s) => s.targetType === category && near(s.size.x, size.x) && near(s.size.y, size.y) && near(s.size.z, size.z));
    return standard ? { setId, standard } : null;
  };
}

interface StockCommon extends LegacyPlacement {
  name: string;
  partName?: string;
  color: ColorRGB;
  textureId: number;
  opacity?: number;
}

function stockCommon(el: Element, word: string, ctx: LegacyReadContext): StockCommon | null {
  const placement = readPlacement(el, ctx);
  if (!placement) return null;
  const partName = trimmedText(el, 'LinkedCutPartsText');
  const opacity = diffuseOpacity(el);
  return {
    ...placement,
    name: nameOrDefault(el, word),
    ...(partName !== '' ? { partName } : {}),
    color: diffuseOr(el, WOOD),
    textureId: textureIdOf(el),
    ...(opacity !== undefined ? { opacity } : {}),
  };
}

type StandardPart = StandardFields & { legacyStandardSize?: Vec3; opacity?: number };

/** The standard fields of the file, completed from a matching standard of the active set. */
function standardFields(el: Element, category: LegacyStandardCategory, ctx: LegacyReadContext, opacity: number | undefined): StandardPart {
  const out: StandardPart = {};
  const unitPrice = readNumber(el, 'UnitPrice');
  const specificGravity = readNumber(el, 'SpecificGravity');
  const brandName = childText(el, 'BrandName') ?? '';
  const remarks = childText(el, 'Remarks') ?? '';
  if (unitPrice !== null && unitPrice > 0) out.unitPrice = unitPrice;
  if (specificGravity !== null && specificGravity > 0) out.specificGravity = specificGravity;
  if (brandName !== '') out.brandName = brandName;
  if (remarks !== '') out.remarks = remarks;
  if (opacity !== undefined) out.opacity = opacity;
  const standardSize = readVec3(el, 'StandardSize');
  if (!standardSize) return out;
  const found = ctx.findStandard?.(category, standardSize) ?? null;
  if (!found) return { ...out, legacyStandardSize: standardSize };
  const s = found.standard;
  out.standardRef = createStandardRef(found.setId, s);
  if (out.unitPrice === undefined && s.unitPrice !== undefined) out.unitPrice = s.unitPrice;
  if (out.specificGravity === undefined && s.specificGravity !== undefined) out.specificGravity = s.specificGravity;
  if (out.brandName === undefined && s.brandName) out.brandName = s.brandName;
  if (out.remarks === undefined && s.remarks) out.remarks = s.remarks;
  if (s.opacity !== undefined && s.opacity < 1) out.opacity = s.opacity;
  return out;
}

function boxPart(el: Element, type: 'lumber' | 'board', word: string, ctx: LegacyReadContext): ObjectPlain | null {
  const common = stockCommon(el, word, ctx);
  if (!common) return null;
  const extra = { ...common, edgeCuts: legacyBoxEdgeCuts(el, common.size), ...standardFields(el, type, ctx, common.opacity) };
  return type === 'lumber' ? createLumberPlain(extra) : createBoardPlain(extra);
}

export const readLegacyLumber = (el: Element, ctx: LegacyReadContext) => boxPart(el, 'lumber', 'lumber', ctx);
export const readLegacyBoard = (el: Element, ctx: LegacyReadContext) => boxPart(el, 'board', 'board', ctx);

export function readLegacyCylinder(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const common = stockCommon(el, 'cylinder', ctx);
  if (!common) return null;
  return createCylinderPlain({ ...common, roundEdgeCuts: rimCutsFromRoundEdges(readRoundEdges(el)), ...standardFields(el, 'cylinder', ctx, common.opacity) });
}

export function readLegacyRoundBoard(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const common = stockCommon(el, 'roundBoard', ctx);
  if (!common) return null;
  return createRoundBoardPlain({ ...common, roundEdgeCuts: rimCutsFromRoundEdges(readRoundEdges(el)) });
}

const positive = (v: number | null): number | undefined => (v !== null && v > 0 ? v : undefined);

export function readLegacyDiyMaterial(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const common = stockCommon(el, 'diyMaterial', ctx);
  if (!common) return null;
  const material = legacyMaterialOf(childText(el, 'DiyMaterialType'));
  const thickness = positive(readNumber(el, 'Thickness'));
  switch (material?.kind) {
    case 'wireMesh':
      return createWireMeshPlain({
        ...common,
        subType: material.subType,
        cellSize: wireMeshCellSize(material.subType, readNumber(el, 'Pitch')),
        slantCuts: legacySlantCuts(el, true),
      });
    case 'waveBoard':
      return createWaveBoardPlain({ ...common, subType: material.subType, thickness: thickness ?? 0.001, slantCuts: legacySlantCuts(el, true) });
    case 'steelProfile':
      return createSteelProfilePlain({ ...common, shape: material.shape, material: material.material, thickness, slantCuts: legacySlantCuts(el, false) });
    case 'tube':
      return createTubePlain({ ...common, subType: material.subType, thickness, slantCuts: legacySlantCuts(el, false) });
    default:
      return createBoardPlain({ ...common, edgeCuts: legacyBoxEdgeCuts(el, common.size) });
  }
}

export function readLegacyWireMesh(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const common = stockCommon(el, 'wireMesh', ctx);
  if (!common) return null;
  const material = legacyMaterialOf(childText(el, 'DiyMaterialType'));
  const subType: WireMeshSubType = material?.kind === 'wireMesh' ? material.subType : 'square';
  const pitch = readNumber(el, 'MeshPitch') ?? readNumber(el, 'Pitch');
  return createWireMeshPlain({ ...common, subType, cellSize: wireMeshCellSize(subType, pitch), slantCuts: legacySlantCuts(el, true) });
}
