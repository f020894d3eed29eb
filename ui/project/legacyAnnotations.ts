// Legacy annotations: comments, dimensions, protractors, screws, pictures and text boards.
import { t } from '../foundation/i18n';
import { nearestScrewDiameterIndex } from '../geometry/screwStandards';
import {
  createCommentPlain,
  createDimensionPlain,
  createPicturePlain,
  createProtractorPlain,
  createScrewPlain,
  createTextBoardPlain,
} from '../model/records';
import type { ArrowType, ColorRGB, ObjectPlain, ScrewLayout, ValuePosition } from '../model/types';
import { diffuseOr, nonEmptyName, readPlacement, type LegacyReadContext } from './legacyObjectContext';
import { legacyImageMimeType, reencodeLegacyImage } from './legacyPictures';
import {
  childText,
  isFalse,
  isTrue,
  readColorElement,
  readDiffuse,
  readIntColor,
  readInteger,
  readNumber,
  readPointElement,
  rgbOf,
  trimmedText,
} from './legacyXml';

export function readLegacyComment(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const placement = readPlacement(el, ctx, false);
  if (!placement) return null;
  const text = childText(el, 'CommentText') ?? '';
  const line = readColorElement(el, 'LineColor');
  const background = readDiffuse(el);
  return createCommentPlain(text, placement.position, {
    ...placement,
    name: text !== '' ? text : t('objects.defaultComment'),
    arrowPoint: readPointElement(el, 'ArrowPoint') ?? { ...placement.position },
    ...(line ? { color: rgbOf(line) } : {}),
    ...(background ? { backgroundColor: background } : {}),
  });
}

const ARROW_TYPES: Record<string, ArrowType> = { eEndNon: 'none', eEndArrowOutside: 'outside' };
const VALUE_POSITIONS: Record<string, ValuePosition> = { Bottom: 'bottom', TopCenter: 'topCenter', BottomCenter: 'bottomCenter' };
const pick = <T>(table: Record<string, T>, key: string, fallback: T): T => (Object.hasOwn(table, key) ? table[key] : fallback);

const LINE_GREY: ColorRGB = { r: 0.2, g: 0.2, b: 0.2 };

/** Name, colour, line patterns, width, arrows and text visibility shared by dimensions and protractors. */
function lineFields(el: Element, defaultNameKey: string) {
  const line = readColorElement(el, 'LineColor');
  return {
    name: nonEmptyName(el, t(defaultNameKey)),
    color: line ? rgbOf(line) : diffuseOr(el, LINE_GREY),
    linePattern: readInteger(el, 'LinePattern1') ?? 0,
    auxLinePattern: readInteger(el, 'LinePattern2') ?? 0,
    lineWidth: readNumber(el, 'LineWidth') ?? 1,
    arrowType: pick(ARROW_TYPES, trimmedText(el, 'LineEndType'), 'inside'),
    textVisible: !isFalse(el, 'TextVisibled'),
  };
}

export function readLegacyDimension(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const placement = readPlacement(el, ctx);
  if (!placement) return null;
  return createDimensionPlain(placement.position, placement.position, {
    ...placement,
    ...lineFields(el, 'objects.defaultDimension'),
    valuePosition: pick(VALUE_POSITIONS, trimmedText(el, 'PosDimensionValue'), 'top'),
    symbol: childText(el, 'DimensionSymbol') ?? '',
  });
}

export function readLegacyProtractor(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const placement = readPlacement(el, ctx);
  if (!placement) return null;
  return createProtractorPlain({ ...placement, ...lineFields(el, 'objects.defaultProtractor'), angle: readNumber(el, 'Angle') ?? 45 });
}

const SCREW_LAYOUTS: Record<string, ScrewLayout> = {
  eScrewLayout1: 'layout1',
  eScrewLayout2: 'layout2',
  eScrewLayout2B: 'layout2B',
  eScrewLayout3A: 'layout3A',
  eScrewLayout3B: 'layout3B',
  eScrewLayout4: 'layout4',
  eScrewLayout5: 'layout5',
};

const hexByte = (v: number) => Math.round(Math.min(1, Math.max(0, v)) * 255).toString(16).padStart(2, '0');
const hexColor = (c: ColorRGB) => `#${hexByte(c.r)}${hexByte(c.g)}${hexByte(c.b)}`;

export function readLegacyScrew(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const placement = readPlacement(el, ctx);
  if (!placement) return null;
  const screwColor = readColorElement(el, 'ScrewColor');
  const lineColor = readColorElement(el, 'LineColor');
  const length = readNumber(el, 'ScrewLength');
  const diameter = readNumber(el, 'ScrewDiameter');
  const linePattern1 = readInteger(el, 'LinePattern1');
  const linePattern2 = readInteger(el, 'LinePattern2');
  const lineWidth = readNumber(el, 'LineWidth');
  return createScrewPlain({
    ...placement,
    name: nonEmptyName(el, t('objects.defaultScrew')),
    color: diffuseOr(el, { r: 0.75, g: 0.75, b: 0.75 }),
    ...(screwColor ? { screwColor: hexColor(screwColor) } : {}),
    ...(lineColor ? { lineColor: hexColor(lineColor) } : {}),
    layout: pick(SCREW_LAYOUTS, trimmedText(el, 'ScrewLayout'), 'layout1'),
    screwType: trimmedText(el, 'ScrewType') === 'Nail' ? 'nail' : 'screw',
    screwLength: length !== null && length > 0 ? length : 0.025,
    diameterIndex: diameter !== null && diameter > 0 ? nearestScrewDiameterIndex(diameter) : 6,
    screwPosition: readNumber(el, 'ScrewPosition') ?? 0,
    showDimension: !isFalse(el, 'DispDimension'),
    ...(linePattern1 !== null ? { linePattern1 } : {}),
    ...(linePattern2 !== null ? { linePattern2 } : {}),
    ...(lineWidth !== null ? { lineWidth } : {}),
  });
}

/** A picture element with `ImageMode` "true" is a picture; any other one is a text board. */
export function readLegacyPicture(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  return isTrue(el, 'ImageMode') ? readPicture(el, ctx) : readTextBoard(el, ctx);
}

function readPicture(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const placement = readPlacement(el, ctx);
  if (!placement) return null;
  const own = trimmedText(el, 'ImageBase64');
  const legacy = own !== '' ? own : (ctx.pictureImages.get(trimmedText(el, 'ImageBase64ID')) ?? '');
  const image = legacy !== '' ? reencodeLegacyImage(legacy) : null;
  if (image === null) {
    ctx.picturesSkipped++;
    return null;
  }
  const aspect = readNumber(el, 'AspectRatio');
  return createPicturePlain(image, legacyImageMimeType(childText(el, 'ImagePath')), aspect ?? 1, {
    ...placement,
    name: nonEmptyName(el, t('objects.defaultPicture')),
    aspectRatioFixed: !isFalse(el, 'AspectRatioFixed'),
    contentRotation: 270,
  });
}

function readTextBoard(el: Element, ctx: LegacyReadContext): ObjectPlain | null {
  const placement = readPlacement(el, ctx);
  if (!placement) return null;
  const text = childText(el, 'CommentText') ?? '';
  const style = trimmedText(el, 'FontStyle').toLowerCase();
  const family = trimmedText(el, 'FontFamily');
  const back = readIntColor(el, 'BackColor') ?? { r: 1, g: 1, b: 1 };
  return createTextBoardPlain(text, {
    ...placement,
    name: text !== '' ? text : t('objects.defaultTextBoard'),
    fontFamily: family !== '' ? family : 'Meiryo UI',
    bold: style.includes('bold'),
    italic: style.includes('italic'),
    color: readIntColor(el, 'ForeColor') ?? { r: 0, g: 0, b: 0 },
    backgroundColor: { ...back, a: isTrue(el, 'BackColorMode') ? 1 : 0 },
    frameVisible: isTrue(el, 'FrameVisibled'),
    fontSize: 12,
    contentRotation: 90,
  });
}
