import { createStore } from 'zustand/vanilla';
import { subscribeWithSelector } from 'zustand/middleware';
import { t } from '../foundation/i18n';
import {
  anyFolderColorMode,
  collectDescendantLayerIds,
  copyLayers,
  createDefaultLayer,
  findLayer,
  insertInGroup,
  isSameOrDescendantLayer,
  LAYER_PALETTE,
  nextLayerId,
  repairLayers,
} from './layerTree';
import type { LayerRecord } from './types';

/**
 * A finished folder edit, as the document sees it: the folders before it and
 * which folders went (with or without their objects). The object store answers
 * every edit: it makes it one undo step and carries it out on the objects.
 */
export interface FolderEdit {
  layersBefore: LayerRecord[];
  removed?: { ids: number[]; withObjects: boolean };
}

export interface LayerState {
  layers: LayerRecord[];
  activeLayerId: number;
  requestExpandLayerId: number | null;
  /** The newest folder edit (a new record per edit); null before the first. */
  lastFolderEdit: FolderEdit | null;

  /** New folder, which becomes the active one. */
  addLayer(name?: string, parentId?: number | null): LayerRecord;
  /** Same without an undo step of its own (for actions that bracket several changes). */
  addLayerNoHistory(name?: string, parentId?: number | null): LayerRecord;
  removeLayer(id: number): boolean;
  removeLayerWithDescendants(id: number): boolean;
  updateLayer(id: number, patch: Partial<LayerRecord>): boolean;
  setLayerParent(id: number, parentId: number | null): boolean;
  toggleLayerVisible(id: number): boolean;
  toggleLayerLocked(id: number): boolean;
  setAllLayersVisible(visible: boolean): boolean;
  setFolderColorModeAll(on: boolean): boolean;
  reorderLayer(id: number, parentId: number | null, beforeId: number | null): boolean;
  moveLayerWithinSiblings(id: number, direction: 'up' | 'down'): boolean;
  setActiveLayer(id: number): void;
  restoreLayers(list: readonly LayerRecord[]): void;
  applyHistoryLayers(list: readonly LayerRecord[]): void;
  resetToDefault(): void;
  requestExpand(id: number): void;
  clearExpandRequest(): void;
}

export const layerStore = createStore<LayerState>()(
  subscribeWithSelector((set, get) => {
    const makeLayer = (name?: string, parentId?: number | null): LayerRecord => {
      const { layers, activeLayerId } = get();
      const id = nextLayerId(layers);
      let parent: number | null = parentId !== undefined ? parentId : activeLayerId;
      if (parent !== null && !findLayer(layers, parent)) parent = null;
      if (parent === null) parent = 0;
      const layer: LayerRecord = {
        id,
        name: name ?? t('panel.layer.defaultFolderNameTpl', { id }),
        visible: true,
        locked: false,
        color: { ...LAYER_PALETTE[layers.length % 27] },
        colorMode: anyFolderColorMode(layers),
        parentId: parent,
      };
      set({ layers: [...layers, layer], activeLayerId: id });
      return layer;
    };

    /** Runs a folder edit; when it acted, announces it (a refused one leaves no trace). */
    const withLayerHistory = (change: () => boolean, removed?: () => FolderEdit['removed']): boolean => {
      const layersBefore = get().layers;
      const gone = removed?.();
      const acted = change();
      if (acted) set({ lastFolderEdit: gone ? { layersBefore, removed: gone } : { layersBefore } });
      return acted;
    };

    const mapLayer = (id: number, fn: (l: LayerRecord) => LayerRecord): boolean => {
      const layers = get().layers;
      const index = layers.findIndex((l) => l.id === id);
      if (index === -1) return false;
      const next = [...layers];
      next[index] = fn(layers[index]);
      set({ layers: next });
      return true;
    };

    return {
      layers: [createDefaultLayer()],
      activeLayerId: 0,
      requestExpandLayerId: null,
      lastFolderEdit: null,

      addLayer(name, parentId) {
        let layer: LayerRecord | null = null;
        withLayerHistory(() => {
          layer = makeLayer(name, parentId);
          return true;
        });
        return layer as unknown as LayerRecord;
      },

      addLayerNoHistory: makeLayer,

      removeLayer(id) {
        // Its objects move to the root (the object store does that).
        return withLayerHistory(() => {
          const { layers, activeLayerId } = get();
          const layer = findLayer(layers, id);
          if (id === 0 || !layer) return false;
          const next = layers.filter((l) => l.id !== id).map((l) => (l.parentId === id ? { ...l, parentId: layer.parentId } : l));
          set({ layers: next, activeLayerId: activeLayerId === id ? 0 : activeLayerId });
          return true;
        }, () => ({ ids: [id], withObjects: false }));
      },

      removeLayerWithDescendants(id) {
        // Their objects go with them (the object store removes them).
        const goneOf = () => {
          const gone = collectDescendantLayerIds(get().layers, id);
          gone.add(id);
          return gone;
        };
        return withLayerHistory(
          () => {
            const { layers, activeLayerId } = get();
            if (id === 0 || !findLayer(layers, id)) return false;
            const gone = goneOf();
            set({ layers: layers.filter((l) => !gone.has(l.id)), activeLayerId: gone.has(activeLayerId) ? 0 : activeLayerId });
            return true;
          },
          () => ({ ids: [...goneOf()], withObjects: true }),
        );
      },

      updateLayer(id, patch) {
        return withLayerHistory(() =>
          mapLayer(id, (l) => ({ ...l, ...patch, color: patch.color ? { ...patch.color } : l.color, id: l.id, parentId: l.parentId })),
        );
      },

      setLayerParent(id, parentId) {
        return withLayerHistory(() => {
          const layers = get().layers;
          const layer = findLayer(layers, id);
          if (id === 0 || !layer) return false;
          const target = parentId === null ? 0 : parentId;
          if (!findLayer(layers, target) || isSameOrDescendantLayer(layers, id, target)) return false;
          if (layer.parentId === target) return false;
          return mapLayer(id, (l) => ({ ...l, parentId: target }));
        });
      },

      toggleLayerVisible(id) {
        return withLayerHistory(() => mapLayer(id, (l) => ({ ...l, visible: !l.visible })));
      },

      toggleLayerLocked(id) {
        return withLayerHistory(() => mapLayer(id, (l) => ({ ...l, locked: !l.locked })));
      },

      setAllLayersVisible(visible) {
        return withLayerHistory(() => {
          set({
            layers: get().layers.map((l) => (l.id === 0 ? { ...l, visible: true } : l.parentId === 0 ? { ...l, visible } : l)),
          });
          return true;
        });
      },

      setFolderColorModeAll(on) {
        return withLayerHistory(() => {
          set({ layers: get().layers.map((l) => ({ ...l, colorMode: on })) });
          return true;
        });
      },

      reorderLayer(id, parentId, beforeId) {
        return withLayerHistory(() => {
          const layers = get().layers;
          const layer = findLayer(layers, id);
          if (id === 0 || !layer) return false;
          const parent = parentId === null ? 0 : parentId;
          if (!findLayer(layers, parent) || isSameOrDescendantLayer(layers, id, parent)) return false;
          if (beforeId === id) return false;
          const rest = layers.filter((l) => l.id !== id);
          set({ layers: insertInGroup(rest, { ...layer, parentId: parent }, (l) => l.parentId === parent, beforeId) });
          return true;
        });
      },

      moveLayerWithinSiblings(id, direction) {
        return withLayerHistory(() => {
          const layers = get().layers;
          const layer = findLayer(layers, id);
          if (!layer) return false;
          const siblings = layers.filter((l) => l.parentId === layer.parentId);
          const at = siblings.findIndex((l) => l.id === id);
          const neighbour = siblings[direction === 'up' ? at - 1 : at + 1];
          if (!neighbour) return false;
          const next = [...layers];
          const i = next.findIndex((l) => l.id === id);
          const j = next.findIndex((l) => l.id === neighbour.id);
          [next[i], next[j]] = [next[j], next[i]];
          set({ layers: next });
          return true;
        });
      },

      setActiveLayer(id) {
        if (findLayer(get().layers, id)) set({ activeLayerId: id });
      },

      restoreLayers(list) {
        set({ layers: repairLayers(list), activeLayerId: 0 });
      },

      applyHistoryLayers(list) {
        const layers = copyLayers(list);
        const active = get().activeLayerId;
        set({ layers, activeLayerId: findLayer(layers, active) ? active : 0 });
      },

      resetToDefault() {
        set({ layers: [createDefaultLayer()], activeLayerId: 0, requestExpandLayerId: null });
      },

      requestExpand(id) {
        if (findLayer(get().layers, id)) set({ requestExpandLayerId: id });
      },

      clearExpandRequest() {
        set({ requestExpandLayerId: null });
      },
    };
  }),
);
