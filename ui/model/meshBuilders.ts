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

const MISSING = new Set<string>();

/** A type whose mesh builder the page does not have. */
function missing(name: string): MeshBuilder {
  MISSING.add(name);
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

// Builders the model cannot import (annotations import the model) are handed in at start-up.
const registered = new Set<string>();
let dimensionBuilder: MeshBuilder | null = null;

/** Puts the given builders in place of the missing ones; later calls replace earlier ones. */
export function registerMeshBuilders(builders: Partial<Record<keyof MeshBuilders, MeshBuilder>>): void {
  for (const [name, builder] of Object.entries(builders) as [keyof MeshBuilders, MeshBuilder | undefined][]) {
    if (!builder) continue;
    (MESH_BUILDERS as Record<keyof MeshBuilders, MeshBuilder>)[name] = builder;
    registered.add(name);
    if (name === 'createDimensionMesh') dimensionBuilder = builder;
  }
}

/** Whether a builder for the type was registered (or is built in). */
export function hasMeshBuilder(name: keyof MeshBuilders): boolean {
  return registered.has(name) || !MISSING.has(name);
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
