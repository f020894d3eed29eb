// The parts catalogue's feeds: the index (categories and items) and one feed per category
// (the parts with their files). Each item is checked on its own: a bad one is skipped with a
// warning; a feed whose outer shape is wrong fails as a whole. Addresses are read against the
// feed's own address and kept only when the page may fetch them.
import { z } from 'zod';
import { ENDPOINTS, fetchJson } from '../foundation/endpoints';
import { resolveCatalogUrl } from './catalogUrls';

const nameSchema = z.object({ ja: z.string(), en: z.string().optional() });
const idSchema = z.string().min(1).max(200);

const categorySchema = z.object({ id: idSchema, order: z.number().finite(), name: nameSchema });
const indexItemSchema = z.object({
  id: idSchema,
  categoryId: idSchema,
  name: nameSchema,
  thumbnailUrl: z.string(),
  kind: z.string(),
  fileCount: z.number().int().nonnegative(),
});
const fileSchema = z.object({ fileUrl: z.string(), name: z.object({ ja: z.string() }), thumbnailUrl: z.string().optional() });
const detailSchema = z.object({
  id: idSchema,
  name: nameSchema,
  description: z.object({ ja: z.string() }).optional(),
  thumbnailUrl: z.string(),
  combineMode: z.string().optional(),
  files: z.array(fileSchema).min(1),
});
const indexFeedSchema = z.object({ categories: z.array(z.unknown()), items: z.array(z.unknown()) });
const categoryFeedSchema = z.object({ items: z.array(z.unknown()) });

export type CatalogName = z.infer<typeof nameSchema>;
export type PartsCategory = z.infer<typeof categorySchema>;
/** An item of the index; `thumbnailUrl` is a checked absolute address or empty. */
export type PartsIndexItem = z.infer<typeof indexItemSchema>;
export interface PartsIndex {
  categories: PartsCategory[];
  items: PartsIndexItem[];
}
/** A file of a part; its addresses are checked absolute addresses (the thumbnail possibly empty). */
export type PartFile = z.infer<typeof fileSchema>;
export type PartDetail = z.infer<typeof detailSchema>;
export interface PartsCategoryFeed {
  items: PartDetail[];
}

function outerShape<T>(schema: z.ZodType<T>, raw: unknown, feedUrl: string): T {
  const read = schema.safeParse(raw);
  if (!read.success) throw new Error(`catalog feed unreadable: ${feedUrl}`);
  return read.data;
}

/** The entries of `list` that pass `read`; the others are logged and left out. */
function eachChecked<T>(list: readonly unknown[], feedUrl: string, read: (raw: unknown) => T | string): T[] {
  const out: T[] = [];
  list.forEach((raw, index) => {
    const item = read(raw);
    if (typeof item === 'string') console.warn(`[partsCatalog] skipped entry ${index} of ${feedUrl}: ${item}`);
    else out.push(item);
  });
  return out;
}

const firstIssue = (error: z.ZodError) => {
  const issue = error.issues[0];
  return issue ? `${issue.path.join('.') || 'entry'}: ${issue.message}` : 'unreadable';
};

/** The checked index feed; throws when its outer shape is wrong. */
export function readPartsIndex(raw: unknown, feedUrl: string = ENDPOINTS.partsIndex): PartsIndex {
  const feed = outerShape(indexFeedSchema, raw, feedUrl);
  const categories = eachChecked(feed.categories, feedUrl, (entry) => {
    const read = categorySchema.safeParse(entry);
    return read.success ? read.data : firstIssue(read.error);
  });
  const items = eachChecked(feed.items, feedUrl, (entry) => {
    const read = indexItemSchema.safeParse(entry);
    if (!read.success) return firstIssue(read.error);
    return { ...read.data, thumbnailUrl: resolveCatalogUrl(read.data.thumbnailUrl, feedUrl) ?? '' };
  });
  return { categories, items };
}

/** The checked category feed; throws when its outer shape is wrong. A part whose file address is not allowed is skipped. */
export function readPartsCategory(raw: unknown, feedUrl: string): PartsCategoryFeed {
  const feed = outerShape(categoryFeedSchema, raw, feedUrl);
  const items = eachChecked(feed.items, feedUrl, (entry) => {
    const read = detailSchema.safeParse(entry);
    if (!read.success) return firstIssue(read.error);
    const files: PartFile[] = [];
    for (const file of read.data.files) {
      const fileUrl = resolveCatalogUrl(file.fileUrl, feedUrl);
      if (!fileUrl) return `file address not allowed: ${file.fileUrl}`;
      const thumbnailUrl = file.thumbnailUrl === undefined ? undefined : resolveCatalogUrl(file.thumbnailUrl, feedUrl) ?? '';
      files.push({ ...file, fileUrl, ...(thumbnailUrl !== undefined ? { thumbnailUrl } : {}) });
    }
    return { ...read.data, thumbnailUrl: resolveCatalogUrl(read.data.thumbnailUrl, feedUrl) ?? '', files };
  });
  return { items };
}

/** The index feed, asked again of the server each time. */
export async function fetchPartsIndex(): Promise<PartsIndex> {
  const url = ENDPOINTS.partsIndex;
  return readPartsIndex(await fetchJson(url, { revalidate: true }), url);
}

/** The feed of one category, asked again of the server each time. */
export async function fetchPartsCategory(id: string): Promise<PartsCategoryFeed> {
  const url = ENDPOINTS.partsByCategory(id);
  return readPartsCategory(await fetchJson(url, { revalidate: true }), url);
}
