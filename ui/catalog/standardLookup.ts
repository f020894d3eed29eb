// Looking standards up from outside the catalogue: the stock size behind an object's standard
// reference (resize handles, cut list) and the standard of a legacy part's size.
import type { Vec3 } from '../model/types';
import { standardSetStore } from './standardSetStore';
import type { Standard } from './standardTypes';

/** The size of a standard in any loaded set, or null when the set or standard is gone. */
export function resolveStandardSize(setId: string, standardId: string): Vec3 | null {
  const size = standardSetStore.getState().getStandard(setId, standardId)?.size;
  return size ? { x: size.x, y: size.y, z: size.z } : null;
}

export type LegacyStandardCategory = 'lumber' | 'board' | 'cylinder';

/**
 * The first standard of the active set that makes that kind of part (a cylinder, not a round
 * board) and whose size matches on every axis within the tolerance.
 */
export function findStandardBySize(
  category: LegacyStandardCategory,
  sizeM: Vec3,
  toleranceM = 0.0005,
): { setId: string; standard: Standard } | null {
  const state = standardSetStore.getState();
  // float noise of sizes read from text must not push an exact boundary outside
  const near = (a: number, b: number) => Math.abs(a - b) <= toleranceM + 1e-12;
  const standard = state
    .getStandardsByCategory(category)
    .find((s) => s.targetType === category && near(s.size.x, sizeM.x) && near(s.size.y, sizeM.y) && near(s.size.z, sizeM.z));
  return standard ? { setId: state.activeSetId, standard } : null;
}
