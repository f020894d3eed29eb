// A catalogue part read from its files: each file by its ending, then the part as one mesh,
// several merged into one, or several variants shown side by side.
import { parseDmesh, type DmeshData } from '../geometry/dmesh';
import { fetchCatalogBytes, fetchCatalogText, fetchCatalogThumbnail } from './catalogFetch';
import type { PartDetail, PartFile } from './catalogFeeds';
import { catalogFileExtension, isAllowedCatalogUrl } from './catalogUrls';
import { centerDmeshData, layoutDmeshDataRow, mergeDmeshData } from './dmeshMerge';
import { externalUris, readGltfJson } from './gltfFile';
import { hasTransparentMaterial } from './importedMaterials';
import { importMeshFile } from './meshImport';
import { parseMqo } from './mqoParser';
import { readUserPartMesh } from './userPartRecord';

export type CatalogFileFormat = 'mqo' | 'dmesh' | 'stl' | 'obj' | 'gltf';
export type CatalogPartKind = 'single' | 'merged' | 'variant';

export interface LoadedCatalogFile {
  dmesh: DmeshData;
  format: CatalogFileFormat;
}

export interface LoadedCatalogPart {
  detail: PartDetail;
  kind: CatalogPartKind;
  /** One per file, in file order. */
  loaded: LoadedCatalogFile[];
  previewMesh: DmeshData;
  /** The part's thumbnail as a PNG data address, or empty. */
  serverThumb: string;
}

/** Throws unless the mesh would save as a part and open again. */
export function checkPartMesh(mesh: DmeshData, what: string): void {
  const read = readUserPartMesh(mesh, 'catalog');
  if ('error' in read) throw new Error(`${what}: ${read.error}`);
}

async function readGltfBytes(bytes: Uint8Array): Promise<DmeshData> {
  // catalogue models come whole: a reference to any other file is refused, not fetched
  const json = readGltfJson(bytes);
  const outside = json ? externalUris(json) : [];
  if (outside.length > 0) throw new Error(`catalog glTF refers to files outside it: ${outside.join(', ')}`);
  const { data } = await importMeshFile(bytes, 'gltf', { unit: 'm', upAxis: 'y' });
  if (hasTransparentMaterial(data.materials)) data.noOutline = true;
  return data;
}

/** Reads one file of a part by the ending of its address. */
export async function loadCatalogPartFile(file: PartFile): Promise<LoadedCatalogFile> {
  const address = file.fileUrl;
  if (!isAllowedCatalogUrl(address)) throw new Error(`catalog address not allowed: ${address}`);
  const ending = catalogFileExtension(address);
  let loaded: LoadedCatalogFile;
  if (ending === 'mqo') loaded = { dmesh: parseMqo(await fetchCatalogText(address)), format: 'mqo' };
  else if (ending === 'dmesh') loaded = { dmesh: parseDmesh(await fetchCatalogText(address)), format: 'dmesh' };
  else if (ending === 'stl' || ending === 'obj') {
    loaded = { dmesh: (await importMeshFile(await fetchCatalogBytes(address), ending, { unit: 'mm', upAxis: 'y' })).data, format: ending };
  } else if (ending === 'glb' || ending === 'gltf') loaded = { dmesh: await readGltfBytes(await fetchCatalogBytes(address)), format: 'gltf' };
  else throw new Error(`unsupported part format: ${address}`);
  checkPartMesh(loaded.dmesh, address);
  return loaded;
}

/** Reads every file of a part at once, with the part's thumbnail. */
export async function loadCatalogPart(detail: PartDetail): Promise<LoadedCatalogPart> {
  const [loaded, serverThumb] = await Promise.all([
    Promise.all(detail.files.map((file) => loadCatalogPartFile(file))),
    detail.thumbnailUrl ? fetchCatalogThumbnail(detail.thumbnailUrl) : Promise.resolve(''),
  ]);
  if (loaded.length === 1) {
    const only = { ...loaded[0], dmesh: centerDmeshData(loaded[0].dmesh) };
    return { detail, kind: 'single', loaded: [only], previewMesh: only.dmesh, serverThumb };
  }
  if (detail.combineMode === 'merged') {
    const previewMesh = centerDmeshData(mergeDmeshData(loaded.map((l) => l.dmesh)));
    checkPartMesh(previewMesh, detail.id);
    return { detail, kind: 'merged', loaded, previewMesh, serverThumb };
  }
  const centred = loaded.map((l) => ({ ...l, dmesh: centerDmeshData(l.dmesh) }));
  return { detail, kind: 'variant', loaded: centred, previewMesh: layoutDmeshDataRow(centred.map((l) => l.dmesh)), serverThumb };
}
