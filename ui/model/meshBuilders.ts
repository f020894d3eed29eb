// The mesh builder each model class calls: the geometry subsystem's mesh factory for
// parts; annotations build their own meshes.
import type { Object3D } from 'three';
import {
  createBooleanMesh, createBoxPartMesh, createCylinderMesh, createExtrudeMesh, createMergedMesh, createPolygonMesh,
  createRoundBoardMesh, createSteelProfileMesh, createTubeMesh, createWaveBoardMesh, createWireMeshMesh,
} from '../geometry/meshFactory';
import { createScrewMesh } from '../geometry/screwGeometry';
import { withinPlainBounds } from './plainBounds';
import type { ObjectPlain } from './types';

export type MeshBuilder = (plain: ObjectPlain) => Object3D;

/** A type whose mesh builder the page does not have. */
function missing(name: string): MeshBuilder {
  return () => {
    throw new Error(`${name}: no mesh builder for this type`);
  };
}

const MESH_BUILDERS = {
  createBoxPartMesh,
  createCylinderMesh,
  createRoundBoardMesh,
  createTubeMesh,
  createWaveBoardMesh,
  createWireMeshMesh,
  createSteelProfileMesh,
  // Without a dimension builder a screw is drawn without its dimension lines.
  createScrewMesh: (plain: ObjectPlain): Object3D => createScrewMesh(plain, dimensionBuilder ? { dimensionMesh: dimensionBuilder } : {}),
  createExtrudeMesh,
  createPolygonMesh,
  createBooleanMesh,
  createMergedMesh,
  createDimensionMesh: missing('createDimensionMesh'),
  createProtractorMesh: missing('createProtractorMesh'),
  createCommentMesh: missing('createCommentMesh'),
  createPictureMesh: missing('createPictureMesh'),
  createTextBoardMesh: missing('createTextBoardMesh'),
} satisfies Record<string, MeshBuilder>;

export type MeshBuilders = typeof MESH_BUILDERS;

// The registered dimension builder, which also draws a screw's dimension lines.
let dimensionBuilder: MeshBuilder | null = null;

/**
 * Puts the given builders in place of the missing ones; later calls replace earlier ones. The
 * annotations hand theirs in at start-up: they import the model, so the model cannot import them.
 */
export function registerMeshBuilders(builders: Partial<Record<keyof MeshBuilders, MeshBuilder>>): void {
  for (const [name, builder] of Object.entries(builders) as [keyof MeshBuilders, MeshBuilder | undefined][]) {
    if (!builder) continue;
    (MESH_BUILDERS as Record<keyof MeshBuilders, MeshBuilder>)[name] = builder;
    if (name === 'createDimensionMesh') dimensionBuilder = builder;
  }
}

// Tests draw every object as a plain box of its size.
let standIn: MeshBuilder | null = null;

/** Replaces every builder by one (for tests); null restores the real builders. */
export function substituteMeshBuilder(builder: MeshBuilder | null): void {
  standIn = builder;
}

export function buildMesh(name: keyof MeshBuilders, plain: ObjectPlain): Object3D {
  // Live edits reach here without being read again; the bounds hold for them too.
  return (standIn ?? MESH_BUILDERS[name])(withinPlainBounds(plain));
}
