// Thumbnails of the whole catalogue, drawn from each part's preview (a developer tool).
import { fetchPartsCategory, fetchPartsIndex, type PartDetail } from './catalogFeeds';
import { loadCatalogPart } from './catalogPartLoad';
import { DEFAULT_PART_COLOR } from './partMesh';
import { renderPartThumbnail } from './partThumbnail';

export type ThumbnailProgress = (done: number, total: number, result: { id: string; dataUrl: string }) => void;

/** Draws a 512 × 512 thumbnail of every part, reporting each; returns how many parts there were. */
export async function generateCatalogPartThumbnails(onProgress: ThumbnailProgress): Promise<number> {
  const index = await fetchPartsIndex();
  const details: PartDetail[] = [];
  for (const category of index.categories) {
    try {
      details.push(...(await fetchPartsCategory(category.id)).items);
    } catch (error) {
      console.warn('[partsCatalog] category fetch failed:', category.id, error);
    }
  }
  let done = 0;
  for (const detail of details) {
    let dataUrl = '';
    try {
      const part = await loadCatalogPart(detail);
      dataUrl = await renderPartThumbnail(part.previewMesh, part.previewMesh.color ?? DEFAULT_PART_COLOR, { width: 512, height: 512 });
    } catch (error) {
      console.warn('[partsCatalog] thumbnail gen failed:', detail.id, error);
    }
    done++;
    onProgress(done, details.length, { id: detail.id, dataUrl });
  }
  return details.length;
}
