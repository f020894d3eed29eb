// The parts under the pointer as the edge tools pick them: the nearest part surface,
// the end of an end-cut part, and the lumber and boards a frame may take. Locked parts
// are not picked and do not hide what lies behind them; they still cover an end.
import { Raycaster, Vector2, Vector3, type Camera, type Mesh, type Object3D } from 'three';
import { layerStore } from '../model/layerStore';
import { isEffectivelyLocked, isEffectivelyVisible } from '../model/layerTree';
import { objectStore } from '../model/objectStore';
import type { ObjectPlain, SlantCut } from '../model/types';
import { slantEndAtRay } from './edgePicking';
import type { FramePart } from './edgeFrameSelection';
import { edgeToolKindOf, slantSectionOf } from './edgeToolSet';

export interface PartHit {
  object: ObjectPlain;
  mesh: Object3D;
  point: Vector3;
  distance: number;
}

export interface PartUnderOptions {
  /** A part left out (the one whose end is being looked at). */
  skip?: string | null;
  /** Leave out locked parts (presses and hover); covers of an end count them. */
  pickableOnly?: boolean;
}

export class EdgeScenePicks {
  readonly raycaster = new Raycaster();
  private readonly ndc = new Vector2();

  constructor(private readonly getMesh: (id: string) => Object3D | null) {}

  /** Aims the ray at a pointer in device coordinates. */
  aim(ndc: { x: number; y: number }, camera: Camera): void {
    this.raycaster.setFromCamera(this.ndc.set(ndc.x, ndc.y), camera);
  }

  /** Shown parts with their meshes, in store order. */
  private *shownParts(pickableOnly: boolean): Generator<[{ id: string; toPlain(): ObjectPlain }, Object3D, ObjectPlain['type']]> {
    const layers = layerStore.getState().layers;
    for (const o of objectStore.getState().objects) {
      if (!isEffectivelyVisible(layers, o.layerId, o.visible)) continue;
      if (pickableOnly && isEffectivelyLocked(layers, o.layerId, o.locked)) continue;
      const mesh = this.getMesh(o.id);
      if (mesh && mesh.visible) yield [o, mesh, o.type];
    }
  }

  /** The nearest part surface under the ray (outlines and labels do not count). */
  partUnder(options: PartUnderOptions = {}): PartHit | null {
    let best: { o: { toPlain(): ObjectPlain }; mesh: Object3D; point: Vector3; distance: number } | null = null;
    for (const [o, mesh] of this.shownParts(options.pickableOnly === true)) {
      if (o.id === options.skip) continue;
      const hit = this.raycaster.intersectObject(mesh, true).find((h) => (h.object as Mesh).isMesh === true);
      if (hit && (!best || hit.distance < best.distance)) best = { o, mesh, point: hit.point, distance: hit.distance };
    }
    return best ? { object: best.o.toPlain(), mesh: best.mesh, point: best.point, distance: best.distance } : null;
  }

  /** The end of an end-cut part under the ray, unless another part covers it. */
  resolveSlantEndOnMesh(part: ObjectPlain, mesh: Object3D): number | null {
    const section = slantSectionOf(part.type);
    if (!section) return null;
    const cuts = (part as { slantCuts?: SlantCut[] }).slantCuts ?? [];
    mesh.updateWorldMatrix(true, false);
    const localRay = this.raycaster.ray.clone().applyMatrix4(mesh.matrixWorld.clone().invert());
    const end = slantEndAtRay(localRay, part.size, section, cuts);
    if (!end) return null;
    const at = mesh.localToWorld(localRay.at(end.distance, new Vector3()));
    const cover = this.partUnder({ skip: part.id });
    return cover && cover.distance < this.raycaster.ray.origin.distanceTo(at) ? null : end.end;
  }

  /** Lumber and boards a frame may take: shown and not locked. */
  *frameParts(): Generator<FramePart> {
    for (const [o, mesh, type] of this.shownParts(true)) {
      if (edgeToolKindOf(type) !== 'box') continue;
      const size = mesh.userData.objectSize as FramePart['size'] | undefined;
      yield { id: o.id, mesh, size: size ?? o.toPlain().size };
    }
  }
}
