// The steps of the import panel apart from its looks: reading a chosen file, the texts it
// shows, and making, saving and listing the new part.
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import type { ColorRGB, MeshMaterial, Vec3 } from '../model/types';
import { hasTransparentMaterial } from './importedMaterials';
import { applyMeshUnitAndAxis, detectMeshFormat, importMeshBytes, meshBounds, type ImportedMesh, type MeshFormat, type MeshUnit, type SidecarResolver, type UpAxis } from './meshImport';
import { renderPartThumbnail } from './partThumbnail';
import { normalizeUserCategory } from './userCategory';
import { saveUserPart } from './userPartsPersistence';
import { newUserPartId, userPartsStore, type UserPart } from './userPartsStore';

export const DEFAULT_IMPORT_COLOR = '#b5b5bb';
export const IMPORT_PANEL_WIDTH_KEY = 'tarvo4.importPanel.width';
export const IMPORT_PANEL_WIDTH = { default: 480, min: 360, max: 720 } as const;

/** A stored panel width: clamped, and the default when unreadable. */
export function panelWidthFromPreference(stored: string | null): number {
  const value = stored === null || stored.trim() === '' ? Number.NaN : Number(stored);
  if (!Number.isFinite(value)) return IMPORT_PANEL_WIDTH.default;
  return clampPanelWidth(value);
}

export function clampPanelWidth(width: number): number {
  return Math.min(IMPORT_PANEL_WIDTH.max, Math.max(IMPORT_PANEL_WIDTH.min, Math.round(width)));
}

export interface LoadedModel {
  mesh: ImportedMesh;
  format: MeshFormat;
  fileName: string;
  /** See-through materials: the part is best drawn without outlines. */
  transparent: boolean;
}

/** The file name without its extension. */
export function baseNameOf(fileName: string): string {
  const dot = fileName.lastIndexOf('.');
  return dot > 0 ? fileName.slice(0, dot) : fileName;
}

/** Reads a chosen file; failures end in their toast and give null. */
export async function readModelFile(bytes: Uint8Array, fileName: string, sidecarResolver?: SidecarResolver): Promise<LoadedModel | null> {
  const format = detectMeshFormat(fileName);
  if (!format) {
    notify(t('dialog.unsupportedExt', { name: fileName }), { severity: 'error', duration: 6000 });
    return null;
  }
  try {
    const mesh = await importMeshBytes(bytes, format, sidecarResolver);
    return { mesh, format, fileName, transparent: hasTransparentMaterial(mesh.materials) };
  } catch (error) {
    console.error('[ImportPartDialog] ファイル読み込みエラー:', error);
    notify(t('dialog.fileReadFailed', { reason: error instanceof Error ? error.message : String(error) }), { severity: 'error', duration: 6000 });
    return null;
  }
}

/** "12.0 × 3.5 × 8.0 cm". */
export function aabbText(extent: Vec3): string {
  return `${[extent.x, extent.y, extent.z].map((v) => v.toFixed(1)).join(' × ')} cm`;
}

export function byteSizeText(size: number): string {
  if (size < 1024) return `${size} B`;
  if (size < 1024 * 1024) return `${(size / 1024).toFixed(1)} KB`;
  return `${(size / (1024 * 1024)).toFixed(1)} MB`;
}

/** The texture summary of a model's materials, or null when they hold no texture. */
export function materialSummary(materials: readonly MeshMaterial[] | undefined): { matCount: number; texCount: number; bytes: number } | null {
  let texCount = 0;
  let bytes = 0;
  for (const m of materials ?? []) {
    for (const url of [m.baseColorTextureDataUrl, m.normalMapDataUrl, m.metallicRoughnessMapDataUrl]) {
      if (!url) continue;
      texCount++;
      bytes += url.length;
    }
  }
  return texCount > 0 ? { matCount: materials?.length ?? 0, texCount, bytes } : null;
}

/** "#rrggbb" as a colour; anything else is grey 0.7. */
export function colorFromHex(hex: string): ColorRGB {
  const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex.trim());
  if (!match) return { r: 0.7, g: 0.7, b: 0.7 };
  return { r: parseInt(match[1], 16) / 255, g: parseInt(match[2], 16) / 255, b: parseInt(match[3], 16) / 255 };
}

export interface PartForm {
  name: string;
  /** The folder; empty for the default folder. */
  folder: string;
  remarks: string;
  unit: MeshUnit;
  upAxis: UpAxis;
  color: string;
  noOutline: boolean;
}

/** The part a loaded model becomes with the panel's fields (no thumbnail yet). */
export function partFromModel(model: LoadedModel, form: PartForm, now = new Date()): UserPart {
  const converted = applyMeshUnitAndAxis(model.mesh, { unit: form.unit, upAxis: form.upAxis });
  const color = model.mesh.color ?? colorFromHex(form.color);
  const part: UserPart = {
    id: newUserPartId(),
    label: form.name.trim() || baseNameOf(model.fileName),
    category: normalizeUserCategory(form.folder),
    sourceFormat: model.format,
    sourceFileName: model.fileName,
    createdAt: now.toISOString(),
    mesh: { ...converted, color: { ...color } },
    thumbnailDataUrl: '',
  };
  const remarks = form.remarks.trim();
  if (remarks) part.remarks = remarks;
  if (form.noOutline) part.noOutline = true;
  return part;
}

/**
 * Makes the part with its thumbnail, saves it and lists it. A failed save keeps the part for
 * this run and warns that it may be gone after a restart. Returns the part, or null after
 * the failure toast.
 */
export async function importPart(model: LoadedModel, form: PartForm, thumbnail?: (part: UserPart) => Promise<string>): Promise<UserPart | null> {
  try {
    const part = partFromModel(model, form);
    part.thumbnailDataUrl = thumbnail ? await thumbnail(part) : await renderPartThumbnail(part.mesh, part.mesh.color);
    try {
      await saveUserPart(part);
    } catch (error) {
      console.error('[ImportPartDialog] saveUserPart failed:', error);
      notify(t('dialog.partImportSaveFailed'), { severity: 'warning', duration: 6000 });
    }
    userPartsStore.getState().addPart(part);
    const extent = meshBounds(part.mesh);
    notify(t('dialog.partImportedTpl', { name: part.label, x: extent.x.toFixed(1), y: extent.y.toFixed(1), z: extent.z.toFixed(1) }), { severity: 'success' });
    return part;
  } catch (error) {
    console.error('[ImportPartDialog] handleSubmit failed:', error);
    notify(t('dialog.importFailed', { reason: error instanceof Error ? error.message : String(error) }), { severity: 'error', duration: 6000 });
    return null;
  }
}
