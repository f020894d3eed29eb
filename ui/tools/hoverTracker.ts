// One object for the engine's pointer moves while nothing is dragged: picks
// the hover target under the pointer and shows its highlight. The engine
// creates it with the scene and its mesh registry and forwards moves to it.
import type { Camera, Object3D } from 'three';
import type { ModelBase } from '../model/modelBase';
import { HoverRenderer, type HoverRegistry } from './HoverRenderer';
import { pickHoverTarget, type HoverPickOptions, type HoverTarget } from './pickHover';
import { pickLookupOf } from './pickLookup';

/** The engine's mesh registry as the tracker reads it. */
export interface HoverSource extends HoverRegistry {
  entries(): IterableIterator<[string, Object3D]>;
  modelOf(id: string): ModelBase | null;
}

export class HoverTracker {
  readonly renderer: HoverRenderer;
  /** The last target shown, or null. */
  target: HoverTarget | null = null;

  constructor(
    parent: Object3D,
    private readonly source: HoverSource,
  ) {
    this.renderer = new HoverRenderer(parent);
  }

  /** Picks at the pointer (device coordinates) on a canvas of width x height CSS pixels and shows the highlight. */
  pointerMove(pointer: { x: number; y: number }, camera: Camera, width: number, height: number, options: HoverPickOptions = {}): HoverTarget | null {
    const meshes = (function* (entries: IterableIterator<[string, Object3D]>) {
      for (const [, mesh] of entries) yield mesh;
    })(this.source.entries());
    this.target = pickHoverTarget(pointer, camera, width, height, meshes, options, pickLookupOf(this.source));
    this.renderer.update(this.target, this.source);
    return this.target;
  }

  /** Each frame: keeps the highlight's line width in pixels. */
  updateScale(camera: Camera, width: number, height: number): void {
    this.renderer.updateScale(camera, width, height);
  }

  clear(): void {
    this.target = null;
    this.renderer.hide();
  }

  dispose(): void {
    this.clear();
    this.renderer.dispose();
  }
}
