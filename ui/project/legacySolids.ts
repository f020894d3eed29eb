// Legacy mesh parts (`_2xPolygon`) and processed solids (`_2xBoolean`).
import { t } from '../foundation/i18n';
import { createBooleanPlain, createPolygonPlain } from '../model/records';
import type { BooleanSourceMaterial, ObjectPlain, PolygonFace, Vec3 } from '../model/types';
import { hasMesh, readElementMesh, type LegacyMesh } from './legacyMeshes';
import { diffuseOpacity, diffuseOr, nonEmptyName, readPlacement, textureIdOf, type LegacyReadContext } from './legacyObjectContext';
import { childText, readNumber, readVec3, trimmedText } from './legacyXml';

const GREY = { r: 0.5, g: 0.5, b: 0.5 };

export function readLegacyPolygon(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const placement = readPlacement(el, ctx);
  if (!placement) return null;
  const modelName = (childText(el, 'ModelName') ?? '').trim().replace(/\\/g, '/');
  const data = modelName !== '' ? ctx.dmeshResolver(modelName) : null;
  if (modelName !== '' && !data) ctx.unresolvedModels.push(modelName);
  return createPolygonPlain(modelName, data?.vertices ?? [], data?.faces ?? [], {
    ...placement,
    name: nonEmptyName(el, t('objects.defaultPolygon')),
    color: diffuseOr(el, GREY),
    textureId: textureIdOf(el),
    ...(data?.weight !== undefined && data.weight > 0 ? { weightG: data.weight } : {}),
    ...(data?.price !== undefined && data.price > 0 ? { unitPrice: data.price } : {}),
    ...(data?.snapVertices ? { snapVertices: data.snapVertices } : {}),
  });
}

const SOURCE_TYPES: Record<string, BooleanSourceMaterial['type']> = {
  eModelTypeLumber: 'lumber',
  eModelTypePineBoard: 'board',
  eModelTypePlyWood: 'plywood',
  eModelTypeRoundBoard: 'board',
  eModelTypeCylinder: 'lumber',
  eModelTypeBoolean: 'lumber',
  eModelTypeDiyMaterial: 'board',
};

const toCentimetres = (v: Vec3): Vec3 => ({ x: v.x * 100, y: v.y * 100, z: v.z * 100 });

/** The solid's own mesh, or, when it has none, its entry of the shared mesh table. */
function solidMesh(el: Element, ctx: LegacyReadContext): LegacyMesh | null {
  const own = readElementMesh(el);
  if (hasMesh(own)) return own;
  return ctx.booleanMeshes.get(trimmedText(el, 'MeshInfoID')) ?? null;
}

/** A processed solid, or null when it cannot be imported (the caller counts it). */
export function readLegacyBoolean(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const placement = readPlacement(el, ctx);
  if (!placement) return null;
  const modelType = trimmedText(el, 'OriginalModelType');
  const isPolygon = modelType === 'eModelTypePolygon';
  const sourceType = Object.hasOwn(SOURCE_TYPES, modelType) ? SOURCE_TYPES[modelType] : null;
  if (!isPolygon && sourceType === null) return null;
  const mesh = solidMesh(el, ctx);
  if (!mesh) return null;
  const color = diffuseOr(el, GREY);
  const textureId = textureIdOf(el);
  if (isPolygon) {
    const modelName = (childText(el, 'ModelName') ?? '').trim().replace(/\\/g, '/');
    const faces: PolygonFace[] = mesh.faces.map((f) => ({ indices: [...f.indices] }));
    return createPolygonPlain(modelName, mesh.vertices.map(toCentimetres), faces, {
      ...placement,
      name: nonEmptyName(el, t('objects.defaultPolygon')),
      color,
      textureId,
    });
  }
  if (sourceType === null) return null;
  const commentText = childText(el, 'CommentText') ?? '';
  const specificGravity = readNumber(el, 'SpecificGravity');
  const source: BooleanSourceMaterial = {
    type: sourceType,
    standardSize: readVec3(el, 'StandardSize') ?? { ...placement.size },
    color: { ...color },
    ...(commentText !== '' ? { commentText } : {}),
    ...(specificGravity !== null && specificGravity > 0 ? { specificGravity } : {}),
    ...(textureId > 0 ? { textureId } : {}),
  };
  const opacity = diffuseOpacity(el);
  return createBooleanPlain(mesh.vertices, mesh.faces, [source], {
    ...placement,
    name: nonEmptyName(el, t('objects.defaultProcessed')),
    color,
    textureId,
    ...(opacity !== undefined ? { opacity } : {}),
  });
}
