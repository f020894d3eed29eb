// The online parts catalogue: its feeds and downloads, loading a part, storing it as user
// parts, the catalogue-wide thumbnail run, the Metasequoia reader, the mesh helpers and the
// import panel's catalogue tab.
export { fetchPartsCategory, fetchPartsIndex, readPartsCategory, readPartsIndex } from './catalogFeeds';
export type { PartDetail, PartFile, PartsCategory, PartsCategoryFeed, PartsIndex, PartsIndexItem } from './catalogFeeds';
export { CATALOG_DOWNLOAD_MAX_BYTES, fetchCatalogBytes, fetchCatalogText, fetchCatalogThumbnail } from './catalogFetch';
export { loadCatalogPart, loadCatalogPartFile } from './catalogPartLoad';
export type { CatalogFileFormat, CatalogPartKind, LoadedCatalogFile, LoadedCatalogPart } from './catalogPartLoad';
export { commitCatalogPart } from './catalogPartCommit';
export type { CommittedCatalogPart } from './catalogPartCommit';
export { generateCatalogPartThumbnails } from './catalogThumbnails';
export { parseMqo } from './mqoParser';
export { centerDmeshData, layoutDmeshDataRow, mergeDmeshData } from './dmeshMerge';
export { PartsCatalogTab } from './PartsCatalogTab';
