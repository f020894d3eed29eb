// What the document stores need of the 3D engine. The engine implements this
// and registers itself when it starts; without one (tests, start-up) the stores
// keep the document alone and build no meshes.
import type { Object3D } from 'three';
import type { ModelBase } from './modelBase';
import type { Vec3 } from './types';

export type Easing = 'linear' | 'easeIn' | 'easeOut' | 'easeInOut';

export interface SceneSink {
  /** Builds the mesh of a model (the engine normally calls `model.createMesh()`). */
  buildMesh?(model: ModelBase): Object3D;
  addMesh(id: string, mesh: Object3D, model: ModelBase): void;
  removeMesh(id: string): void;
  getMesh(id: string): Object3D | null;
  rebuildMesh(id: string): void;
  notifyModelReplaced(id: string, model: ModelBase): void;
  syncDrawModeForMesh(id: string, model: ModelBase): void;
  refreshOutlineFor(id: string): void;
  applyAllObjectVisibilities(): void;
  /** The orbit controls' target, or null without controls. */
  getOrbitTarget(): Vec3 | null;
  refreshManipulatorPosition(): void;
  updateTransformMode(): void;
  playCameraShake(): void;
  animateSelectionVerticalOffset(startYById: Map<string, number>, delta: number, durationMs: number, done: () => void): void;
  animateObjectsTranslation(
    startById: Map<string, Vec3>,
    deltaById: Map<string, Vec3>,
    durationMs: number,
    done: () => void,
    easing: Easing,
  ): void;
  computeDropDistanceForSelection(): Promise<number>;
  /** Jumps running object animations to their end (an arranging step is being settled). */
  finishAnimations?(): void;
  /** Commits an open wheel edit before undo and redo. */
  commitPendingWheelEdit?(): void;
}

let sink: SceneSink | null = null;

export function registerSceneSink(next: SceneSink | null): () => void {
  sink = next;
  return () => {
    if (sink === next) sink = null;
  };
}

export function getSceneSink(): SceneSink | null {
  return sink;
}

/** Builds and registers the mesh of a model when an engine is there. */
export function addMeshFor(model: ModelBase): void {
  const s = sink;
  if (!s) return;
  let mesh: Object3D;
  try {
    mesh = s.buildMesh ? s.buildMesh(model) : model.createMesh();
  } catch (error) {
    console.error(`mesh of ${model.type} ${model.id} could not be built`, error);
    return;
  }
  s.addMesh(model.id, mesh, model);
}

export function removeMeshOf(id: string): void {
  sink?.removeMesh(id);
}

export function meshOf(id: string): Object3D | null {
  return sink?.getMesh(id) ?? null;
}
