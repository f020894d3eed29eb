// Import of the previous generation's XML projects (root `_2xModel`); they are never written.
import { createDmeshResolver, type DmeshResolver } from '../geometry/dmeshResolver';
import type { LayerRecord, ObjectPlain } from '../model/types';
import { readLegacyCutList } from './legacyCutList';
import { readLegacyLayers } from './legacyLayers';
import { readBooleanMeshTable, readPictureImageTable } from './legacyMeshes';
import type { LegacyReadContext, LegacyStandardFinder } from './legacyObjectContext';
import { readLegacyObjects } from './legacyObjects';
import { readLegacyPaints } from './legacyPaints';
import { legacyThumbnailToWebp, type ImageEncoder } from './legacyThumbnail';
import { legacyImportWarnings } from './legacyWarnings';
import { child, nameOf, parseXmlDocument, readVec3, trimmedText, type XmlParser } from './legacyXml';
import type {
  LegacyBaseOverride,
  LegacyPartsPlacement,
  LoadedProject,
  ProjectCamera,
  ProjectFile,
  StoredCutList,
  StoredPaintShelf,
  StoredSnap,
} from './projectTypes';

export { legacyThumbnailToWebp } from './legacyThumbnail';
export { PAINT_SNAPSHOT_ID } from './legacyPaints';
export { standardFinderFromSet } from './legacyStock';
export type { LegacyStandardFinder } from './legacyObjectContext';

export interface LegacyImportResult {
  project: { version: 1; camera: ProjectCamera; objects: ObjectPlain[]; snaps: StoredSnap[]; paint?: { snapshot: StoredPaintShelf } };
  layers: LayerRecord[];
  snaps: StoredSnap[];
  legacyBaseOverrides: LegacyBaseOverride[];
  legacyPartsPlacements: LegacyPartsPlacement[];
  warnings: string[];
  legacyThumbnailBase64?: string;
}

export interface LegacyImportOptions {
  dmeshResolver: DmeshResolver;
  /** Looks a legacy standard size up in the active standard set; without it sizes are kept as read. */
  findStandard?: LegacyStandardFinder;
  /** The XML parser; the page's `DOMParser` when not given. */
  xmlParser?: XmlParser;
  /** The import time (paint ids and shelf dates). */
  now?: Date;
  randomUUID?: () => string;
}

/** A legacy project by its name (".tarvo" in any case) or its text (XML, or the legacy root first). */
export function isLegacyProjectText(fileName: string, text: string): boolean {
  if (fileName.toLowerCase().endsWith('.tarvo')) return true;
  const head = text.trimStart();
  return head.startsWith('<?xml') || head.startsWith('<_2xModel');
}

const DEFAULT_CAMERA: ProjectCamera = { position: { x: 3, y: 2.5, z: 3 }, target: { x: 0, y: 0, z: 0 } };

/** Reads a legacy project; throws "XMLの解析に失敗しました: …" when the text is not well-formed XML. */
export function parseLegacyProjectXml(text: string, options: LegacyImportOptions): LegacyImportResult {
  const doc = parseXmlDocument(text, options.xmlParser ?? new DOMParser());
  const root = doc.documentElement;
  const model = nameOf(root) === '_2xModel' ? root : doc.createElement('_2xModel');
  const importTime = (options.now ?? new Date()).toISOString();
  const randomUUID = options.randomUUID ?? (() => globalThis.crypto.randomUUID());

  const camera = child(model, 'Camera');
  const projectCamera: ProjectCamera = {
    position: readVec3(camera, 'Position') ?? { ...DEFAULT_CAMERA.position },
    target: readVec3(camera, 'Center') ?? { ...DEFAULT_CAMERA.target },
  };
  const { layers, idMap, snaps } = readLegacyLayers(model);
  const paints = readLegacyPaints(doc, importTime, randomUUID);
  const ctx: LegacyReadContext = {
    layerMap: idMap,
    paintMap: paints.idMap,
    booleanMeshes: readBooleanMeshTable(model),
    pictureImages: readPictureImageTable(model),
    dmeshResolver: options.dmeshResolver,
    ...(options.findStandard ? { findStandard: options.findStandard } : {}),
    skipped: new Map(),
    unresolvedModels: [],
    picturesSkipped: 0,
  };
  const objects = readLegacyObjects(model, ctx);
  const cutList = readLegacyCutList(model);
  const thumbnail = trimmedText(model, 'Thumbnail');
  const warnings = legacyImportWarnings({
    specularDropped: paints.specularDropped,
    imageDropped: paints.imageDropped,
    unresolvedModels: ctx.unresolvedModels,
    skipped: ctx.skipped,
    picturesSkipped: ctx.picturesSkipped,
  });
  return {
    project: { version: 1, camera: projectCamera, objects, snaps, ...(paints.shelf ? { paint: { snapshot: paints.shelf } } : {}) },
    layers,
    snaps,
    legacyBaseOverrides: cutList.baseOverrides,
    legacyPartsPlacements: cutList.placements,
    warnings,
    ...(thumbnail !== '' ? { legacyThumbnailBase64: thumbnail } : {}),
  };
}

/** The import with the built-in mesh library; standards are matched once the caller passes a lookup. */
export function importLegacyProject(text: string, findStandard?: LegacyStandardFinder): LegacyImportResult {
  return parseLegacyProjectXml(text, { dmeshResolver: createDmeshResolver(), ...(findStandard ? { findStandard } : {}) });
}

/** Saw kerf of a legacy cut list. */
export const LEGACY_CUT_WIDTH_MM = 3;

/** The file name without its folder and its last extension (a leading dot is no extension). */
function fileStemOf(fileName: string, fallback: string): string {
  const base = fileName.split(/[\\/]/).pop() ?? '';
  const dot = base.lastIndexOf('.');
  const stem = dot > 0 ? base.slice(0, dot) : base;
  return stem !== '' ? stem : fallback;
}

/** The imported project as a document ready to open: it takes the file's name as its drawing name. */
export async function legacyToLoadedProject(
  result: LegacyImportResult,
  fileName: string,
  untitled: string,
  encodeThumbnail?: ImageEncoder,
): Promise<LoadedProject> {
  const thumbnail = result.legacyThumbnailBase64 ? await legacyThumbnailToWebp(result.legacyThumbnailBase64, encodeThumbnail) : '';
  const cutList: StoredCutList | undefined =
    result.legacyPartsPlacements.length > 0
      ? {
          cutWidthMm: LEGACY_CUT_WIDTH_MM,
          layouts: result.legacyPartsPlacements.map((p) => ({
            baseId: p.baseId,
            partsId: p.partsId,
            x: p.x,
            z: p.z,
            ...(p.reverseTB ? { reverseTB: true as const } : {}),
            ...(p.reverseLR ? { reverseLR: true as const } : {}),
          })),
        }
      : undefined;
  const project: ProjectFile = {
    version: 1,
    ...(thumbnail !== '' ? { thumbnail } : {}),
    camera: result.project.camera,
    objects: result.project.objects,
    layers: result.layers,
    snaps: result.snaps,
    ...(cutList ? { cutList } : {}),
    ...(result.project.paint ? { paint: result.project.paint } : {}),
  };
  return {
    project,
    rootName: fileStemOf(fileName, untitled),
    legacyBaseOverrides: result.legacyBaseOverrides,
    warnings: result.warnings,
  };
}
