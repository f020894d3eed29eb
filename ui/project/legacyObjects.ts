// The objects of a legacy project: every child of `_2xObject`, in order, by its tag.
import type { ObjectPlain } from '../model/types';
import { readLegacyComment, readLegacyDimension, readLegacyPicture, readLegacyProtractor, readLegacyScrew } from './legacyAnnotations';
import { countSkipped, type LegacyReadContext } from './legacyObjectContext';
import { readLegacyBoolean, readLegacyPolygon } from './legacySolids';
import {
  readLegacyBoard,
  readLegacyCylinder,
  readLegacyDiyMaterial,
  readLegacyLumber,
  readLegacyRoundBoard,
  readLegacyWireMesh,
} from './legacyStock';
import { child, elements, nameOf } from './legacyXml';

type Reader = (el: Element, ctx: LegacyReadContext) => ObjectPlain | null;

export const LEGACY_OBJECT_READERS: Readonly<Record<string, Reader>> = {
  _2xLumber: readLegacyLumber,
  _2xBoard: readLegacyBoard,
  _2xCylinder: readLegacyCylinder,
  _2xRoundBoard: readLegacyRoundBoard,
  _2xBoolean: readLegacyBoolean,
  _2xPolygon: readLegacyPolygon,
  _2xDiyMaterial: readLegacyDiyMaterial,
  _2xWireMesh: readLegacyWireMesh,
  _2xComment: readLegacyComment,
  _2xDimension: readLegacyDimension,
  _2xProtractor: readLegacyProtractor,
  _2xScrew: readLegacyScrew,
  _2xPicture: readLegacyPicture,
};

/** The name a skipped tag is reported under: the tag without its "_2x" prefix. */
export const skippedName = (tag: string): string => (tag.startsWith('_2x') ? tag.slice(3) : tag);

/**
 * Reads every object. Unknown tags, and objects that cannot be built (no position or size,
 * a processed solid without a usable mesh or source type), are counted by name; pictures
 * without usable image data are counted apart.
 */
export function readLegacyObjects(model: Element, ctx: LegacyReadContext): ObjectPlain[] {
  const out: ObjectPlain[] = [];
  for (const el of elements(child(model, '_2xObject'))) {
    const tag = nameOf(el);
    const reader = Object.hasOwn(LEGACY_OBJECT_READERS, tag) ? LEGACY_OBJECT_READERS[tag] : undefined;
    const before = ctx.picturesSkipped;
    const plain = reader ? reader(el, ctx) : null;
    if (plain) out.push(plain);
    else if (ctx.picturesSkipped === before) countSkipped(ctx, skippedName(tag));
  }
  return out;
}
