// The engine's side of snapping and picking: models and locks by object id,
// from the mesh registry and the folders.
import { layerStore } from '../model/layerStore';
import { isEffectivelyLocked } from '../model/layerTree';
import type { ModelBase } from '../model/modelBase';
import type { PickLookup } from './pickHover';
import type { SnapModelOf } from './snapPoints';

export interface ModelSource {
  modelOf(id: string): ModelBase | null;
}

/** Models and locks of the document: locked objects and objects in locked folders are not picked. */
export function pickLookupOf(source: ModelSource): PickLookup {
  return {
    modelOf: (id) => source.modelOf(id),
    isLocked: (id) => {
      const model = source.modelOf(id);
      return model !== null && isEffectivelyLocked(layerStore.getState().layers, model.layerId, model.locked);
    },
  };
}

export function snapModelsOf(source: ModelSource): SnapModelOf {
  return (id) => source.modelOf(id);
}
