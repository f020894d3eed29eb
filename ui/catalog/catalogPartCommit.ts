// A loaded catalogue part stored as user parts: one part, or one per file for variants, each
// saved, listed and from then on an ordinary user part.
import type { DmeshData } from '../geometry/dmesh';
import { fetchCatalogThumbnail } from './catalogFetch';
import { catalogFileName } from './catalogUrls';
import type { CatalogFileFormat, CatalogPartKind, LoadedCatalogPart } from './catalogPartLoad';
import { DEFAULT_PART_COLOR } from './partMesh';
import { renderPartThumbnail } from './partThumbnail';
import { normalizeUserCategory } from './userCategory';
import { checkedThumbnail } from './userPartRecord';
import { saveUserPart } from './userPartsPersistence';
import { newUserPartId, userPartsStore, type UserPart } from './userPartsStore';

export interface CommittedCatalogPart {
  parts: UserPart[];
  kind: CatalogPartKind;
  name: string;
  /** How many of the parts could not be saved (they stay listed until the page closes). */
  unsaved: number;
}

interface PartSource {
  mesh: DmeshData;
  label: string;
  category: string;
  sourceFileName: string;
  sourceFormat: CatalogFileFormat;
  thumbnail: string;
  remarks?: string;
}

async function thumbnailFor(source: PartSource): Promise<string> {
  const given = checkedThumbnail(source.thumbnail);
  if (given) return given;
  try {
    return checkedThumbnail(await renderPartThumbnail(source.mesh, source.mesh.color ?? DEFAULT_PART_COLOR, { width: 128, height: 128 }));
  } catch (error) {
    console.warn('[partsCatalog] thumbnail fallback failed:', error);
    return '';
  }
}

/** Makes, saves and lists one part; false when the save failed. */
async function storePart(source: PartSource, parts: UserPart[]): Promise<boolean> {
  const part: UserPart = {
    id: newUserPartId(),
    label: source.label,
    category: normalizeUserCategory(source.category),
    sourceFormat: source.sourceFormat,
    sourceFileName: source.sourceFileName,
    createdAt: new Date().toISOString(),
    mesh: source.mesh,
    thumbnailDataUrl: await thumbnailFor(source),
  };
  if (source.remarks) part.remarks = source.remarks;
  if (source.mesh.noOutline) part.noOutline = true;
  let saved = true;
  try {
    await saveUserPart(part);
  } catch (error) {
    console.error('[partsCatalog] saveUserPart failed:', error);
    saved = false;
  }
  userPartsStore.getState().addPart(part);
  parts.push(part);
  return saved;
}

/** Stores the loaded part in `folder` (variants go into a folder named after the part). */
export async function commitCatalogPart(loaded: LoadedCatalogPart, folder: string): Promise<CommittedCatalogPart> {
  const { detail, kind } = loaded;
  const name = detail.name.ja || detail.id;
  const remarks = detail.description?.ja.trim() || undefined;
  const parts: UserPart[] = [];
  let unsaved = 0;
  if (kind === 'variant') {
    for (const [i, file] of loaded.loaded.entries()) {
      const spec = detail.files[i];
      const fileName = catalogFileName(spec.fileUrl);
      const own = spec.thumbnailUrl ? await fetchCatalogThumbnail(spec.thumbnailUrl) : '';
      const source: PartSource = {
        mesh: file.dmesh,
        label: spec.name.ja || fileName,
        category: name,
        sourceFileName: fileName,
        sourceFormat: file.format,
        thumbnail: own || (i === 0 ? loaded.serverThumb : ''),
      };
      if (!(await storePart(source, parts))) unsaved++;
    }
  } else {
    const first = loaded.loaded[0];
    const source: PartSource = {
      mesh: kind === 'merged' ? loaded.previewMesh : first.dmesh,
      label: name,
      category: folder,
      sourceFileName: catalogFileName(detail.files[0].fileUrl),
      sourceFormat: first.format,
      thumbnail: loaded.serverThumb,
      remarks,
    };
    if (!(await storePart(source, parts))) unsaved++;
  }
  return { parts, kind, name, unsaved };
}
