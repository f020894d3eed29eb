import { Box3, Vector3 } from 'three';
import { confirmDialog } from '../foundation/confirmDialog';
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { playSfx } from '../foundation/sfx';
import { beginArranging, endArranging, isArrangingEntry } from './arrangeGuard';
import { copiesOfPlains } from './clipboardActions';
import {
  ANIM_PAUSE_MS,
  ANIM_STEP_MS,
  instantiateModel,
  selectedModelsOf,
  selectedPlainsOf,
  type DocumentAccess,
} from './documentAccess';
import { editorStore } from './editorStore';
import { layerStore } from './layerStore';
import { findLayer } from './layerTree';
import { toQuaternion } from './modelBase';
import { MergedModel, type AnyModel } from './models';
import { isMergeableType } from './records';
import { getSceneSink, type Easing } from './sceneSink';
import type { MergeOperation, ObjectPlain, Vec3 } from './types';

export const PARTS_FIGURE_GAP_M = 0.005;
export const PARTS_FIGURE_TYPES: readonly string[] = Object.freeze(['lumber', 'board', 'cylinder', 'roundBoard', 'tube', 'steelProfile', 'waveBoard', 'wireMesh']);

type Axis = 'x' | 'y' | 'z';

// Each action gets the document from the object store that runs it (see DocumentAccess).
type Doc = DocumentAccess;

const selectedModels = (doc: Doc): AnyModel[] => selectedModelsOf(doc.objects());
const modelById = (doc: Doc, id: string): AnyModel | undefined => doc.objects().find((m) => m.id === id);

/** World box of a model: its mesh's box, else its position alone. */
export function modelExtent(model: AnyModel): Box3 {
  const box = getSceneSink()?.worldBoxOf(model.id);
  if (box && !box.isEmpty()) return box;
  const p = new Vector3(model.position.x, model.position.y, model.position.z);
  return new Box3(p.clone(), p.clone());
}

interface Unit {
  key: string;
  members: AnyModel[];
  isGroup: boolean;
}

/** Ungrouped objects are units alone; selected members of one group form one unit. */
export function arrangingUnits(models: readonly AnyModel[]): Unit[] {
  const units: Unit[] = [];
  const groups = new Map<number, Unit>();
  for (const m of models) {
    if (m.groupId === 0) {
      units.push({ key: `solo:${m.id}`, members: [m], isGroup: false });
      continue;
    }
    let unit = groups.get(m.groupId);
    if (!unit) {
      unit = { key: `group:${m.groupId}`, members: [], isGroup: true };
      groups.set(m.groupId, unit);
      units.push(unit);
    }
    unit.members.push(m);
  }
  return units;
}

function unitExtent(unit: Unit): Box3 {
  const box = new Box3();
  for (const m of unit.members) box.union(modelExtent(m));
  return box;
}

/** Moves models by per-id offsets at once. */
function moveNow(doc: Doc, deltas: Map<string, Vec3>): void {
  for (const [id, d] of deltas) {
    const model = modelById(doc, id);
    if (!model) continue;
    doc.updateObject(id, { position: { x: model.position.x + d.x, y: model.position.y + d.y, z: model.position.z + d.z } });
  }
}

function axisDelta(axis: Axis, amount: number): Vec3 {
  return { x: axis === 'x' ? amount : 0, y: axis === 'y' ? amount : 0, z: axis === 'z' ? amount : 0 };
}

export async function groupSelected(doc: Doc): Promise<boolean> {
  const selected = selectedModels(doc);
  if (selected.length < 2) {
    notify(t('notify.groupNeedsTwo'), { severity: 'warning', duration: 1500 });
    return false;
  }
  const layers = layerStore.getState();
  if (selected.some((m) => m.layerId !== layers.activeLayerId)) {
    const folder = findLayer(layers.layers, layers.activeLayerId)?.name ?? '';
    const ok = await confirmDialog({ title: t('confirm.groupingFolderMoveTitle'), message: t('confirm.groupingFolderMoveMessage', { folder }) });
    if (!ok) return false;
  }
  const ids = new Set(selected.map((m) => m.id));
  const current = doc.objects().filter((m) => ids.has(m.id));
  if (current.length < 2) return false;
  doc.saveSnapshot();
  let maxGroup = 0;
  for (const m of doc.objects()) if (m.groupId > maxGroup) maxGroup = m.groupId;
  const layerId = layerStore.getState().activeLayerId;
  for (const m of current) doc.updateObject(m.id, { groupId: maxGroup + 1, layerId });
  notify(t('notify.groupedCount', { count: current.length }), { severity: 'success', duration: 1500 });
  doc.commitPendingSnapshot();
  return true;
}

export function ungroupSelected(doc: Doc): boolean {
  const selected = selectedModels(doc);
  if (selected.length === 0) {
    notify(t('notify.noSelection'), { severity: 'warning', duration: 1500 });
    return false;
  }
  const grouped = selected.filter((m) => m.groupId !== 0);
  if (grouped.length === 0) {
    notify(t('notify.notInGroup'), { severity: 'warning', duration: 1500 });
    return false;
  }
  doc.saveSnapshot();
  for (const m of grouped) doc.updateObject(m.id, { groupId: 0 });
  notify(t('notify.ungroupedCount', { count: grouped.length }), { severity: 'success', duration: 1500 });
  doc.commitPendingSnapshot();
  return true;
}

export function alignSelected(doc: Doc, axis: Axis, mode: 'min' | 'center' | 'max'): boolean {
  const selected = selectedModels(doc);
  const units = arrangingUnits(selected);
  if (selected.length < 2 || units.length < 2) return false;
  doc.saveSnapshot();
  const measured = units.map((u) => ({ unit: u, box: unitExtent(u) })).filter((x) => !x.box.isEmpty());
  let lo = Infinity;
  let hi = -Infinity;
  for (const { box } of measured) {
    lo = Math.min(lo, box.min[axis]);
    hi = Math.max(hi, box.max[axis]);
  }
  const target = mode === 'min' ? lo : mode === 'max' ? hi : (lo + hi) / 2;
  const deltas = new Map<string, Vec3>();
  for (const { unit, box } of measured) {
    const ref = mode === 'min' ? box.min[axis] : mode === 'max' ? box.max[axis] : (box.min[axis] + box.max[axis]) / 2;
    const amount = target - ref;
    if (amount !== 0) for (const m of unit.members) deltas.set(m.id, axisDelta(axis, amount));
  }
  moveNow(doc, deltas);
  doc.commitPendingSnapshot();
  return true;
}

export function distributeSelected(doc: Doc, axis: Axis): boolean {
  const selected = selectedModels(doc);
  const units = arrangingUnits(selected);
  if (selected.length < 3 || units.length < 3) return false;
  doc.saveSnapshot();
  const measured = units
    .map((u) => ({ unit: u, box: unitExtent(u) }))
    .filter((x) => !x.box.isEmpty())
    .sort((a, b) => a.box.min[axis] - b.box.min[axis]);
  if (measured.length < 3) {
    doc.commitPendingSnapshot();
    return false;
  }
  const extentOf = (b: Box3) => b.max[axis] - b.min[axis];
  const total = measured.reduce((sum, x) => sum + extentOf(x.box), 0);
  const gap = (measured[measured.length - 1].box.max[axis] - measured[0].box.min[axis] - total) / (measured.length - 1);
  const deltas = new Map<string, Vec3>();
  let previousMin = measured[0].box.min[axis];
  let previousExtent = extentOf(measured[0].box);
  for (let i = 1; i < measured.length; i++) {
    const { unit, box } = measured[i];
    const newMin = previousMin + previousExtent + gap;
    const amount = newMin - box.min[axis];
    if (amount !== 0) for (const m of unit.members) deltas.set(m.id, axisDelta(axis, amount));
    previousMin = newMin;
    previousExtent = extentOf(box);
  }
  moveNow(doc, deltas);
  doc.commitPendingSnapshot();
  return true;
}

/** Selected ungrouped parts whose shape can be resized along their length. */
function lengthTargets(doc: Doc): AnyModel[] {
  return selectedModels(doc).filter((m) => m.groupId === 0 && m.isShapeEditable() && m.getResizeHandleConfig().visibleHandles.zPlus);
}

export function getAlignLengthCandidates(doc: Doc): number[] {
  return lengthTargets(doc).map((m) => m.size.z);
}

export function alignLengthSelected(doc: Doc, length: number): boolean {
  const targets = lengthTargets(doc);
  if (targets.length === 0) return false;
  doc.saveSnapshot();
  for (const target of targets) {
    let L = Math.max(0.001, Number.isFinite(length) ? length : 0.001);
    const max = target.getResizeHandleConfig().maxSize?.z;
    if (max !== undefined) L = Math.min(L, max);
    const d = L - target.size.z;
    const shift = new Vector3(0, 0, d / 2).applyQuaternion(toQuaternion(target.quaternion));
    const size = { ...target.size, z: L };
    const position = { x: target.position.x + shift.x, y: target.position.y + shift.y, z: target.position.z + shift.z };
    doc.updateObject(target.id, { size, position });
  }
  doc.commitPendingSnapshot();
  return true;
}

/**
 * Moves the selection vertically over an animation. The step stays open until
 * the animation ends; any other store action settles it first.
 */
function animateVertical(doc: Doc, startY: Map<string, number>, delta: number, onLanded: () => void): void {
  const finalY = new Map([...startY].map(([id, y]) => [id, y + delta]));
  const complete = () => {
    getSceneSink()?.finishAnimations();
    for (const [id, y] of finalY) {
      const model = modelById(doc, id);
      if (model) doc.updateObject(id, { position: { ...model.position, y } });
    }
    onLanded();
    doc.commitPendingSnapshot();
  };
  const sink = getSceneSink();
  if (!sink) {
    complete();
    return;
  }
  const entry = beginArranging(complete);
  sink.animateSelectionVerticalOffset(startY, delta, ANIM_STEP_MS, () => {
    if (endArranging(entry)) complete();
  });
}

export function placeOnFloor(doc: Doc): boolean {
  const selected = selectedModels(doc);
  if (selected.length === 0) return false;
  let lowest = Infinity;
  for (const m of selected) for (const p of m.getFloorPlacementVertices()) lowest = Math.min(lowest, p.y);
  if (!Number.isFinite(lowest)) return false;
  const delta = -lowest;
  if (Math.abs(delta) < 1e-6) return false;
  doc.saveSnapshot();
  const startY = new Map(selected.map((m) => [m.id, m.position.y]));
  animateVertical(doc, startY, delta, () => {
    if (delta < 0) {
      playSfx('zushin');
      getSceneSink()?.playCameraShake();
    }
  });
  return true;
}

export async function dropOnFloor(doc: Doc): Promise<boolean> {
  // The distance is measured for the selection of now; what is still there of it falls.
  const ids = new Set(selectedModels(doc).map((m) => m.id));
  if (ids.size === 0) return false;
  const sink = getSceneSink();
  if (!sink) return false;
  const distance = await sink.computeDropDistanceForSelection();
  if (!(distance > 1e-6)) return false;
  const selected = doc.objects().filter((m) => ids.has(m.id));
  if (selected.length === 0) return false;
  doc.saveSnapshot();
  const startY = new Map(selected.map((m) => [m.id, m.position.y]));
  animateVertical(doc, startY, -distance, () => {
    playSfx('zushin');
    getSceneSink()?.playCameraShake();
  });
  return true;
}

const MERGE_LABEL_KEYS: Record<MergeOperation, string> = {
  union: 'notify.mergeOpLabelUnion',
  difference: 'notify.mergeOpLabelDifference',
  intersection: 'notify.mergeOpLabelIntersection',
};

export async function mergeSelected(doc: Doc, operation: MergeOperation): Promise<boolean> {
  const sources = selectedModels(doc).filter((m) => isMergeableType(m.type));
  if (sources.length < 2) {
    notify(t('notify.mergeNeedsTwo'), { severity: 'warning', duration: 2500 });
    return false;
  }
  const primary = editorStore.getState().primarySelectionId;
  const at = sources.findIndex((m) => m.id === primary);
  if (at > 0) sources.unshift(...sources.splice(at, 1));
  const baseName = sources[0].name || t('notify.mergeBaseNameFallback');
  const plains = sources.map((m) => m.toPlain());
  let merged: MergedModel;
  try {
    merged = await MergedModel.mergeFromPlains(plains, 0, operation);
  } catch (error) {
    console.error('mergeSelected: CSG failed', error);
    const reason = error instanceof Error && error.message ? error.message : t('notify.mergeFailedUnknownReason');
    notify(t('notify.mergeFailedTpl', { reason }), { severity: 'error', duration: 4000 });
    return false;
  }
  // The document may have changed during the wait: merge only sources that are still as they were.
  const current = new Map(doc.objects().map((m) => [m.id, m]));
  if (sources.some((m) => current.get(m.id) !== m)) {
    console.warn('mergeSelected: the sources changed while merging; nothing merged');
    return false;
  }
  doc.saveSnapshot();
  doc.removeObjectsByIdsNoHistory(sources.map((m) => m.id));
  const model = instantiateModel(merged.toPlain());
  if (!model) {
    doc.commitPendingSnapshot();
    return false;
  }
  doc.setObjects([...doc.objects(), model]);
  editorStore.getState().selectObjects([model.id]);
  doc.commitPendingSnapshot();
  notify(
    t('notify.mergeDoneTpl', { opLabel: t(MERGE_LABEL_KEYS[operation]), count: sources.length, baseName, other: sources.length - 1 }),
    { severity: 'success', duration: 2500 },
  );
  return true;
}

export function unmergeSelected(doc: Doc): boolean {
  const targets = selectedModels(doc).filter((m): m is MergedModel => m instanceof MergedModel);
  if (targets.length === 0) {
    notify(t('notify.unmergeNoTarget'), { severity: 'warning', duration: 2500 });
    return false;
  }
  doc.saveSnapshot();
  const restored: AnyModel[] = [];
  for (const target of targets) {
    for (const plain of target.toPlain().type === 'merged' ? (target.originalModels ?? []) : []) {
      const copy = { ...plain, id: crypto.randomUUID(), layerId: target.layerId } as ObjectPlain & { displayId?: number };
      delete copy.displayId;
      const model = instantiateModel(copy);
      if (model) restored.push(model);
    }
  }
  const gone = new Set(targets.map((m) => m.id));
  doc.setObjects([...doc.objects().filter((m) => !gone.has(m.id)), ...restored]);
  editorStore.getState().selectObjects(restored.map((m) => m.id));
  doc.commitPendingSnapshot();
  notify(t('notify.unmergeDoneTpl', { count: targets.length, restored: restored.length }), { severity: 'success', duration: 2500 });
  return true;
}

export function isPartsFigureMaterial(model: AnyModel): boolean {
  if (model.dummy) return false;
  if (model instanceof MergedModel) {
    const base = model.getBaseModel();
    return base !== null && PARTS_FIGURE_TYPES.includes(base.type);
  }
  if (model.type === 'boolean') return true;
  return PARTS_FIGURE_TYPES.includes(model.type);
}

export interface LayoutUnit {
  key: string;
  min: Vec3;
  max: Vec3;
  isGroup: boolean;
}

/** Side-by-side placement: every piece on the floor, its front on z = edgeZ, centred on centerX. */
export function layoutPartsFigure(
  units: readonly LayoutUnit[],
  gap: number = PARTS_FIGURE_GAP_M,
  { centerX, edgeZ }: { centerX: number; edgeZ: number },
): Map<string, Vec3> {
  const size = (u: LayoutUnit) => ({ w: u.max.x - u.min.x, h: u.max.y - u.min.y, d: u.max.z - u.min.z });
  const solos = units
    .filter((u) => !u.isGroup)
    .sort((a, b) => {
      const sa = size(a);
      const sb = size(b);
      const ka = Math.trunc((sa.w + sa.h) * 10000);
      const kb = Math.trunc((sb.w + sb.h) * 10000);
      return kb !== ka ? kb - ka : sb.d - sa.d;
    });
  const ordered = [...solos, ...units.filter((u) => u.isGroup)];
  const total = ordered.reduce((sum, u) => sum + size(u).w, 0) + gap * Math.max(0, ordered.length - 1);
  let cursor = centerX - total / 2;
  const out = new Map<string, Vec3>();
  for (const u of ordered) {
    const w = size(u).w;
    const cx = (u.min.x + u.max.x) / 2;
    out.set(u.key, { x: cursor + w / 2 - cx, y: -u.min.y, z: edgeZ - u.min.z });
    cursor += w + gap;
  }
  return out;
}

function smallestFreeFigureName(): string {
  const names = new Set(layerStore.getState().layers.map((l) => l.name));
  for (let n = 1; ; n++) {
    const name = t('panel.layer.partsFigureFolderNameTpl', { n });
    if (!names.has(name)) return name;
  }
}

export function copyForPartsFigure(doc: Doc): boolean {
  const sources = selectedPlainsOf(doc.objects(), isPartsFigureMaterial);
  if (sources.length === 0) {
    notify(t('notify.partsFigureNoMaterial'), { severity: 'warning', duration: 2000 });
    return false;
  }
  doc.saveSnapshot();
  const folder = layerStore.getState().addLayerNoHistory(smallestFreeFigureName(), 0);
  const identity = { x: 0, y: 0, z: 0, w: 1 };
  const copies = copiesOfPlains(doc.objects(), sources, folder.id, { noAggregated: true }).map((p) =>
    p.groupId === 0 && p.type !== 'merged' ? ({ ...p, quaternion: { ...identity } } as ObjectPlain) : p,
  );
  const added: AnyModel[] = [];
  for (const plain of copies) {
    const model = instantiateModel(plain);
    if (model) added.push(model);
  }
  doc.setObjects([...doc.objects(), ...added]);
  // Merged copies turn through the store so their sources turn with them.
  for (const m of added) if (m.type === 'merged' && m.groupId === 0) doc.updateObject(m.id, { quaternion: { ...identity } });
  const addedIds = new Set(added.map((a) => a.id));
  const models = doc.objects().filter((m) => addedIds.has(m.id));
  const units = arrangingUnits(models);
  const boxes = new Map(units.map((u) => [u.key, unitExtent(u)]));
  const all = new Box3();
  for (const b of boxes.values()) all.union(b);
  const centerX = (all.min.x + all.max.x) / 2;
  const edgeZ = all.min.z;
  const layoutUnits: LayoutUnit[] = units.map((u) => {
    const b = boxes.get(u.key) as Box3;
    return { key: u.key, min: { x: b.min.x, y: b.min.y, z: b.min.z }, max: { x: b.max.x, y: b.max.y, z: b.max.z }, isGroup: u.isGroup };
  });
  const offsets = layoutPartsFigure(layoutUnits, PARTS_FIGURE_GAP_M, { centerX, edgeZ });

  const steps = [new Map<string, Vec3>(), new Map<string, Vec3>(), new Map<string, Vec3>()];
  const finalDelta = new Map<string, Vec3>();
  let landsDown = false;
  for (const u of units) {
    const o = offsets.get(u.key) as Vec3;
    const b = boxes.get(u.key) as Box3;
    const c = (b.min.x + b.max.x) / 2;
    if (o.y < 0) landsDown = true;
    for (const m of u.members) {
      steps[0].set(m.id, { x: 0, y: o.y, z: 0 });
      steps[1].set(m.id, { x: centerX - c, y: 0, z: o.z });
      steps[2].set(m.id, { x: o.x - (centerX - c), y: 0, z: 0 });
      finalDelta.set(m.id, { ...o });
    }
  }
  const editor = editorStore.getState();
  editor.selectObjects(added.map((m) => m.id));
  editor.setToolMode('move');
  layerStore.getState().requestExpand(folder.id);

  const startPositions = new Map(doc.objects().filter((m) => finalDelta.has(m.id)).map((m) => [m.id, { ...m.position }]));
  const finish = () => {
    getSceneSink()?.finishAnimations();
    for (const [id, start] of startPositions) {
      const d = finalDelta.get(id) as Vec3;
      doc.updateObject(id, { position: { x: start.x + d.x, y: start.y + d.y, z: start.z + d.z } });
    }
    playSfx('pop');
    notify(t('notify.partsFigureCopied', { count: added.length }), { severity: 'success', duration: 2000 });
    doc.commitPendingSnapshot();
  };
  const sink = getSceneSink();
  if (!sink) {
    finish();
    return true;
  }
  const entry = beginArranging(finish);
  const still = () => isArrangingEntry(entry);
  const run = (index: number, easing: Easing, next: () => void) => {
    const starts = new Map(doc.objects().filter((m) => steps[index].has(m.id)).map((m) => [m.id, { ...m.position }]));
    sink.animateObjectsTranslation(starts, steps[index], ANIM_STEP_MS, () => {
      if (!still()) return;
      if (index < 2) moveNowFrom(doc, starts, steps[index]);
      next();
    }, easing);
  };
  const later = (fn: () => void) =>
    setTimeout(() => {
      if (still()) fn();
    }, ANIM_PAUSE_MS);
  run(0, 'easeIn', () => {
    if (landsDown) {
      playSfx('zushin');
      sink.playCameraShake();
    }
    later(() =>
      run(1, 'easeOut', () =>
        later(() => {
          playSfx('hyuin');
          run(2, 'easeOut', () => {
            // The last move lands every piece where `finish` puts it.
            if (endArranging(entry)) finish();
          });
        }),
      ),
    );
  });
  return true;
}

/** Positions after a move that started at `starts`. */
function moveNowFrom(doc: Doc, starts: Map<string, Vec3>, deltas: Map<string, Vec3>): void {
  for (const [id, start] of starts) {
    const d = deltas.get(id);
    if (d) doc.updateObject(id, { position: { x: start.x + d.x, y: start.y + d.y, z: start.z + d.z } });
  }
}
