// The text of a part-name label for a display mode.
import type { PartsLabelDisplayMode } from '../model/editorStore';

/** The label text of a part, or null when the mode or the part gives none. */
export function partsLabelText(name: string | null | undefined, displayId: number | null | undefined, mode: PartsLabelDisplayMode): string | null {
  if (mode === 'none') return null;
  const trimmed = (typeof name === 'string' ? name : '').trim();
  const id = typeof displayId === 'number' && Number.isFinite(displayId) ? String(displayId) : '';
  if (mode === 'name') return trimmed || null;
  if (mode === 'id') return id || null;
  if (trimmed && id) return `${trimmed} (${id})`;
  return trimmed || id || null;
}
