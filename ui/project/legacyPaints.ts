// The paints of a legacy project, gathered into the document's paint snapshot shelf.
import type { PaintFinish, PaintSpec, StoredPaint, StoredPaintShelf } from './projectTypes';
import { child, childText, elements, findByPath, parseDecimal, parseHexColor, parseInteger, rgbOf, trimmedText } from './legacyXml';

/** Id of the shelf holding the paints a document uses (the paint subsystem takes it over). */
export const PAINT_SNAPSHOT_ID = 'snapshot';

const PAINT_PATHS: readonly (readonly string[])[] = [
  ['_2xPaintManager', 'Paint'],
  ['PaintSetManager', 'PaintSet', 'Paint'],
  ['_2xPaintSetManager', '_2xPaintManager', 'Paint'],
  ['_2xPaint', '_2xPaintings'],
];

export interface LegacyPaints {
  shelf: StoredPaintShelf | null;
  /** Old paint id to new paint id. */
  idMap: Map<number, string>;
  specularDropped: number;
  imageDropped: number;
}

/** A product page address: only http(s) links are kept, anything else could run or open locally. */
export function safePaintUrl(text: string): string | undefined {
  const t = text.trim();
  if (!/^https?:\/\//i.test(t)) return undefined;
  try {
    const url = new URL(t);
    return url.protocol === 'http:' || url.protocol === 'https:' ? t : undefined;
  } catch {
    return undefined;
  }
}

function finishOf(textureId: number | null, alpha: number): PaintFinish {
  if (alpha < 1) return 'transparent';
  if (textureId === -1) return 'wood';
  if (textureId === 0) return 'flat';
  return 'rough';
}

function specsOf(paint: Element): PaintSpec[] {
  const num = (el: Element, name: string) => parseDecimal(childText(el, name)) ?? 0;
  return elements(child(paint, 'PaintDetails'))
    .filter((d) => (d.localName || d.tagName) === 'PaintDetails')
    .map((d) => ({ capacity: num(d, 'Capacity'), area: num(d, 'Area'), price: num(d, 'Price') }));
}

function notesOf(paint: Element): string | undefined {
  const brand = trimmedText(paint, 'PaintBrand');
  const info = childText(paint, 'PaintInfo') ?? '';
  const notes = brand !== '' ? `[ブランド: ${brand}] ${info}`.trim() : info;
  return notes !== '' ? notes : undefined;
}

export function readLegacyPaints(doc: Document, importTime: string, randomUUID: () => string): LegacyPaints {
  const seen = new Set<Element>();
  const paints: StoredPaint[] = [];
  const idMap = new Map<number, string>();
  let specularDropped = 0;
  let imageDropped = 0;
  for (const path of PAINT_PATHS) {
    for (const el of findByPath(doc, path)) {
      if (seen.has(el)) continue;
      seen.add(el);
      const oldId = parseInteger(childText(el, 'PaintID'));
      if (oldId === null) continue;
      const id = `legacy-${importTime}-${randomUUID()}`;
      const colour = parseHexColor(childText(el, 'PaintColor'));
      const name = trimmedText(el, 'PaintName');
      const maker = trimmedText(el, 'PaintMaker');
      const url = safePaintUrl(childText(el, 'PaintURL') ?? '');
      const notes = notesOf(el);
      paints.push({
        id,
        name: name !== '' ? name : '名称未設定',
        color: rgbOf(colour),
        finish: finishOf(parseInteger(childText(el, 'PaintTextureID')), colour.a),
        ...(maker !== '' ? { maker } : {}),
        ...(url !== undefined ? { url } : {}),
        ...(notes !== undefined ? { notes } : {}),
        specs: specsOf(el),
      });
      if (!idMap.has(oldId)) idMap.set(oldId, id);
      if ((parseDecimal(childText(el, 'PaintSpecular')) ?? 0) > 0) specularDropped++;
      if (trimmedText(el, 'PaintImage') !== '') imageDropped++;
    }
  }
  const shelf: StoredPaintShelf | null =
    paints.length > 0 ? { id: PAINT_SNAPSHOT_ID, name: 'snapshot', isPreset: false, createdAt: importTime, updatedAt: importTime, paints } : null;
  return { shelf, idMap, specularDropped, imageDropped };
}
