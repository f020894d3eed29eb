import { Font, FontLoader } from 'three/examples/jsm/loaders/FontLoader.js';

export const FONT_JP_PATH = '/fonts/NotoSansJP-Regular.json';
export const FONT_ROBOTO_ITALIC_PATH = '/fonts/Roboto_Italic.json';

const fonts = new Map<string, Promise<Font>>();

/** A typeface font, fetched once per path; a failed load may be retried later. */
export function loadTypefaceFont(path: string): Promise<Font> {
  let p = fonts.get(path);
  if (!p) {
    p = new FontLoader().loadAsync(path);
    fonts.set(path, p);
    p.catch(() => fonts.delete(path));
  }
  return p;
}
