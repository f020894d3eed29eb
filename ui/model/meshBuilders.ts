// The mesh builders each model class calls. They come from the geometry
// subsystem's mesh factory, which registers them when it loads (it depends on
// the model classes itself, so the link is made at run time, not by import).
import type { Object3D } from 'three';
import { withinPlainBounds } from './plainBounds';
import type { ObjectPlain } from './types';

export type MeshBuilder = (plain: ObjectPlain) => Object3D;

export interface MeshBuilders {
  createBoxPartMesh: MeshBuilder;
  createCylinderMesh: MeshBuilder;
  createRoundBoardMesh: MeshBuilder;
  createTubeMesh: MeshBuilder;
  createWaveBoardMesh: MeshBuilder;
  createWireMeshMesh: MeshBuilder;
  createSteelProfileMesh: MeshBuilder;
  createScrewMesh: MeshBuilder;
  createExtrudeMesh: MeshBuilder;
  createPolygonMesh: MeshBuilder;
  createBooleanMesh: MeshBuilder;
  createMergedMesh: MeshBuilder;
  createDimensionMesh: MeshBuilder;
  createProtractorMesh: MeshBuilder;
  createCommentMesh: MeshBuilder;
  createPictureMesh: MeshBuilder;
  createTextBoardMesh: MeshBuilder;
}

const builders: Partial<MeshBuilders> = {};

/** Registers some or all builders (the mesh factory and the annotation builders). */
export function registerMeshBuilders(entries: Partial<MeshBuilders>): void {
  Object.assign(builders, entries);
}

export function buildMesh(name: keyof MeshBuilders, plain: ObjectPlain): Object3D {
  const builder = builders[name];
  if (!builder) throw new Error(`${name}: mesh builder not registered`);
  // Live edits reach here without being read again; the bounds hold for them too.
  return builder(withinPlainBounds(plain));
}

export function hasMeshBuilder(name: keyof MeshBuilders): boolean {
  return builders[name] !== undefined;
}
