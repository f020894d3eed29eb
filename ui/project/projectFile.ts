// The .tarvo4 document: the writer and reader, and how the live document is gathered for saving.
import { annotationTextSizeStore } from '../annotations/annotationTextSizeStore';
import { layerStore } from '../model/layerStore';
import type { ObjectPlain, Vec3 } from '../model/types';
import { EditorEngine } from '../viewport/EditorEngine';
import { heldSectionsStore } from './heldSectionsStore';
import { renderProjectThumbnail } from './projectThumbnail';
import { serializeProject, stringifyProject } from './projectWriter';
import type { ProjectCamera, ProjectFile, ProjectOrthoState, StoredCutList } from './projectTypes';

export { meshIdOf, serializeProject, stringifyProject } from './projectWriter';
export { normalizeMergedObject, parseProject, validateProject } from './projectReader';
export { ensureUserDocumentsDir, userDocumentsDir } from './documentsDir';

/** A live object as the file needs it. */
export interface PlainSource {
  toPlain(): ObjectPlain;
}

/** The cut list a document has before its cut list was ever set up. */
export const DEFAULT_STORED_CUT_LIST: Readonly<StoredCutList> = Object.freeze({ cutWidthMm: 3, layouts: [] });

function heldCutList(): StoredCutList {
  const held = heldSectionsStore.getState();
  const cutList: StoredCutList = held.cutList ? { ...held.cutList } : { cutWidthMm: DEFAULT_STORED_CUT_LIST.cutWidthMm, layouts: [] };
  // custom lengths of a legacy import stay in the file until the cut list has resolved them
  if (held.legacyBaseOverrides && held.legacyBaseOverrides.length > 0) cutList.legacyBaseOverrides = held.legacyBaseOverrides;
  return cutList;
}

/** The file record of the live document. */
export function buildProjectRecord(models: readonly PlainSource[], thumbnail: string, camera: ProjectCamera & { ortho?: ProjectOrthoState }): ProjectFile {
  const held = heldSectionsStore.getState();
  const paint = held.paintSnapshot && held.paintSnapshot.paints.length > 0 ? held.paintSnapshot : undefined;
  return serializeProject(
    models.map((m) => m.toPlain()),
    camera.position,
    camera.target,
    layerStore.getState().layers,
    held.snaps,
    heldCutList(),
    paint,
    thumbnail,
    annotationTextSizeStore.getState().textSize,
    held.movableGroups,
    camera.ortho,
  );
}

/** The live view: camera position, orbit target, and the orthographic state when shown. */
function liveCamera(): ProjectCamera & { ortho?: ProjectOrthoState } {
  const engine = EditorEngine.getInstance();
  const p = engine.getActiveCamera().position;
  const position: Vec3 = { x: p.x, y: p.y, z: p.z };
  const target = engine.getOrbitTarget() ?? { x: 0, y: 0, z: 0 };
  const zoom = engine.getOrthoZoom();
  if (zoom === null) return { position, target };
  return {
    position,
    target,
    ortho: { isOrthographic: true, orthoFace: engine.orthoLockedFace, zoom, orthoFrustum: engine.getOrthoFrustum() },
  };
}

/** The document as saved: the project text and the thumbnail it holds ("" when none). */
export function serializeProjectWithThumbnail(models: readonly PlainSource[]): { json: string; thumbnail: string } {
  const camera = liveCamera();
  const thumbnail = renderProjectThumbnail();
  return { json: stringifyProject(buildProjectRecord(models, thumbnail, camera)), thumbnail };
}

const ORIGIN: Vec3 = Object.freeze({ x: 0, y: 0, z: 0 });

/** The document without thumbnail and view: equal texts mean nothing changed. */
export function projectFingerprint(models: readonly PlainSource[]): string {
  return stringifyProject(buildProjectRecord(models, '', { position: ORIGIN, target: ORIGIN }));
}
