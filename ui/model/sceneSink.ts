// What the document's actions need of the 3D engine beyond the meshes (which
// the engine keeps in step with the object store by itself): the animated
// moves of arranging, the camera shake of a landing, how far the selection can
// drop, and two read-outs. The engine registers itself when it is built;
// without one (tests, tools) the actions finish at once and measure nothing.
import type { Box3 } from 'three';
import type { Vec3 } from './types';

export type Easing = 'linear' | 'easeIn' | 'easeOut' | 'easeInOut';

export interface SceneSink {
  /** The orbit controls' target, or null without controls. */
  orbitTarget(): Vec3 | null;
  /** World box of an object's mesh; null when it has none. */
  worldBoxOf(id: string): Box3 | null;
  playCameraShake(): void;
  animateSelectionVerticalOffset(startYById: Map<string, number>, delta: number, durationMs: number, done: () => void): void;
  animateObjectsTranslation(
    startById: Map<string, Vec3>,
    deltaById: Map<string, Vec3>,
    durationMs: number,
    done: () => void,
    easing: Easing,
  ): void;
  /** Stops the running object animations where they are, without their completion (the step is being settled). */
  finishAnimations(): void;
  /** How far the selected objects can fall before they rest on something (0 when they cannot). */
  computeDropDistanceForSelection(): Promise<number>;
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
