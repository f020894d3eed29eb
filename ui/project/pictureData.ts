// Pictures as documents keep them: the file's bytes zlib-compressed and in base64, with their
// type and natural size. Only the five usual web image types are taken.
import { zlibSync } from 'fflate';
import { base64ToBytes, bytesToBase64 } from '../platform/bytes';
import { isDesktopHost } from '../platform/desktopHost';
import { inflateBounded, InflateLimitError } from './boundedInflate';
import { openImageDialog } from './fileDialogs';
import { mimeFromFileName, isPictureMimeType, type PictureMimeType } from './pictureTypes';

export { PICTURE_MIME_TYPES, isPictureMimeType, mimeFromFileName, type PictureMimeType } from './pictureTypes';

/** No stored picture inflates beyond this; a larger one counts as unreadable. */
export const MAX_PICTURE_BYTES = 64 * 1024 * 1024;

// A type, not an interface, so that it passes where a plain record is taken.
export type PictureData = {
  /** Base64 (standard, padded) of the zlib stream of the image file's bytes. */
  imageBase64: string;
  imageMimeType: PictureMimeType;
  naturalWidth: number;
  naturalHeight: number;
  /** naturalWidth / naturalHeight; 1 when the height is 0. */
  aspectRatio: number;
  originalFileName: string;
};

export interface ImageSize {
  width: number;
  height: number;
}

/** Decodes an image from its data address and gives its natural size. */
export type ImageSizeDecoder = (dataUrl: string) => Promise<ImageSize>;


/** The page's own image decoder: an image element loaded from the data address. */
export const decodeImageInPage: ImageSizeDecoder = (dataUrl) =>
  new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve({ width: image.naturalWidth, height: image.naturalHeight });
    image.onerror = () => reject(new Error('image decoding failed'));
    image.src = dataUrl;
  });

/** The stored form of an image file's bytes (without its file name). */
export async function encodePicture(
  bytes: Uint8Array,
  mime: PictureMimeType,
  decode: ImageSizeDecoder = decodeImageInPage,
): Promise<Omit<PictureData, 'originalFileName'>> {
  if (bytes.length === 0) throw new Error('画像ファイルが空です');
  const imageBase64 = bytesToBase64(zlibSync(bytes));
  let size: ImageSize;
  try {
    size = await decode(`data:${mime};base64,${bytesToBase64(bytes)}`);
  } catch {
    throw new Error('画像のデコードに失敗しました');
  }
  const { width, height } = size;
  return { imageBase64, imageMimeType: mime, naturalWidth: width, naturalHeight: height, aspectRatio: height === 0 ? 1 : width / height };
}

/** A picture from a file the page was handed (file input, drop). */
export async function pictureFromFile(file: File, decode?: ImageSizeDecoder): Promise<PictureData> {
  // A type other than the five is not trusted: the name decides, and decoding checks the bytes.
  const mime = isPictureMimeType(file.type) ? file.type : mimeFromFileName(file.name);
  const encoded = await encodePicture(new Uint8Array(await file.arrayBuffer()), mime, decode);
  return { ...encoded, originalFileName: file.name };
}

/** A picture chosen in the host's image dialog; null when cancelled. */
export async function pictureFromDialog(decode?: ImageSizeDecoder): Promise<PictureData | null> {
  const chosen = await openImageDialog();
  if (!chosen) return null;
  const encoded = await encodePicture(chosen.bytes, mimeFromFileName(chosen.fileName), decode);
  return { ...encoded, originalFileName: chosen.fileName };
}

/** Inside the host the image dialog; outside it the file handed over, if any. */
export function pickPicture(file?: File): Promise<PictureData | null> {
  if (isDesktopHost()) return pictureFromDialog();
  return file ? pictureFromFile(file) : Promise.resolve(null);
}

/** The inflated bytes of a stored picture; fails beyond `limit` with an InflateLimitError. */
export function inflatePictureBytes(compressed: Uint8Array, limit = MAX_PICTURE_BYTES): Uint8Array {
  return inflateBounded(compressed, 'zlib', limit);
}

/**
 * The picture as a data address for an image element; "" for an empty image, and "" (with a
 * warning) for one of another type or one that inflates beyond the limit.
 */
export function pictureDataUrl(imageBase64: string, mime: string, limit = MAX_PICTURE_BYTES): string {
  if (imageBase64 === '') return '';
  if (!isPictureMimeType(mime)) {
    console.warn(`[pictureData] picture of type ${JSON.stringify(mime.slice(0, 100))} not shown: not an image type taken`);
    return '';
  }
  try {
    return `data:${mime};base64,${bytesToBase64(inflatePictureBytes(base64ToBytes(imageBase64), limit))}`;
  } catch (error) {
    if (!(error instanceof InflateLimitError)) throw error;
    console.warn(`[pictureData] picture not shown: ${error.message}`);
    return '';
  }
}
