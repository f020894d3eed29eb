// Exported first: the geometry subsystem sets this link while this module may still be loading.
export { setPolygonSource, type PolygonSource } from './linkHooks';
import type { Patch } from 'immer';
import { createStore } from 'zustand/vanilla';
import { subscribeWithSelector } from 'zustand/middleware';
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { playSfx } from '../foundation/sfx';
import * as arrange from './arrangeActions';
import { settleArranging } from './arrangeGuard';
import * as clipboard from './clipboardActions';
import { resetDisplayIdCounter } from './displayIds';
import { ANIM_PAUSE_MS, ANIM_STEP_MS, instantiateModel, selectedPlainsOf, type DocumentAccess } from './documentAccess';
import { dimensionQuaternionFromPoints } from './dimensionOrientation';
import { editorStore, type PictureData } from './editorStore';
import { historyStore } from './historyStore';
import { layerStore, type FolderEdit } from './layerStore';
import { copyLayers, insertInGroup, isEffectivelyLocked, isEffectivelyVisible, layersEqual } from './layerTree';
import { MergedModel, modelFromPlain, type AnyModel, ExtrudeModel } from './models';
import { applyPlainPatches, diffObjectPlains } from './plainDiff';
import { readPlainList, type ReadIssue } from './plainValidation';
import { writePlain } from './plainWriter';
import {
  applyStandardToPlain,
  createBoardPlain,
  createCommentPlain,
  createCylinderPlain,
  createDefaultPlainOfType,
  createDimensionPlain,
  createExtrudePlain,
  createLumberPlain,
  createPicturePlain,
  createPolygonPlain,
  createProtractorPlain,
  createRoundBoardPlain,
  createScrewPlain,
  createSteelProfilePlain,
  createTextBoardPlain,
  createTubePlain,
  createWaveBoardPlain,
  createWireMeshPlain,
  defaultObjectName,
  replacePreviewSize,
} from './records';
import { getSceneSink } from './sceneSink';
import type { DmeshData } from '../geometry/dmesh';
import { links } from './linkHooks';
import type { FaceKey, LayerRecord, ObjectPlain, ObjectType, PlainPatch, Quat, StandardLike, Vec3 } from './types';

export { ANIM_PAUSE_MS, ANIM_STEP_MS, instantiateModel };
export const ADD_OBJECT_OFFSET_M = 0.15;

/** The one open snapshot of the document. */
export interface PendingSnapshot {
  objects: ObjectPlain[];
  selectedIds: string[];
  layers: LayerRecord[];
}

export interface PaintOptions {
  deferHistory?: boolean;
}

export interface ObjectEdit {
  id: string;
  patch: PlainPatch;
}

export interface ObjectState {
  objects: AnyModel[];

  addObject(type: ObjectType): string | null;
  addLumber(): string | null;
  addPicture(data: PictureData, placement?: { position: Vec3; quaternion: Quat; size: Vec3 }): string;
  addComment(text: string, placement: { position: Vec3; arrowPoint: Vec3; quaternion: Quat }): string;
  addTextBoardAt(placement: { position: Vec3; quaternion: Quat }): string;
  addDimensionByPoints(
    from: Vec3,
    to: Vec3,
    options?: { quaternion?: Quat; ordinateGroupId?: string; ordinateIsOrigin?: boolean; ordinateTextLevel?: number; auxWidth?: number },
  ): string;
  addProtractorAt(position: Vec3, quaternion: Quat): string;
  addScrewAt(position: Vec3, quaternion: Quat, size: Vec3, screwLength: number): string;
  addFromStandard(standard: StandardLike, setId: string, position: Vec3): string | null;
  addPolygon(modelName: string, position: Vec3): string[] | null;
  addPolygonFromMesh(modelName: string, mesh: DmeshData, position: Vec3, partName?: string, name?: string): string;
  replaceWithStandard(id: string, standard: StandardLike, setId: string): boolean;
  removeObject(id: string): boolean;
  removeSelectedObjects(): boolean;
  removeObjectsByIds(ids: readonly string[]): boolean;
  removeObjectsByIdsNoHistory(ids: readonly string[]): boolean;
  /** Live change without an undo step (drags); see `commitObjectEdit` for finished edits. */
  updateObject(id: string, patch: PlainPatch): boolean;
  /** A finished edit (on commit or blur) as one undo step that marks the document changed. */
  commitObjectEdit(id: string, patch: PlainPatch): boolean;
  /** Several finished edits as one undo step. */
  commitObjectEdits(edits: readonly ObjectEdit[]): boolean;
  moveObjectToLayer(id: string, layerId: number, beforeId: string | null): boolean;
  clearAll(): void;
  selectAll(): boolean;
  applyPaintToSelected(paintId: string | undefined): boolean;
  applyPaintToObject(id: string, paintId: string | undefined, options?: PaintOptions): boolean;
  applyPaintToObjects(ids: readonly string[], paintId: string | undefined, options?: PaintOptions): boolean;
  applyPaintToFace(id: string, faceKey: FaceKey, paintId: string | undefined, options?: PaintOptions): boolean;
  saveSnapshot(): void;
  /** True when a step that changed the document was recorded. */
  commitPendingSnapshot(): boolean;
  /** Replaces the whole document; returns what was repaired or dropped while checking the records. */
  restoreSnapshot(plains: readonly unknown[], selectedIds: readonly string[]): ReadIssue[];
  applyHistoryPatches(patches: readonly Patch[], selectedIds: readonly string[], layers: readonly LayerRecord[]): void;

  copySelected(): Promise<boolean>;
  cutSelected(): Promise<boolean>;
  paste(): Promise<boolean>;

  copyForPartsFigure(): boolean;
  groupSelected(): Promise<boolean>;
  ungroupSelected(): boolean;
  placeOnFloor(): boolean;
  dropOnFloor(): Promise<boolean>;
  alignSelected(axis: 'x' | 'y' | 'z', mode: 'min' | 'center' | 'max'): boolean;
  distributeSelected(axis: 'x' | 'y' | 'z'): boolean;
  getAlignLengthCandidates(): number[];
  alignLengthSelected(length: number): boolean;
  mergeSelected(operation: 'union' | 'difference' | 'intersection'): Promise<boolean>;
  unmergeSelected(): boolean;
}

let pending: PendingSnapshot | null = null;
/** The folders a commit records as "after" while a folder edit ends the step before it. */
let foldersAfterOverride: LayerRecord[] | null = null;

export function hasPendingSnapshot(): boolean {
  return pending !== null;
}

/** Drops the open snapshot without recording it. */
export function dropPendingSnapshot(): void {
  pending = null;
}

/**
 * The only way an existing object changes: a new instance from its record plus
 * a patch, with the old one's appearance state. Meshes are not touched here: the
 * engine follows the object list and brings the mesh of every replaced instance
 * in line with its record.
 */
export function replaceModel(model: AnyModel, patch: PlainPatch): AnyModel {
  const plain = model.toPlain();
  const next: Record<string, unknown> = { ...plain, ...patch };
  if (plain.type === 'merged' && next.type === 'merged') {
    let originals = (next.originalModels as ObjectPlain[]) ?? [];
    if (patch.position) originals = MergedModel.applyMoveToOriginalModels(originals, plain.position, patch.position);
    if (patch.quaternion) {
      originals = MergedModel.applyRotationToOriginalModels(originals, (next.position as Vec3) ?? plain.position, plain.quaternion, patch.quaternion);
    }
    next.originalModels = originals;
  }
  const fresh = modelFromPlain(writePlain(next)) as AnyModel;
  fresh.inheritAppearanceState(model);
  return fresh;
}

/** The selected objects' records in selection order, primary first. */
export function selectedPlainsPrimaryFirst(filter?: (model: AnyModel) => boolean): ObjectPlain[] {
  return selectedPlainsOf(objectStore.getState().objects, filter);
}

const STANDARD_CONSTRUCTORS: Record<string, () => ObjectPlain> = {
  lumber: () => createLumberPlain(),
  board: () => createBoardPlain(),
  cylinder: () => createCylinderPlain(),
  roundBoard: () => createRoundBoardPlain(),
  tube: () => createTubePlain(),
  waveBoard: () => createWaveBoardPlain(),
  wireMesh: () => createWireMeshPlain(),
  steelProfile: () => createSteelProfilePlain(),
  extrude: () => createExtrudePlain(),
};

const ADD_OBJECT_REFUSALS: Partial<Record<ObjectType, string>> = {
  picture: 'addObject("picture") is not supported. Use addPicture(data) instead.',
  polygon: 'addObject("polygon") is not supported. Polygon objects are added via legacy file import.',
  boolean: 'addObject("boolean") is not supported. Boolean objects are added via legacy file import.',
  merged: 'addObject("merged") is not supported. MergedModel is created via mergeSelected action.',
  tube: 'addObject("tube") is not supported. DIY material objects are added via StandardPanel.',
  waveBoard: 'addObject("waveBoard") is not supported. DIY material objects are added via StandardPanel.',
  wireMesh: 'addObject("wireMesh") is not supported. DIY material objects are added via StandardPanel.',
  steelProfile: 'addObject("steelProfile") is not supported. DIY material objects are added via StandardPanel.',
  extrude: 'addObject("extrude") is not supported. 3D printer parts are added via StandardPanel.',
};

const REPLACEABLE_TYPES = new Set(['lumber', 'board', 'cylinder', 'roundBoard', 'tube', 'waveBoard', 'wireMesh', 'steelProfile', 'boolean']);

function fileLabel(modelName: string): string {
  const segment = modelName.split('/').pop() ?? modelName;
  return segment.replace(/\.dmesh$/, '');
}

export const objectStore = createStore<ObjectState>()(
  subscribeWithSelector((set, get) => {
    const snapshotNow = (): PendingSnapshot => ({
      objects: get().objects.map((m) => m.toPlain()),
      selectedIds: [...editorStore.getState().selectedObjectIds],
      layers: copyLayers(layerStore.getState().layers),
    });

    const saveSnapshot = (): void => {
      settleArranging();
      commit();
      pending = snapshotNow();
    };

    const commit = (): boolean => {
      const before = pending;
      if (!before) return false;
      pending = null;
      const after = get().objects.map((m) => m.toPlain());
      const selectedIds = editorStore.getState().selectedObjectIds;
      const layers = foldersAfterOverride ?? layerStore.getState().layers;
      const { patches, inversePatches } = diffObjectPlains(before.objects, after);
      const foldersChanged = !layersEqual(before.layers, layers);
      const selectionSame = before.selectedIds.length === selectedIds.length && before.selectedIds.every((id, i) => id === selectedIds[i]);
      if (patches.length === 0 && selectionSame && !foldersChanged) return false;
      historyStore.getState().pushEntry({
        patches,
        inversePatches,
        selectedIdsBefore: before.selectedIds,
        selectedIdsAfter: [...selectedIds],
        layersBefore: before.layers,
        layersAfter: copyLayers(layers),
      });
      const changed = patches.length > 0 || foldersChanged;
      if (changed) editorStore.getState().setDirty(true);
      return changed;
    };

    /** Runs a change between a snapshot and its commit. */
    const step = <T>(change: () => T): T => {
      saveSnapshot();
      try {
        return change();
      } finally {
        commit();
      }
    };

    const activeLayerId = () => layerStore.getState().activeLayerId;

    /** Instantiates, meshes and appends a record; returns the model. */
    const append = (plain: ObjectPlain): AnyModel | null => {
      const model = instantiateModel(plain);
      if (!model) return null;
      set({ objects: [...get().objects, model] });
      layerStore.getState().requestExpand(model.layerId);
      return model;
    };

    const removeNoHistory = (ids: readonly string[]): boolean => {
      const gone = new Set(ids);
      const objects = get().objects;
      const kept = objects.filter((m) => !gone.has(m.id));
      if (kept.length === objects.length) return false;
      set({ objects: kept });
      const editor = editorStore.getState();
      if (editor.selectedObjectIds.some((id) => gone.has(id))) editor.clearSelection();
      return true;
    };

    const update = (id: string, patch: PlainPatch): boolean => {
      const objects = get().objects;
      const index = objects.findIndex((m) => m.id === id);
      if (index === -1) return false;
      const next = objects.slice();
      next[index] = replaceModel(objects[index], patch);
      set({ objects: next });
      return true;
    };

    const paint = (ids: readonly string[], faceKey: FaceKey | null, paintId: string | undefined, options: PaintOptions): boolean => {
      const existing = new Set(get().objects.map((m) => m.id));
      const targets = ids.filter((id) => existing.has(id));
      if (targets.length === 0) return false;
      const run = () => {
        for (const id of targets) {
          const model = get().objects.find((m) => m.id === id) as AnyModel;
          const box = model.type === 'lumber' || model.type === 'board';
          if (faceKey && box) {
            const overrides = { ...(model.faceOverrides ?? {}) };
            if (paintId === undefined) delete overrides[faceKey];
            else overrides[faceKey] = paintId;
            update(id, { faceOverrides: Object.keys(overrides).length > 0 ? overrides : undefined });
          } else if (box && !faceKey) {
            update(id, { defaultPaintId: paintId, faceOverrides: undefined });
          } else {
            update(id, { defaultPaintId: paintId });
          }
        }
        return true;
      };
      return options.deferHistory ? run() : step(run);
    };

    /**
     * A folder edit is one undo step: a step still open ends with the folders of
     * before the edit, then the edit's step records what it did to the objects
     * (the objects of a removed folder move to the root or go with it).
     */
    const answerFolderEdit = (edit: FolderEdit): void => {
      foldersAfterOverride = edit.layersBefore;
      try {
        settleArranging();
        commit();
      } finally {
        foldersAfterOverride = null;
      }
      pending = { ...snapshotNow(), layers: copyLayers(edit.layersBefore) };
      try {
        const removed = edit.removed;
        if (removed) {
          const gone = new Set(removed.ids);
          const ids = get()
            .objects.filter((m) => gone.has(m.layerId))
            .map((m) => m.id);
          if (removed.withObjects) removeNoHistory(ids);
          else for (const id of ids) update(id, { layerId: 0 });
        }
      } finally {
        commit();
      }
    };
    layerStore.subscribe((s, prev) => {
      if (s.lastFolderEdit !== prev.lastFolderEdit && s.lastFolderEdit) answerFolderEdit(s.lastFolderEdit);
    });

    // The store as the arranging and clipboard actions see it.
    const doc: DocumentAccess = {
      objects: () => get().objects,
      setObjects: (objects) => set({ objects }),
      updateObject: (id, patch) => update(id, patch),
      removeObjectsByIdsNoHistory: (ids) => removeNoHistory(ids),
      saveSnapshot: () => saveSnapshot(),
      commitPendingSnapshot: () => get().commitPendingSnapshot(),
    };

    return {
      objects: [],

      addObject(type) {
        const refusal = ADD_OBJECT_REFUSALS[type];
        if (refusal) {
          console.warn(refusal);
          return null;
        }
        const plain = createDefaultPlainOfType(type);
        if (!plain) return null;
        return step(() => {
          const x = get().objects.length * ADD_OBJECT_OFFSET_M;
          const record: Record<string, unknown> = { ...plain, layerId: activeLayerId() };
          // On the floor; a text board stands at 0.15 m, a comment keeps its arrow tip.
          record.position = type === 'textBoard' ? { x, y: 0.15, z: 0 } : { x, y: plain.size.y / 2, z: 0 };
          return append(writePlain(record))?.id ?? null;
        });
      },

      addLumber() {
        return get().addObject('lumber');
      },

      addPicture(data, placement) {
        return step(() => {
          let position: Vec3;
          let quaternion: Quat;
          let size: Vec3;
          if (placement) {
            ({ position, quaternion, size } = placement);
          } else {
            const a = data.aspectRatio > 0 ? data.aspectRatio : 1;
            const width = a >= 1 ? 0.3 : 0.3 * a;
            const height = a >= 1 ? 0.3 / a : 0.3;
            const target = getSceneSink()?.orbitTarget() ?? null;
            position = { x: target?.x ?? 0, y: 0, z: target?.z ?? 0 };
            quaternion = { x: 0, y: 0, z: 0, w: 1 };
            size = { x: width, y: 0, z: height };
          }
          const partName = data.originalFileName ? data.originalFileName.replace(/\.[^.]*$/, '') : undefined;
          const plain = createPicturePlain(data.imageBase64, data.imageMimeType, data.aspectRatio, {
            partName,
            size,
            position,
            quaternion,
            layerId: activeLayerId(),
          });
          return append(plain)?.id ?? plain.id;
        });
      },

      addComment(text, placement) {
        return step(() => {
          const plain = createCommentPlain(text, placement.arrowPoint, {
            position: placement.position,
            quaternion: placement.quaternion,
            layerId: activeLayerId(),
          });
          return append(plain)?.id ?? plain.id;
        });
      },

      addTextBoardAt(placement) {
        return step(() => {
          const plain = createTextBoardPlain(undefined, { position: placement.position, quaternion: placement.quaternion, layerId: activeLayerId() });
          return append(plain)?.id ?? plain.id;
        });
      },

      addDimensionByPoints(from, to, options = {}) {
        return step(() => {
          const { quaternion, auxWidth, ...rest } = options;
          const plain = createDimensionPlain(from, to, { ...rest, auxWidth, layerId: activeLayerId() });
          const turned = quaternion ?? dimensionQuaternionFromPoints(from, to);
          const record = { ...plain, quaternion: { ...turned } } as ObjectPlain;
          return append(record)?.id ?? plain.id;
        });
      },

      addProtractorAt(position, quaternion) {
        return step(() => {
          const plain = createProtractorPlain({ position, quaternion, layerId: activeLayerId() });
          return append(plain)?.id ?? plain.id;
        });
      },

      addScrewAt(position, quaternion, size, screwLength) {
        return step(() => {
          const plain = createScrewPlain({ position, quaternion, size, screwLength, layerId: activeLayerId() });
          return append(plain)?.id ?? plain.id;
        });
      },

      addFromStandard(standard, setId, position) {
        const make = STANDARD_CONSTRUCTORS[standard.targetType];
        if (!make) return null;
        return step(() => {
          const record = { ...applyStandardToPlain(make(), standard, setId), position: { ...position }, layerId: activeLayerId() } as ObjectPlain;
          const model = instantiateModel(writePlain(record));
          if (!model) return null;
          // A printable text takes the width its height and letters give before its mesh is built.
          if (model instanceof ExtrudeModel && model.extrudeShape === 'text') model.syncTextSizeWithAspect();
          set({ objects: [...get().objects, model] });
          layerStore.getState().requestExpand(model.layerId);
          return model.id;
        });
      },

      addPolygon(modelName, position) {
        const main = links.polygonSource?.resolve(modelName) ?? null;
        if (!main) {
          console.warn(`addPolygon: .dmesh が解決できません (${modelName})`);
          return null;
        }
        return step(() => {
          const offset = main.offset ?? { x: 0, y: 0, z: 0 };
          const subNames = main.subPartsNames ?? [];
          const label = links.polygonSource?.labelOf?.(modelName) || fileLabel(modelName) || defaultObjectName('polygon');
          const partNameOf = (i: number) => `${label} ${i < 26 ? String.fromCharCode(65 + i) : String(i + 1)}`;
          const ids = [get().addPolygonFromMesh(modelName, main, position, subNames.length > 0 ? partNameOf(0) : undefined)];
          const slash = modelName.lastIndexOf('/');
          const folder = slash >= 0 ? modelName.slice(0, slash) : '';
          for (const n of subNames) {
            const path = folder ? `${folder}/SubParts/${n}.dmesh` : `SubParts/${n}.dmesh`;
            const sub = links.polygonSource?.resolve(path) ?? null;
            if (!sub) {
              console.warn(`addPolygon: サブパーツが解決できません (${path})`);
              continue;
            }
            const so = sub.offset ?? { x: 0, y: 0, z: 0 };
            const at = { x: position.x + so.x - offset.x, y: position.y + so.y - offset.y, z: position.z + so.z - offset.z };
            ids.push(get().addPolygonFromMesh(path, sub, at, partNameOf(ids.length), label));
          }
          return ids;
        });
      },

      addPolygonFromMesh(modelName, mesh, position, partName, name) {
        let size = { x: 0.1, y: 0.1, z: 0.1 };
        if (mesh.vertices.length > 0) {
          const min = { x: Infinity, y: Infinity, z: Infinity };
          const max = { x: -Infinity, y: -Infinity, z: -Infinity };
          for (const v of mesh.vertices) {
            min.x = Math.min(min.x, v.x);
            min.y = Math.min(min.y, v.y);
            min.z = Math.min(min.z, v.z);
            max.x = Math.max(max.x, v.x);
            max.y = Math.max(max.y, v.y);
            max.z = Math.max(max.z, v.z);
          }
          size = { x: (max.x - min.x) * 0.01, y: (max.y - min.y) * 0.01, z: (max.z - min.z) * 0.01 };
        }
        const label = links.polygonSource?.labelOf?.(modelName) || fileLabel(modelName) || defaultObjectName('polygon');
        const plain = createPolygonPlain(modelName, mesh.vertices, mesh.faces, {
          name: name ?? label,
          partName: partName && partName.trim() !== '' ? partName : undefined,
          position: { ...position },
          size,
          color: mesh.color ? { ...mesh.color } : { r: 0.5, g: 0.5, b: 0.5 },
          materials: mesh.materials as never,
          noOutline: mesh.noOutline === true ? true : undefined,
          weightG: mesh.weight !== undefined && mesh.weight > 0 ? mesh.weight : undefined,
          unitPrice: mesh.price !== undefined && mesh.price > 0 ? mesh.price : undefined,
          snapVertices: mesh.snapVertices && mesh.snapVertices.length > 0 ? mesh.snapVertices : undefined,
          layerId: activeLayerId(),
        });
        return append(plain)?.id ?? plain.id;
      },

      replaceWithStandard(id, standard, setId) {
        const old = get().objects.find((m) => m.id === id);
        if (!old || !REPLACEABLE_TYPES.has(old.type) || standard.targetType === 'extrude') return false;
        const make = STANDARD_CONSTRUCTORS[standard.targetType];
        if (!make) return false;
        return step(() => {
          const oldPlain = old.toPlain();
          const size = replacePreviewSize(standard.size, oldPlain.size, standard.targetType, oldPlain.type);
          let record: ObjectPlain;
          if (standard.targetType === oldPlain.type) {
            record = { ...applyStandardToPlain(oldPlain, standard, setId), size } as ObjectPlain;
          } else {
            record = {
              ...applyStandardToPlain(make(), standard, setId),
              id: oldPlain.id,
              position: { ...oldPlain.position },
              quaternion: { ...oldPlain.quaternion },
              visible: oldPlain.visible,
              locked: oldPlain.locked,
              groupId: oldPlain.groupId,
              defaultPaintId: oldPlain.defaultPaintId,
              layerId: oldPlain.layerId,
              size,
            } as ObjectPlain;
          }
          const model = instantiateModel(writePlain(record));
          if (!model) return false;
          model.inheritAppearanceState(old);
          const objects = get().objects.slice();
          objects[objects.indexOf(old)] = model;
          set({ objects });
          return true;
        });
      },

      removeObject(id) {
        return step(() => removeNoHistory([id]));
      },

      removeSelectedObjects() {
        const ids = editorStore.getState().selectedObjectIds;
        if (ids.length === 0) return false;
        return step(() => {
          const removed = get().objects.filter((m) => ids.includes(m.id)).length;
          removeNoHistory(ids);
          editorStore.getState().clearSelection();
          playSfx('poi');
          notify(t('notify.deletedCount', { count: removed }), { severity: 'success', duration: 1500 });
          return removed > 0;
        });
      },

      removeObjectsByIds(ids) {
        return step(() => removeNoHistory(ids));
      },

      removeObjectsByIdsNoHistory: removeNoHistory,

      updateObject: update,

      commitObjectEdit(id, patch) {
        return get().commitObjectEdits([{ id, patch }]);
      },

      commitObjectEdits(edits) {
        const existing = new Set(get().objects.map((m) => m.id));
        const targets = edits.filter((e) => existing.has(e.id));
        if (targets.length === 0) return false;
        saveSnapshot();
        for (const edit of targets) update(edit.id, edit.patch);
        return commit();
      },

      moveObjectToLayer(id, layerId, beforeId) {
        return step(() => {
          const objects = get().objects;
          const current = objects.find((m) => m.id === id);
          if (!current) return false;
          const moved = current.layerId === layerId ? current : replaceModel(current, { layerId });
          const rest = objects.filter((m) => m !== current);
          set({ objects: insertInGroup(rest, moved, (m) => m.layerId === layerId, beforeId) });
          return true;
        });
      },

      clearAll() {
        settleArranging();
        pending = null;
        editorStore.getState().clearSelection();
        historyStore.getState().clearHistory();
        layerStore.getState().resetToDefault();
        set({ objects: [] });
      },

      selectAll() {
        const layers = layerStore.getState().layers;
        const ids = get()
          .objects.filter((m) => isEffectivelyVisible(layers, m.layerId, m.visible) && !isEffectivelyLocked(layers, m.layerId, m.locked))
          .map((m) => m.id);
        if (ids.length === 0) {
          notify(t('notify.noSelectableObjects'), { severity: 'warning', duration: 1500 });
          return false;
        }
        editorStore.getState().selectObjects(ids);
        notify(t('notify.selectAllCount', { count: ids.length }), { severity: 'success', duration: 1500 });
        return true;
      },

      applyPaintToSelected(paintId) {
        return paint(editorStore.getState().selectedObjectIds, null, paintId, {});
      },

      applyPaintToObject(id, paintId, options = {}) {
        return paint([id], null, paintId, options);
      },

      applyPaintToObjects(ids, paintId, options = {}) {
        return paint(ids, null, paintId, options);
      },

      applyPaintToFace(id, faceKey, paintId, options = {}) {
        return paint([id], faceKey, paintId, options);
      },

      saveSnapshot,

      commitPendingSnapshot() {
        settleArranging();
        return commit();
      },

      restoreSnapshot(plains, selectedIds) {
        settleArranging();
        const { plains: checked, issues } = readPlainList(plains, { source: 'restoreSnapshot' });
        // Numbers continue after the largest one present before the rest are numbered.
        resetDisplayIdCounter(checked);
        const models: AnyModel[] = [];
        for (const plain of checked) {
          const model = instantiateModel(plain);
          if (model) models.push(model);
        }
        set({ objects: models });
        const present = new Set(models.map((m) => m.id));
        editorStore.getState().selectObjects(selectedIds.filter((id) => present.has(id)));
        pending = null;
        return issues;
      },

      applyHistoryPatches(patches, selectedIds, layers) {
        layerStore.getState().applyHistoryLayers(layers);
        const current = get().objects;
        type Slot = AnyModel | ObjectPlain;
        // Records the patches touched become new models; every other record keeps its
        // instance, so the engine rebuilds exactly the touched objects' meshes.
        const slots = applyPlainPatches<Slot>(current, patches, (plain) => plain);
        const objects: AnyModel[] = [];
        for (const slot of slots) {
          if (isModelSlot(slot)) {
            objects.push(slot);
            continue;
          }
          const model = instantiateModel(slot);
          if (model) objects.push(model);
        }
        set({ objects });
        editorStore.getState().selectObjects(selectedIds);
      },

      copySelected: () => clipboard.copySelected(doc),
      cutSelected: () => clipboard.cutSelected(doc),
      paste: () => clipboard.paste(doc),

      copyForPartsFigure: () => arrange.copyForPartsFigure(doc),
      groupSelected: () => arrange.groupSelected(doc),
      ungroupSelected: () => arrange.ungroupSelected(doc),
      placeOnFloor: () => arrange.placeOnFloor(doc),
      dropOnFloor: () => arrange.dropOnFloor(doc),
      alignSelected: (axis, mode) => arrange.alignSelected(doc, axis, mode),
      distributeSelected: (axis) => arrange.distributeSelected(doc, axis),
      getAlignLengthCandidates: () => arrange.getAlignLengthCandidates(doc),
      alignLengthSelected: (length) => arrange.alignLengthSelected(doc, length),
      mergeSelected: (operation) => arrange.mergeSelected(doc, operation),
      unmergeSelected: () => arrange.unmergeSelected(doc),
    };
  }),
);

function isModelSlot(slot: unknown): slot is AnyModel {
  return typeof (slot as { toPlain?: unknown }).toPlain === 'function';
}

/** Undo of the newest step; false when there is none. */
export function applyUndo(): boolean {
  const store = objectStore.getState();
  store.commitPendingSnapshot();
  const history = historyStore.getState();
  if (!history.canUndo()) return false;
  const entry = history.popUndo();
  if (!entry) return false;
  store.applyHistoryPatches(entry.inversePatches, entry.selectedIdsBefore, entry.layersBefore);
  return true;
}

/** Redo of the newest undone step; false when there is none. */
export function applyRedo(): boolean {
  const store = objectStore.getState();
  store.commitPendingSnapshot();
  const entry = historyStore.getState().popRedo();
  if (!entry) return false;
  store.applyHistoryPatches(entry.patches, entry.selectedIdsAfter, entry.layersAfter);
  return true;
}

/** When the selected objects all lie in one folder, that folder becomes the active one. */
export function syncActiveLayerToSelection(ids: readonly string[]): void {
  if (ids.length === 0) return;
  const wanted = new Set(ids);
  let folder: number | null = null;
  for (const model of objectStore.getState().objects) {
    if (!wanted.has(model.id)) continue;
    if (folder === null) folder = model.layerId;
    else if (folder !== model.layerId) return;
  }
  if (folder === null) return;
  const layers = layerStore.getState();
  if (layers.activeLayerId !== folder) layers.setActiveLayer(folder);
}

// The editor store knows ids only; the folder of a new selection is the document's business.
editorStore.subscribe(
  (s) => s.selectedObjectIds,
  (ids) => syncActiveLayerToSelection(ids),
);
