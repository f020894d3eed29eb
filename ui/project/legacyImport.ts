// Import of the previous generation's XML projects. (Being built: the signatures others code against.)
import type { LayerRecord, ObjectPlain } from '../model/types';
import type { LegacyBaseOverride, LegacyPartsPlacement, ProjectCamera, StoredPaintShelf, StoredSnap } from './projectTypes';

export interface LegacyImportResult {
  project: { version: 1; camera: ProjectCamera; objects: ObjectPlain[]; snaps: StoredSnap[]; paint?: { snapshot: StoredPaintShelf } };
  layers: LayerRecord[];
  snaps: StoredSnap[];
  legacyBaseOverrides: LegacyBaseOverride[];
  legacyPartsPlacements: LegacyPartsPlacement[];
  warnings: string[];
  legacyThumbnailBase64?: string;
}

export function importLegacyProject(text: string): LegacyImportResult {
  throw new Error(`importLegacyProject(${text.length}) is not available in this build`);
}

/** The legacy thumbnail as an image data URL, or "" when it cannot be converted. */
export function legacyThumbnailToWebp(base64: string): Promise<string> {
  return Promise.resolve(base64 ? '' : '');
}
