// Import of the previous generation's XML projects. (Being built: the signatures others code against.)
import type { LayerRecord, ObjectPlain } from '../model/types';
import type { LegacyBaseOverride, LegacyPartsPlacement, LoadedProject, ProjectCamera, StoredPaintShelf, StoredSnap } from './projectTypes';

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

/** The imported project as the document takes it; the root folder is named after the file. */
export function legacyToLoadedProject(result: LegacyImportResult, fileName: string, untitledText: string): Promise<LoadedProject> {
  return Promise.reject(new Error(`legacyToLoadedProject(${result.warnings.length}, ${fileName}, ${untitledText}) is not available in this build`));
}
