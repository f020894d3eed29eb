// Downloads of catalogue files and thumbnails: allowed addresses only, 30 s at most, never
// more than 50 MB read; thumbnails are decoded and drawn again as PNG, so whatever the server
// sends, a thumbnail labelled PNG holds a PNG.
import { assertCatalogUrl } from './catalogUrls';
import { checkedThumbnail } from './userPartRecord';

export const CATALOG_DOWNLOAD_MAX_BYTES = 50 * 1024 * 1024;
const CATALOG_FETCH_TIMEOUT_MS = 30_000;
/** Thumbnails are drawn again at most this many pixels on their longer side. */
const THUMBNAIL_MAX_SIDE = 512;

const tooLarge = (address: string) => new Error(`download larger than ${CATALOG_DOWNLOAD_MAX_BYTES / (1024 * 1024)} MB: ${address}`);

/** The body of `address` (browser cache allowed). */
export async function fetchCatalogBytes(address: string): Promise<Uint8Array> {
  assertCatalogUrl(address);
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), CATALOG_FETCH_TIMEOUT_MS);
  try {
    const response = await fetch(address, { method: 'GET', signal: controller.signal });
    if (!response.ok) {
      void response.body?.cancel().catch(() => undefined);
      throw new Error(`fetch failed: ${address} (status ${response.status})`);
    }
    const declared = Number(response.headers.get('content-length'));
    if (Number.isFinite(declared) && declared > CATALOG_DOWNLOAD_MAX_BYTES) {
      controller.abort();
      throw tooLarge(address);
    }
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks: Uint8Array[] = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.byteLength;
      if (total > CATALOG_DOWNLOAD_MAX_BYTES) {
        controller.abort();
        throw tooLarge(address);
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(total);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    return bytes;
  } finally {
    clearTimeout(timer);
  }
}

/** The body of `address` as UTF-8 text without a leading byte-order mark. */
export async function fetchCatalogText(address: string): Promise<string> {
  const text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(await fetchCatalogBytes(address));
  return text.startsWith('\uFEFF') ? text.slice(1) : text;
}

/** The image in `bytes` drawn again as a PNG data address; throws when it cannot be decoded. */
export async function imageBytesToPngDataUrl(bytes: Uint8Array): Promise<string> {
  if (typeof createImageBitmap !== 'function') throw new Error('no image decoder');
  const bitmap = await createImageBitmap(new Blob([bytes.slice().buffer]));
  try {
    const scale = Math.min(1, THUMBNAIL_MAX_SIDE / Math.max(bitmap.width, bitmap.height, 1));
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, Math.round(bitmap.width * scale));
    canvas.height = Math.max(1, Math.round(bitmap.height * scale));
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no 2D context');
    context.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
    const url = checkedThumbnail(canvas.toDataURL('image/png'));
    if (!url) throw new Error('the image could not be drawn as PNG');
    return url;
  } finally {
    bitmap.close();
  }
}

/** The thumbnail at `address` as a PNG data address, or empty text (logged) when it cannot be had. */
export async function fetchCatalogThumbnail(address: string): Promise<string> {
  try {
    return await imageBytesToPngDataUrl(await fetchCatalogBytes(address));
  } catch (error) {
    console.warn('[partsCatalog] thumbnail fetch failed:', address, error);
    return '';
  }
}
