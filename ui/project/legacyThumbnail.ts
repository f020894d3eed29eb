// The legacy thumbnail: base64 of a raw-deflated Windows bitmap, turned into an image data URL.
import { decodeBase64, inflateCapped } from './legacyPictures';

export interface RgbaImage {
  width: number;
  height: number;
  /** Rows top to bottom, four bytes per pixel. */
  data: Uint8ClampedArray;
}

const BI_RGB = 0;
const BI_BITFIELDS = 3;
const MAX_SIDE = 16384;

function maskShift(mask: number): { shift: number; max: number } {
  if (mask === 0) return { shift: 0, max: 0 };
  let shift = 0;
  while (((mask >>> shift) & 1) === 0) shift++;
  return { shift, max: mask >>> shift };
}

/** Decodes an uncompressed 24- or 32-bit bitmap (bottom-up or top-down); null for anything else. */
export function decodeBmp(bytes: Uint8Array): RgbaImage | null {
  if (bytes.length < 54 || bytes[0] !== 0x42 || bytes[1] !== 0x4d) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const dataOffset = view.getUint32(10, true);
  const headerSize = view.getUint32(14, true);
  if (headerSize < 40) return null;
  const width = view.getInt32(18, true);
  const rawHeight = view.getInt32(22, true);
  const bpp = view.getUint16(28, true);
  const compression = view.getUint32(30, true);
  const height = Math.abs(rawHeight);
  if (width <= 0 || height === 0 || width > MAX_SIDE || height > MAX_SIDE) return null;
  if (bpp !== 24 && bpp !== 32) return null;
  if (!(compression === BI_RGB || (compression === BI_BITFIELDS && bpp === 32))) return null;
  const stride = Math.ceil((bpp * width) / 32) * 4;
  if (dataOffset + stride * height > bytes.length) return null;

  // 32-bit BI_RGB is BGRA; bit fields give their masks right after the 40-byte header.
  let masks = [0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000];
  if (compression === BI_BITFIELDS) {
    if (14 + 40 + 12 > bytes.length) return null;
    masks = [view.getUint32(54, true), view.getUint32(58, true), view.getUint32(62, true), headerSize >= 56 ? view.getUint32(66, true) : 0];
  }
  const channels = masks.map(maskShift);
  const data = new Uint8ClampedArray(width * height * 4);
  let anyAlpha = false;
  for (let row = 0; row < height; row++) {
    const src = dataOffset + (rawHeight > 0 ? height - 1 - row : row) * stride;
    for (let x = 0; x < width; x++) {
      const o = (row * width + x) * 4;
      if (bpp === 24) {
        const p = src + x * 3;
        data[o] = bytes[p + 2];
        data[o + 1] = bytes[p + 1];
        data[o + 2] = bytes[p];
        data[o + 3] = 255;
      } else {
        const v = view.getUint32(src + x * 4, true);
        for (let c = 0; c < 4; c++) {
          const { shift, max } = channels[c];
          data[o + c] = max === 0 ? 255 : Math.round((((v >>> shift) & max) * 255) / max);
        }
        if (channels[3].max !== 0 && data[o + 3] !== 0) anyAlpha = true;
      }
    }
  }
  // Most 32-bit bitmaps leave the fourth byte at 0: they are opaque.
  if (bpp === 32 && !anyAlpha) for (let i = 3; i < data.length; i += 4) data[i] = 255;
  return { width, height, data };
}

/** Draws the image and encodes it; returns a data URL (or anything else on failure). */
export type ImageEncoder = (image: RgbaImage) => Promise<string> | string;

/** The page's canvas: WebP at quality 0.9 where the web view can (WebKitGTK gives PNG). */
export function canvasImageEncoder(image: RgbaImage): string {
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const g = canvas.getContext('2d');
  if (!g) return '';
  const pixels = g.createImageData(image.width, image.height);
  pixels.data.set(image.data);
  g.putImageData(pixels, 0, 0);
  return canvas.toDataURL('image/webp', 0.9);
}

/** The legacy thumbnail as an image data URL, or "" when it cannot be converted. */
export async function legacyThumbnailToWebp(base64: string, encode: ImageEncoder = canvasImageEncoder): Promise<string> {
  try {
    const bytes = decodeBase64(base64);
    if (!bytes || bytes.length === 0) return '';
    const bmp = inflateCapped(bytes, false);
    if (!bmp || bmp.length === 0) return '';
    const image = decodeBmp(bmp);
    if (!image) return '';
    const url = await encode(image);
    return typeof url === 'string' && url.startsWith('data:image/') ? url : '';
  } catch {
    return '';
  }
}
