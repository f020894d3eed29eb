// The geometry subsystem's entry: importing it once links the mesh builders, the solid
// operation, the text measurer and the mesh library into the document model.
import { registerMeshBuilders } from '../model/meshBuilders';
import { setSolidOperation } from '../model/mergeSolids';
import { setPolygonSource, setTextAspectMeasurer } from '../model/linkHooks';
import { modelFromPlain } from '../model/models';
import type { ObjectPlain } from '../model/types';
import type { Object3D } from 'three';
import { createDmeshResolver } from './dmeshResolver';
import { buildExtrudeTextGeometry } from './extrudeText';
import { meshFactoryHooks } from './materialHooks';
import {
  createBooleanMesh, createBoxPartMesh, createCylinderMesh, createExtrudeMesh, createMergedMesh, createPolygonMesh,
  createRoundBoardMesh, createSteelProfileMesh, createTubeMesh, createWaveBoardMesh, createWireMeshMesh,
} from './meshFactory';
import { findPartsCatalogEntry } from './partsCatalog';
import { createScrewMesh } from './screwGeometry';
import { solidOperation } from './solidOps';

let linked = false;

export function linkGeometry(): void {
  if (linked) return;
  linked = true;
  registerMeshBuilders({
    createBoxPartMesh, createCylinderMesh, createRoundBoardMesh, createTubeMesh, createWaveBoardMesh, createWireMeshMesh,
    createSteelProfileMesh, createExtrudeMesh, createPolygonMesh, createBooleanMesh, createMergedMesh,
    createScrewMesh,
  });
  setSolidOperation((plains, operation) => solidOperation(plains, operation));
  setTextAspectMeasurer((plain) => {
    const font = meshFactoryHooks().getFontJP();
    if (!font) return null;
    const r = buildExtrudeTextGeometry(plain.text || 'Text', plain.size, font);
    r.geometry.dispose();
    return { aspect: r.aspectRatio, fallback: r.isFallback };
  });
  let resolver: ReturnType<typeof createDmeshResolver> | null = null;
  setPolygonSource({
    resolve: (name) => (resolver ??= createDmeshResolver())(name),
    labelOf: (name) => findPartsCatalogEntry(name)?.label ?? null,
  });
}

linkGeometry();

/** The display mesh of a record, made by its model class. */
export function createMeshFromPlain(plain: ObjectPlain): Object3D {
  const model = modelFromPlain(plain);
  if (!model) throw new Error(`createMeshFromPlain: unknown object type '${String((plain as { type?: unknown })?.type)}'`);
  return model.createMesh();
}

export * from './meshFactory';
export * from './solidOps';
export { dropDistance, dropDistanceByRays } from './dropDistance';
export { loadManifold } from './manifoldLoader';
export { meshObb, obbsIntersect, expandObb } from './obb';
export { parseDmesh, type DmeshData } from './dmesh';
export { createDmeshResolver, type DmeshResolver } from './dmeshResolver';
export { getPartsCatalog, getPartsCatalogWithUserParts, findPartsCatalogEntry } from './partsCatalog';
export { userPartsStore, newUserPartId, userModelName, isUserModelName, userPartIdFromModelName } from './userPartsStore';
export { setMeshFactoryHooks, type MeshFactoryHooks } from './materialHooks';
export { createPatternLine } from './patternLine';
export { createEdgeLineMaterial } from './finishObjectMesh';
export * from './halfSpaceSolid';
export * from './endCuts';
export * from './lathe';
export { buildTubeGeometries, buildTubeSolidGeometry } from './tubeGeometry';
export { corrugationParams, corrugationProfile, buildWaveSheetGeometry, buildWaveSheetSolidGeometry } from './waveSheet';
export { buildWireSheetGeometry, wireMeshTileSize, WIRE_MESH_TILE } from './wireSheet';
export { loadWireMeshTexture, wireMeshTexturePath } from './wireMeshTextures';
export { sectionOutline, extrudeSection, clampSteelThickness, type SectionOutline } from './steelSection';
export { buildExtrudeGeometry } from './extrudeShapes';
export { buildExtrudeTextGeometry, type ExtrudeTextResult } from './extrudeText';
export { loadTypefaceFont, FONT_JP_PATH, FONT_ROBOTO_ITALIC_PATH } from './typefaceFonts';
export { screwLayoutPositions, SCREW_AXIS_OVERSHOOT_M } from './screwGeometry';
export { SCREW_STANDARDS, SCREW_LENGTHS_MM, screwStandardAt, type ScrewStandard } from './screwStandards';
export { toCreasedNormalsPrecise } from './creaseNormals';
export { boxProjectedUvs, dominantAxisUvs } from './meshUvs';
export { solidShapeOf } from './solidShapeSource';
export { liveSolidCount } from './solidScope';
