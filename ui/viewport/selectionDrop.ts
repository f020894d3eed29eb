// How far the selection can fall before it rests on something: the solids by
// their shapes against the other visible solids, annotations by rays from
// their floor points; the floor is the limit.
import { Vector3, type Object3D } from 'three';
import { dropDistance, dropDistanceByRays } from '../geometry/dropDistance';
import { layerStore } from '../model/layerStore';
import { isEffectivelyVisible } from '../model/layerTree';
import type { ModelBase } from '../model/modelBase';

const NON_SOLID_TYPES = new Set(['dimension', 'comment', 'screw', 'protractor', 'picture']);

export async function dropDistanceForSelection(
  selectedIds: readonly string[],
  models: ReadonlyMap<string, ModelBase>,
  meshes: Iterable<[string, Object3D]>,
): Promise<number> {
  const layers = layerStore.getState().layers;
  const visible = (m: ModelBase | undefined): m is ModelBase => m !== undefined && isEffectivelyVisible(layers, m.layerId, m.visible);
  const selected = new Set(selectedIds);
  const movingSolids: Object3D[] = [];
  const otherSolids: Object3D[] = [];
  for (const [id, mesh] of meshes) {
    const model = models.get(id);
    if (!visible(model) || NON_SOLID_TYPES.has(model.type)) continue;
    (selected.has(id) ? movingSolids : otherSolids).push(mesh);
  }
  let best = Infinity;
  if (movingSolids.length > 0) best = Math.min(best, await dropDistance(movingSolids, otherSolids));
  let annotations = Infinity;
  for (const id of selectedIds) {
    const model = models.get(id);
    if (!visible(model) || !NON_SOLID_TYPES.has(model.type)) continue;
    const points = model.getFloorPlacementVertices();
    let lowest = Infinity;
    for (const p of points) lowest = Math.min(lowest, p.y);
    if (!Number.isFinite(lowest) || !(lowest > 0)) continue;
    const rays = points.map((p) => new Vector3(p.x, p.y, p.z));
    annotations = Math.min(annotations, Math.max(0, dropDistanceByRays(rays, otherSolids, lowest)));
  }
  best = Math.min(best, annotations);
  return Number.isFinite(best) && best > 0 ? best : 0;
}
