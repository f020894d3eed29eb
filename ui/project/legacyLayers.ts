// Folders and slides of a legacy project: its layer items, each of which may carry a slide camera.
import type { DrawMode, PartsLabelDisplayMode } from '../model/editorStore';
import { createDefaultLayer, LAYER_PALETTE } from '../model/layerTree';
import type { LayerRecord } from '../model/types';
import type { OrthoFace, SnapCamera, StoredSnap } from './projectTypes';
import { child, childrenNamed, childText, isTrue, parseHexColor, readInteger, readNumber, readVec3, rgbOf, trimmedText } from './legacyXml';

export interface LegacyLayers {
  layers: LayerRecord[];
  /** Old layer id to new folder id. */
  idMap: Map<number, number>;
  snaps: StoredSnap[];
}

const isLegacyGrey = (l: LayerRecord) => l.color.r === 0.5 && l.color.g === 0.5 && l.color.b === 0.5;

/** The old program's neutral grey folders take palette colours by their place in the list. */
export function recolourLegacyGreyLayers(layers: LayerRecord[]): LayerRecord[] {
  return layers.map((l, i) => (isLegacyGrey(l) ? { ...l, color: { ...LAYER_PALETTE[i % LAYER_PALETTE.length] } } : l));
}

const PRESET_VIEWS: Record<string, OrthoFace | 'perspective'> = {
  eViewFront: 'front',
  eViewBack: 'back',
  eViewLeft: 'left',
  eViewRight: 'right',
  eViewTop: 'top',
  eViewBottom: 'bottom',
  eViewPerspective: 'perspective',
};

const DRAW_MODES: Record<string, DrawMode> = {
  eDrawFaceAndEdge: 'faceAndEdge',
  eFaceAndEdge: 'faceAndEdge',
  eDrawFaceAndEdgeAll: 'faceAndEdgeAll',
  eFaceAndEdgeAll: 'faceAndEdgeAll',
  eDrawFaceOnly: 'faceOnly',
  eFaceOnly: 'faceOnly',
  eDrawEdgeOnly: 'edgeOnly',
  eEdgeOnly: 'edgeOnly',
};

const LABEL_MODES: Record<string, PartsLabelDisplayMode> = {
  NotDisplay: 'none',
  PartsNameOnly: 'name',
  IDOnly: 'id',
  PartsNameAndID: 'nameAndId',
};

const lookup = <T>(table: Record<string, T>, key: string): T | undefined => (Object.hasOwn(table, key) ? table[key] : undefined);

function slideOf(item: Element, number: number, idMap: Map<number, number>): StoredSnap | null {
  const cam = child(item, 'Camera');
  const position = readVec3(cam, 'Position');
  const target = readVec3(cam, 'Center');
  if (!cam || !position || !target) return null;
  // The scene settings may sit in the camera or beside it in the item.
  const setting = (name: string): string | null => childText(cam, name) ?? childText(item, name);
  const fov = readNumber(cam, 'fov');
  const viewMode = (childText(cam, 'viewMode') ?? '').trim();
  const drawText = setting('SceneDrawMode');
  const labelText = setting('ScenePartsNameMode');
  const viewingText = setting('ViewingMode');
  const presetView = lookup(PRESET_VIEWS, viewMode);
  const camera: SnapCamera = {
    position,
    target,
    fov: fov !== null && fov > 0 ? fov : 50,
    ...(presetView ? { presetView } : {}),
    isOrthographic: viewMode !== 'eViewPerspective',
    partsLabelDisplayMode: lookup(LABEL_MODES, (labelText ?? '').trim()) ?? 'none',
    showShadow: true,
    showFloor: true,
    drawMode: lookup(DRAW_MODES, (drawText ?? '').trim()) ?? 'faceAndEdge',
    ...(drawText !== null ? { legacyDrawMode: drawText } : {}),
    ...(labelText !== null ? { legacyPartsNameMode: labelText } : {}),
    legacyLayerColorMode: isTrue(item, 'LayerColorMode'),
    ...(viewingText !== null ? { legacyViewingMode: viewingText } : {}),
  };
  const name = childText(item, 'LayerName') ?? '';
  const snap: StoredSnap = { id: number, name: name !== '' ? name : `スライド${number}`, camera };
  const visibleList = child(item, '_2xLayerVisibleList');
  if (visibleList) {
    const ids = [0];
    for (const info of childrenNamed(visibleList, 'LayerVisibleInfo')) {
      if (!isTrue(info, 'Visibled')) continue;
      const id = idMap.get(readInteger(info, 'LayerID') ?? NaN);
      if (id !== undefined && id !== 0) ids.push(id);
    }
    snap.visibleLayerIds = ids;
  }
  return snap;
}

/** The root folder, one folder per layer item (new ids 1, 2, ...) and the slides of the items. */
export function readLegacyLayers(model: Element): LegacyLayers {
  const items = childrenNamed(child(model, '_2xLayer'), '_2xLayerInfoItem');
  const layers: LayerRecord[] = [createDefaultLayer()];
  const idMap = new Map<number, number>();
  items.forEach((item, i) => {
    const id = i + 1;
    const oldId = readInteger(item, 'LayerID') ?? 0;
    if (!idMap.has(oldId)) idMap.set(oldId, id);
    const name = childText(item, 'LayerName') ?? '';
    layers.push({
      id,
      name: name !== '' ? name : `レイヤー${oldId}`,
      visible: trimmedText(item, 'LayerVisible') !== 'false',
      locked: isTrue(item, 'LayerLocked'),
      color: rgbOf(parseHexColor(childText(item, 'LayerColor'), true)),
      colorMode: isTrue(item, 'LayerColorMode'),
      parentId: 0,
    });
  });
  const snaps: StoredSnap[] = [];
  for (const item of items) {
    const snap = slideOf(item, snaps.length + 1, idMap);
    if (snap) snaps.push(snap);
  }
  return { layers: recolourLegacyGreyLayers(layers), idMap, snaps };
}

/** The new folder of an object's old layer id; unknown ids go to the root. */
export function mapLayerId(idMap: Map<number, number>, oldId: number | null): number {
  return oldId === null ? 0 : (idMap.get(oldId) ?? 0);
}
