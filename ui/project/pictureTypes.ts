// The image types a picture may have, and the type a file name gives.
export const PICTURE_MIME_TYPES = ['image/png', 'image/jpeg', 'image/gif', 'image/bmp', 'image/webp'] as const;
export type PictureMimeType = (typeof PICTURE_MIME_TYPES)[number];

export function isPictureMimeType(value: string): value is PictureMimeType {
  return (PICTURE_MIME_TYPES as readonly string[]).includes(value);
}

const MIME_BY_EXTENSION: Record<string, PictureMimeType> = {
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  gif: 'image/gif',
  bmp: 'image/bmp',
  webp: 'image/webp',
};

/** The image type by the text after the last dot, in any case; PNG for anything else. */
export function mimeFromFileName(name: string): PictureMimeType {
  const dot = name.lastIndexOf('.');
  const extension = dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
  return Object.hasOwn(MIME_BY_EXTENSION, extension) ? MIME_BY_EXTENSION[extension] : 'image/png';
}
