// Legacy picture bytes (base64 of raw-deflated data) re-encoded as the editor keeps them (base64 of zlib data).
import { zlibSync } from 'fflate';
import { base64ToBytes, bytesToBase64 } from '../platform/bytes';
import { inflateBounded } from './boundedInflate';
import { mimeFromFileName } from './pictureTypes';

/** Largest inflated picture or thumbnail the import accepts. */
export const LEGACY_INFLATE_LIMIT = 64 * 1024 * 1024;

/**
 * Inflates raw-deflated (or, with zlib, zlib-wrapped) bytes, stopping as soon as the output
 * passes the limit. Null when the data is damaged, truncated or too large.
 */
export function inflateCapped(data: Uint8Array, zlib: boolean, limit = LEGACY_INFLATE_LIMIT): Uint8Array | null {
  if (data.length === 0) return null;
  try {
    return inflateBounded(data, zlib ? 'zlib' : 'raw', limit);
  } catch {
    return null;
  }
}

export function decodeBase64(text: string): Uint8Array | null {
  try {
    return base64ToBytes(text.replace(/\s+/g, ''));
  } catch {
    return null;
  }
}

/**
 * The picture as base64 of zlib-compressed bytes: raw-deflated data is re-encoded, data that is
 * zlib already is kept as it is. Null when the bytes are neither, or inflate past the limit.
 */
export function reencodeLegacyImage(base64: string, limit = LEGACY_INFLATE_LIMIT): string | null {
  const bytes = decodeBase64(base64);
  if (!bytes || bytes.length === 0) return null;
  const raw = inflateCapped(bytes, false, limit);
  if (raw && raw.length > 0) return bytesToBase64(zlibSync(raw));
  const zlib = inflateCapped(bytes, true, limit);
  return zlib && zlib.length > 0 ? base64.replace(/\s+/g, '') : null;
}

/** The image type by the extension of the old image path; PNG for anything else. */
export function legacyImageMimeType(imagePath: string | null): string {
  return mimeFromFileName((imagePath ?? '').trim().split(/[\\/]/).pop() ?? '');
}
