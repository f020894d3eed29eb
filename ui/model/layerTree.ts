import { t } from '../foundation/i18n';
import type { ColorRGB, LayerRecord } from './types';

const rgb255 = (r: number, g: number, b: number): ColorRGB => Object.freeze({ r: r / 255, g: g / 255, b: b / 255 });

export const LAYER_PALETTE: readonly ColorRGB[] = Object.freeze([
  rgb255(79, 128, 255), rgb255(255, 79, 79), rgb255(79, 255, 79), rgb255(79, 79, 255), rgb255(255, 255, 79),
  rgb255(255, 79, 255), rgb255(79, 255, 255), rgb255(128, 128, 128), rgb255(0, 0, 0), rgb255(255, 102, 0),
  rgb255(0, 85, 0), rgb255(0, 153, 153), rgb255(204, 153, 102), rgb255(153, 51, 0), rgb255(153, 51, 255),
  rgb255(255, 153, 0), rgb255(0, 0, 136), rgb255(255, 153, 204), rgb255(153, 153, 255), rgb255(153, 0, 0),
  rgb255(102, 102, 0), rgb255(255, 153, 153), rgb255(153, 0, 51), rgb255(153, 204, 0), rgb255(153, 102, 0),
  rgb255(102, 0, 102), rgb255(187, 187, 187),
]);

export function createDefaultLayer(): LayerRecord {
  return { id: 0, name: t('common.untitled'), visible: true, locked: false, color: { ...LAYER_PALETTE[0] }, colorMode: false, parentId: null };
}

export function copyLayer(layer: LayerRecord): LayerRecord {
  return { ...layer, color: { ...layer.color } };
}

export function copyLayers(layers: readonly LayerRecord[]): LayerRecord[] {
  return layers.map(copyLayer);
}

export function nextLayerId(layers: readonly LayerRecord[]): number {
  let max = 0;
  for (const l of layers) if (l.id > max) max = l.id;
  return layers.length === 0 ? 1 : max + 1;
}

/**
 * Puts `moved` into `rest` before the entry `beforeId`, or after the last entry
 * of its group when `beforeId` is null; at the end when neither is found.
 */
export function insertInGroup<T extends { id: string | number }>(rest: T[], moved: T, inGroup: (entry: T) => boolean, beforeId: T['id'] | null): T[] {
  let index: number;
  if (beforeId === null) {
    let last = -1;
    rest.forEach((e, i) => {
      if (inGroup(e)) last = i;
    });
    index = last === -1 ? rest.length : last + 1;
  } else {
    index = rest.findIndex((e) => e.id === beforeId);
    if (index === -1) index = rest.length;
  }
  rest.splice(index, 0, moved);
  return rest;
}

export function findLayer(layers: readonly LayerRecord[], id: number | null | undefined): LayerRecord | undefined {
  return id === null || id === undefined ? undefined : layers.find((l) => l.id === id);
}

/** True when id is ancestorId or lies below it; a damaged tree with a cycle never loops. */
export function isSameOrDescendantLayer(layers: readonly LayerRecord[], ancestorId: number, id: number): boolean {
  const visited = new Set<number>();
  let current: number | null | undefined = id;
  while (current !== null && current !== undefined && !visited.has(current)) {
    if (current === ancestorId) return true;
    visited.add(current);
    const layer = findLayer(layers, current);
    if (!layer) return false;
    current = layer.parentId;
  }
  return false;
}

export function collectDescendantLayerIds(layers: readonly LayerRecord[], id: number): Set<number> {
  const out = new Set<number>();
  for (const l of layers) if (l.id !== id && isSameOrDescendantLayer(layers, id, l.id)) out.add(l.id);
  return out;
}

/** `visible`: false when the folder or one above is hidden; `locked`: true when one is locked. */
export function effectiveLayerFlag(layers: readonly LayerRecord[], id: number, flag: 'visible' | 'locked'): boolean {
  const visited = new Set<number>();
  let current: number | null | undefined = id;
  while (current !== null && current !== undefined && !visited.has(current)) {
    visited.add(current);
    const layer = findLayer(layers, current);
    if (!layer) break;
    if (flag === 'visible' && !layer.visible) return false;
    if (flag === 'locked' && layer.locked) return true;
    current = layer.parentId;
  }
  return flag === 'visible';
}

export function anyFolderColorMode(layers: readonly LayerRecord[]): boolean {
  return layers.some((l) => l.colorMode);
}

export function isEffectivelyVisible(layers: readonly LayerRecord[], layerId: number, objectVisible: boolean): boolean {
  if (!objectVisible) return false;
  if (!findLayer(layers, layerId)) return true;
  return effectiveLayerFlag(layers, layerId, 'visible');
}

export function isEffectivelyLocked(layers: readonly LayerRecord[], layerId: number, objectLocked: boolean): boolean {
  if (objectLocked) return true;
  if (!findLayer(layers, layerId)) return false;
  return effectiveLayerFlag(layers, layerId, 'locked');
}

export function layersEqual(a: readonly LayerRecord[], b: readonly LayerRecord[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const x = a[i];
    const y = b[i];
    if (
      x.id !== y.id ||
      x.name !== y.name ||
      x.visible !== y.visible ||
      x.locked !== y.locked ||
      x.colorMode !== y.colorMode ||
      x.parentId !== y.parentId ||
      x.color.r !== y.color.r ||
      x.color.g !== y.color.g ||
      x.color.b !== y.color.b
    ) {
      return false;
    }
  }
  return true;
}

/** Repairs the folder list of an opened document: a root folder, and every parent a folder of the list without cycles. Colours stay as stored. */
export function repairLayers(list: readonly LayerRecord[]): LayerRecord[] {
  let layers = copyLayers(list);
  if (layers.length === 0) layers = [createDefaultLayer()];
  else if (!layers.some((l) => l.id === 0)) layers.unshift(createDefaultLayer());
  const ids = new Set(layers.map((l) => l.id));
  for (const l of layers) {
    if (l.id === 0) l.parentId = null;
    else if (l.parentId === null || l.parentId === undefined || l.parentId === l.id || !ids.has(l.parentId)) l.parentId = 0;
  }
  for (const l of layers) {
    if (l.id !== 0 && l.parentId !== null && isSameOrDescendantLayer(layers, l.id, l.parentId)) l.parentId = 0;
  }
  return layers;
}
