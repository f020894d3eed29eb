// When a drag snaps, and to which floor grid: read from the preferences and
// the keys held at the pointer event.
import type { SnapGrid } from './snapMove';

export interface SnapPreferences {
  snapEnabled: boolean;
  gridSnapEnabled: boolean;
  gridPitchMm: number;
  gridSubDiv: number;
}

/**
 * Snapping is on when the preference differs from Shift held without Ctrl or
 * Cmd (Shift turns it off when on and on when off); never during a wheel edit.
 */
export function isSnapActive(
  prefs: Pick<SnapPreferences, 'snapEnabled'>,
  keys: { shift: boolean; ctrlOrMeta: boolean },
  wheelAdjusting = false,
): boolean {
  if (wheelAdjusting) return false;
  const inverted = keys.shift && !keys.ctrlOrMeta;
  return prefs.snapEnabled !== inverted;
}

/** The floor grid the move snap uses, or null when grid snapping is off. */
export function snapGridOf(prefs: SnapPreferences): SnapGrid | null {
  if (!prefs.gridSnapEnabled) return null;
  const pitchM = prefs.gridPitchMm / 1000;
  return pitchM > 0 && prefs.gridSubDiv >= 1 ? { pitchM, subDiv: prefs.gridSubDiv } : null;
}
