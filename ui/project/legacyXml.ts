// Readers for the values of legacy project XML: text of child elements in the old program's forms.
import type { ColorRGB, ColorRGBA, Quat, Vec3 } from '../model/types';

export const LEGACY_XML_ERROR_PREFIX = 'XMLの解析に失敗しました: ';

/** The part of a DOM parser the import uses (the page's own, or a test DOM's). */
export interface XmlParser {
  parseFromString(text: string, type: 'application/xml'): Document;
}

function parserErrorText(error: Element): string {
  // WebKit and Chromium put the message in a <div> between two headings.
  const div = error.getElementsByTagName('div')[0];
  const text = (div ?? error).textContent ?? '';
  return text.trim();
}

/**
 * Parses the text as XML. A malformed document still comes back with its root and a
 * nested error element, so the error is looked for anywhere in the tree.
 */
export function parseXmlDocument(text: string, parser: XmlParser): Document {
  const doc = parser.parseFromString(text, 'application/xml');
  const error = doc.getElementsByTagName('parsererror')[0] ?? doc.getElementsByTagNameNS('*', 'parsererror')[0];
  if (error || !doc.documentElement) throw new Error(LEGACY_XML_ERROR_PREFIX + (error ? parserErrorText(error) : ''));
  return doc;
}

export const nameOf = (el: Element): string => el.localName || el.tagName;

/** The element children of el, in order. */
export function elements(el: Element | null | undefined): Element[] {
  if (!el) return [];
  return Array.from(el.children);
}

export function child(el: Element | null | undefined, name: string): Element | null {
  if (!el) return null;
  for (const c of Array.from(el.children)) if (nameOf(c) === name) return c;
  return null;
}

export function childrenNamed(el: Element | null | undefined, name: string): Element[] {
  return elements(el).filter((c) => nameOf(c) === name);
}

/** The raw text of a child element, or null when the element is missing. */
export function childText(el: Element | null | undefined, name: string): string | null {
  const c = child(el, name);
  return c ? (c.textContent ?? '') : null;
}

export function trimmedText(el: Element | null | undefined, name: string): string {
  return (childText(el, name) ?? '').trim();
}

export function isTrue(el: Element | null | undefined, name: string): boolean {
  return trimmedText(el, name) === 'true';
}

export function isFalse(el: Element | null | undefined, name: string): boolean {
  return trimmedText(el, name) === 'false';
}

/** A decimal, or null when missing or unreadable. */
export function parseDecimal(text: string | null | undefined): number | null {
  if (text === null || text === undefined) return null;
  const t = text.trim();
  if (t === '') return null;
  const v = Number(t);
  return Number.isFinite(v) ? v : null;
}

export function parseInteger(text: string | null | undefined): number | null {
  if (text === null || text === undefined) return null;
  const t = text.trim();
  return /^[+-]?\d+$/.test(t) ? Number(t) : null;
}

export const readNumber = (el: Element | null | undefined, name: string): number | null => parseDecimal(childText(el, name));
export const readInteger = (el: Element | null | undefined, name: string): number | null => parseInteger(childText(el, name));

/** The comma-separated decimals of a text; null when any is unreadable. */
export function parseDecimalList(text: string | null | undefined): number[] | null {
  if (text === null || text === undefined || text.trim() === '') return null;
  const out: number[] = [];
  for (const part of text.split(',')) {
    const v = parseDecimal(part);
    if (v === null) return null;
    out.push(v);
  }
  return out;
}

export function parseVec3(text: string | null | undefined): Vec3 | null {
  const v = parseDecimalList(text);
  return v && v.length >= 3 ? { x: v[0], y: v[1], z: v[2] } : null;
}

export const readVec3 = (el: Element | null | undefined, name: string): Vec3 | null => parseVec3(childText(el, name));

export function readQuat(el: Element | null | undefined, name: string): Quat | null {
  const v = parseDecimalList(childText(el, name));
  return v && v.length >= 4 ? { x: v[0], y: v[1], z: v[2], w: v[3] } : null;
}

/** "r,g,b[,a]" with components 0..1; alpha defaults to 1. */
export function readDiffuse(el: Element | null | undefined, name = 'Diffuse'): ColorRGBA | null {
  const v = parseDecimalList(childText(el, name));
  if (!v || v.length < 3) return null;
  return { r: v[0], g: v[1], b: v[2], a: v.length >= 4 ? v[3] : 1 };
}

/** "r,g,b" as integers 0..255. */
export function readIntColor(el: Element | null | undefined, name: string): ColorRGB | null {
  const text = childText(el, name);
  if (text === null) return null;
  const parts = text.split(',').map(parseInteger);
  if (parts.length < 3 || parts.slice(0, 3).some((p) => p === null)) return null;
  const [r, g, b] = parts as number[];
  return { r: r / 255, g: g / 255, b: b / 255 };
}

/** A colour element with child elements R, G, B and optional A (components 0..1). */
export function readColorElement(el: Element | null | undefined, name: string): ColorRGBA | null {
  const c = child(el, name);
  if (!c) return null;
  const r = readNumber(c, 'R');
  const g = readNumber(c, 'G');
  const b = readNumber(c, 'B');
  if (r === null || g === null || b === null) return null;
  return { r, g, b, a: readNumber(c, 'A') ?? 1 };
}

/** A point element with child elements X, Y, Z. */
export function readPointElement(el: Element | null | undefined, name: string): Vec3 | null {
  const c = child(el, name);
  if (!c) return null;
  const x = readNumber(c, 'X');
  const y = readNumber(c, 'Y');
  const z = readNumber(c, 'Z');
  return x === null || y === null || z === null ? null : { x, y, z };
}

export const LEGACY_GREY: Readonly<ColorRGBA> = Object.freeze({ r: 0.5, g: 0.5, b: 0.5, a: 1 });

/** "#AARRGGBB" or "#RRGGBB" (and "#RGB" when allowed); grey when missing or unreadable. */
export function parseHexColor(text: string | null | undefined, allowShort = false): ColorRGBA {
  const t = (text ?? '').trim();
  const m = /^#([0-9a-fA-F]+)$/.exec(t);
  if (m) {
    const hex = m[1];
    const byte = (i: number) => parseInt(hex.slice(i, i + 2), 16) / 255;
    if (hex.length === 8) return { r: byte(2), g: byte(4), b: byte(6), a: byte(0) };
    if (hex.length === 6) return { r: byte(0), g: byte(2), b: byte(4), a: 1 };
    if (hex.length === 3 && allowShort) {
      const digit = (i: number) => parseInt(hex[i] + hex[i], 16) / 255;
      return { r: digit(0), g: digit(1), b: digit(2), a: 1 };
    }
  }
  return { ...LEGACY_GREY };
}

/** Every element of the document reached by a chain of names, parent to child (like "A > B"). */
export function findByPath(doc: Document, path: readonly string[]): Element[] {
  const last = path[path.length - 1];
  const out: Element[] = [];
  for (const el of Array.from(doc.getElementsByTagName('*'))) {
    if (nameOf(el) !== last) continue;
    let node: Element | null = el;
    let ok = true;
    for (let i = path.length - 2; i >= 0 && ok; i--) {
      node = node?.parentElement ?? null;
      ok = node !== null && nameOf(node) === path[i];
    }
    if (ok) out.push(el);
  }
  return out;
}

export const rgbOf = (c: ColorRGBA | ColorRGB): ColorRGB => ({ r: c.r, g: c.g, b: c.b });
