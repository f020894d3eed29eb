// Catalogue standards (stock items) and the sets they come in, with their ids and file form.
import type { ColorRGB, SteelMaterial, SteelShape, TubeSubType, Vec3, WaveSubType, WireMeshSubType } from '../model/types';

export const STANDARD_CATEGORIES = ['lumber', 'board', 'cylinder', 'diyMaterial', 'printerParts'] as const;
export type StandardCategory = (typeof STANDARD_CATEGORIES)[number];

export const STANDARD_TARGET_TYPES = [
  'lumber',
  'board',
  'cylinder',
  'roundBoard',
  'tube',
  'waveBoard',
  'wireMesh',
  'steelProfile',
  'extrude',
] as const;
export type StandardTargetType = (typeof STANDARD_TARGET_TYPES)[number];

export const STANDARD_REGIONS = ['ja-JP', 'en-US'] as const;
export type StandardRegion = (typeof STANDARD_REGIONS)[number];

export function isStandardRegion(value: unknown): value is StandardRegion {
  return value === 'ja-JP' || value === 'en-US';
}

/** One stock item; lengths in metres. */
export interface Standard {
  id: string;
  name: string;
  category: StandardCategory;
  targetType: StandardTargetType;
  size: Vec3;
  specificGravity?: number;
  unitPrice?: number;
  textureId?: number;
  diffuseColor?: ColorRGB;
  specular?: number;
  opacity?: number;
  brandName?: string;
  remarks?: string;
  tubeSubType?: TubeSubType;
  tubeThickness?: number;
  waveSubType?: WaveSubType;
  waveThickness?: number;
  wireMeshSubType?: WireMeshSubType;
  wireMeshCellSize?: number;
  steelShape?: SteelShape;
  steelMaterial?: SteelMaterial;
  steelThickness?: number;
  extrudeShape?: string;
  extrudeHoleDiameter?: number;
  extrudeTopDiameter?: number;
  extrudeText?: string;
}

export interface StandardSet {
  id: string;
  name: string;
  version: string;
  editable: boolean;
  region: StandardRegion;
  /** Carried and stored, not read. */
  currency?: string;
  remarks?: string;
  /** In display order. */
  standards: Standard[];
}

export const STANDARD_SET_SCHEMA = 'tarvo4-standard-set';
export const STANDARD_SET_SCHEMA_VERSION = '4.0';
export const STANDARD_SET_FILE_SUFFIX = '.tarvo_std.json';
/** The name of an imported set whose file names none. */
export const IMPORTED_SET_NAME = 'インポートした規格セット';
/** Set files above this size are refused (import) or skipped (start-up). */
export const MAX_STANDARD_SET_FILE_BYTES = 20 * 1024 * 1024;

/** The exchange and app-data file of one set. */
export interface StandardSetFile {
  schema: typeof STANDARD_SET_SCHEMA;
  version: typeof STANDARD_SET_SCHEMA_VERSION;
  set: StandardSet;
}

export interface StandardImportResult {
  set: StandardSet;
  /** Legacy DIY-material entries left out. */
  skippedDiyMaterial: number;
  /** Entries dropped by the checks or as duplicates. */
  skippedInvalid: number;
  format: 'json' | 'xml';
}

export const PRESET_STANDARD_SET_IDS = ['preset.basic', 'preset.basic.us', 'preset.printerParts', 'preset.printerParts.us'] as const;
export const PRINTER_PARTS_SET_IDS = ['preset.printerParts', 'preset.printerParts.us'] as const;

export function isPresetStandardSetId(id: unknown): boolean {
  return (PRESET_STANDARD_SET_IDS as readonly unknown[]).includes(id);
}

export function isPrinterPartsSetId(id: unknown): boolean {
  return (PRINTER_PARTS_SET_IDS as readonly unknown[]).includes(id);
}

/** The basic built-in set of a region. */
export function basicStandardSetIdOf(region: string): string {
  return region === 'en-US' ? 'preset.basic.us' : 'preset.basic';
}

/** The category each target type belongs to. */
export const CATEGORY_OF_TARGET: Record<StandardTargetType, StandardCategory> = {
  lumber: 'lumber',
  board: 'board',
  cylinder: 'cylinder',
  roundBoard: 'cylinder',
  tube: 'diyMaterial',
  waveBoard: 'diyMaterial',
  wireMesh: 'diyMaterial',
  steelProfile: 'diyMaterial',
  extrude: 'printerParts',
};

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

// Six random base-36 characters and the epoch milliseconds mod 10000 in base 36.
function idTail(): string {
  const bytes = globalThis.crypto.getRandomValues(new Uint8Array(6));
  let random = '';
  for (const b of bytes) random += BASE36[b % 36];
  return random + (Date.now() % 10000).toString(36);
}

export function newUserStandardSetId(): string {
  return `user.${idTail()}`;
}

export function newUserStandardId(category: string, targetType: string): string {
  return `user.${category}.${targetType}.${idTail()}`;
}
