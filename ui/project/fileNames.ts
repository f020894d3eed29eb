// File names of documents: the safe name a document is saved under, and the parts of a path.

// Control characters and the characters no file name on any system may hold.
// eslint-disable-next-line no-control-regex
const UNSAFE_CHARACTERS = /[\u0000-\u001f\u007f/\\:*?"<>|]/g;
const EDGE_DOTS_AND_SPACE = /^[\s.]+|[\s.]+$/g;

/**
 * A name that can be joined to a folder as one file name: no separators or reserved characters
 * (each becomes "_"), no dots or white space at either end (so never "." or ".."); empty gives
 * the fallback.
 */
export function sanitizeFileName(name: string, fallback: string): string {
  const cleaned = name.replace(UNSAFE_CHARACTERS, '_').replace(EDGE_DOTS_AND_SPACE, '');
  return cleaned === '' ? fallback : cleaned;
}

/** The text after the last slash or backslash. */
export function fileNameOf(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

/** The file name without its extension (a leading dot is no extension); empty gives the fallback. */
export function fileStem(path: string, fallback: string): string {
  const name = fileNameOf(path);
  const dot = name.lastIndexOf('.');
  const stem = dot > 0 ? name.slice(0, dot) : name;
  return stem === '' ? fallback : stem;
}

/** Whether the name ends with the extension, in any case (".tarvo4"). */
export function hasExtension(name: string, extension: string): boolean {
  return name.toLowerCase().endsWith(extension.toLowerCase());
}
