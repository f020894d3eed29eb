import type { PlainOf } from '../model/types';
import { buildExtrudeTextGeometry } from './extrudeText';
import { meshFactoryHooks } from './materialHooks';

/** A text part's width/height with the current font; null while no font is loaded. */
export function measureTextAspect(plain: PlainOf<'extrude'>): { aspect: number; fallback: boolean } | null {
  const font = meshFactoryHooks().getFontJP();
  if (!font) return null;
  const r = buildExtrudeTextGeometry(plain.text || 'Text', plain.size, font);
  r.geometry.dispose();
  return { aspect: r.aspectRatio, fallback: r.isFallback };
}
