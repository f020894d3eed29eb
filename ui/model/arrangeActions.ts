import { Box3, Vector3 } from 'three';
import { confirmDialog } from '../foundation/confirmDialog';
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { playSfx } from '../foundation/sfx';
import { beginArranging, endArranging, isArrangingEntry } from './arrangeGuard';
import { copiesOfPlains } from './clipboardActions';
import { editorStore } from './editorStore';
import { layerStore } from './layerStore';
import { findLayer } from './layerTree';
import { meshWorldBox, toQuaternion } from './modelBase';
import { MergedModel, type AnyModel } from './models';
import { ANIM_PAUSE_MS, ANIM_STEP_MS, instantiateModel, objectStore, selectedPlainsPrimaryFirst } from './objectStore';
import { isMergeableType } from './records';
import { addMeshFor, getSceneSink, meshOf, removeMeshOf, type Easing } from './sceneSink';
import type { MergeOperation, ObjectPlain, Vec3 } from './types';

export const PARTS_FIGURE_GAP_M = 0.005;
export const PARTS_FIGURE_TYPES: readonly string[] = Object.freeze(['lumber', 'board', 'cylinder', 'roundBoard', 'tube', 'steelProfile', 'waveBoard', 'wireMesh']);

type Axis = 'x' | 'y' | 'z';

const store = () => objectStore.getState();

function selectedModels(): AnyModel[] {
  const ids = editorStore.getState().selectedObjectIds;
  const byId = new Map(store().objects.map((m) => [m.id, m]));
  return ids.map((id) => byId.get(id)).filter((m): m is AnyModel => m !== undefined);
}

/** World box of a model: its mesh's box, else its position alone. */
export function modelExtent(model: AnyModel): Box3 {
  const mesh = meshOf(model.id);
  if (mesh) {
    const box = meshWorldBox(mesh);
    if (!box.isEmpty()) return box;
  }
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

/** Moves models by per-id offsets at once (records and meshes). */
function moveNow(deltas: Map<string, Vec3>): void {
  for (const [id, d] of deltas) {
    const model = store().objects.find((m) => m.id === id);
    if (!model) continue;
    const position = { x: model.position.x + d.x, y: model.position.y + d.y, z: model.position.z + d.z };
    store().updateObject(id, { position });
    meshOf(id)?.position.set(position.x, position.y, position.z);
  }
}

function axisDelta(axis: Axis, amount: number): Vec3 {
  return { x: axis === 'x' ? amount : 0, y: axis === 'y' ? amount : 0, z: axis === 'z' ? amount : 0 };
}

export async function groupSelected(): Promise<boolean> {
  const selected = selectedModels();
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
  const current = store().objects.filter((m) => ids.has(m.id));
  if (current.length < 2) return false;
  const s = store();
  s.saveSnapshot();
  let maxGroup = 0;
  for (const m of s.objects) if (m.groupId > maxGroup) maxGroup = m.groupId;
  const layerId = layerStore.getState().activeLayerId;
  for (const m of current) s.updateObject(m.id, { groupId: maxGroup + 1, layerId });
  notify(t('notify.groupedCount', { count: current.length }), { severity: 'success', duration: 1500 });
  s.commitPendingSnapshot();
  return true;
}

export function ungroupSelected(): boolean {
  const selected = selectedModels();
  if (selected.length === 0) {
    notify(t('notify.noSelection'), { severity: 'warning', duration: 1500 });
    return false;
  }
  const grouped = selected.filter((m) => m.groupId !== 0);
  if (grouped.length === 0) {
    notify(t('notify.notInGroup'), { severity: 'warning', duration: 1500 });
    return false;
  }
  const s = store();
  s.saveSnapshot();
  for (const m of grouped) s.updateObject(m.id, { groupId: 0 });
  notify(t('notify.ungroupedCount', { count: grouped.length }), { severity: 'success', duration: 1500 });
  s.commitPendingSnapshot();
  return true;
}

export function alignSelected(axis: Axis, mode: 'min' | 'center' | 'max'): boolean {
  const selected = selectedModels();
  const units = arrangingUnits(selected);
  if (selected.length < 2 || units.length < 2) return false;
  const s = store();
  s.saveSnapshot();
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
  moveNow(deltas);
  getSceneSink()?.refreshManipulatorPosition();
  s.commitPendingSnapshot();
  return true;
}

export function distributeSelected(axis: Axis): boolean {
  const selected = selectedModels();
  const units = arrangingUnits(selected);
  if (selected.length < 3 || units.length < 3) return false;
  const s = store();
  s.saveSnapshot();
  const measured = units
    .map((u) => ({ unit: u, box: unitExtent(u) }))
    .filter((x) => !x.box.isEmpty())
    .sort((a, b) => a.box.min[axis] - b.box.min[axis]);
  if (measured.length < 3) {
    s.commitPendingSnapshot();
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
  moveNow(deltas);
  getSceneSink()?.refreshManipulatorPosition();
  s.commitPendingSnapshot();
  return true;
}

/** Selected ungrouped parts whose shape can be resized along their length. */
function lengthTargets(): AnyModel[] {
  return selectedModels().filter((m) => m.groupId === 0 && m.isShapeEditable() && m.getResizeHandleConfig().visibleHandles.zPlus);
}

export function getAlignLengthCandidates(): number[] {
  return lengthTargets().map((m) => m.size.z);
}

export function alignLengthSelected(length: number): boolean {
  const targets = lengthTargets();
  if (targets.length === 0) return false;
  const s = store();
  s.saveSnapshot();
  const sink = getSceneSink();
  const rebuilt: AnyModel[] = [];
  for (const target of targets) {
    let L = Math.max(0.001, Number.isFinite(length) ? length : 0.001);
    const max = target.getResizeHandleConfig().maxSize?.z;
    if (max !== undefined) L = Math.min(L, max);
    const d = L - target.size.z;
    const shift = new Vector3(0, 0, d / 2).applyQuaternion(toQuaternion(target.quaternion));
    const size = { ...target.size, z: L };
    const position = { x: target.position.x + shift.x, y: target.position.y + shift.y, z: target.position.z + shift.z };
    s.updateObject(target.id, { size, position });
    const model = store().objects.find((m) => m.id === target.id) as AnyModel;
    const mesh = meshOf(target.id);
    if (mesh) {
      model.rebuildMeshInPlace(mesh, size, position);
      rebuilt.push(model);
    }
  }
  for (const model of rebuilt) {
    sink?.refreshOutlineFor(model.id);
    model.reapplyAppearanceAfterMaterialRebuild();
  }
  sink?.refreshManipulatorPosition();
  s.commitPendingSnapshot();
  return true;
}

/**
 * Moves the selection vertically over an animation. The step stays open until
 * the animation ends; any other store action settles it first.
 */
function animateVertical(startY: Map<string, number>, delta: number, onLanded: () => void): void {
  const finalY = new Map([...startY].map(([id, y]) => [id, y + delta]));
  const complete = () => {
    getSceneSink()?.finishAnimations?.();
    for (const [id, y] of finalY) {
      const model = store().objects.find((m) => m.id === id);
      if (!model) continue;
      const position = { ...model.position, y };
      store().updateObject(id, { position });
      meshOf(id)?.position.set(position.x, position.y, position.z);
    }
    onLanded();
    store().commitPendingSnapshot();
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

export function placeOnFloor(): boolean {
  const selected = selectedModels();
  if (selected.length === 0) return false;
  let lowest = Infinity;
  for (const m of selected) for (const p of m.getFloorPlacementVertices()) lowest = Math.min(lowest, p.y);
  if (!Number.isFinite(lowest)) return false;
  const delta = -lowest;
  if (Math.abs(delta) < 1e-6) return false;
  store().saveSnapshot();
  const startY = new Map(selected.map((m) => [m.id, m.position.y]));
  animateVertical(startY, delta, () => {
    if (delta < 0) {
      playSfx('zushin');
      getSceneSink()?.playCameraShake();
    }
  });
  return true;
}

export async function dropOnFloor(): Promise<boolean> {
  if (selectedModels().length === 0) return false;
  const sink = getSceneSink();
  if (!sink) return false;
  const distance = await sink.computeDropDistanceForSelection();
  if (!(distance > 1e-6)) return false;
  const selected = selectedModels();
  if (selected.length === 0) return false;
  store().saveSnapshot();
  const startY = new Map(selected.map((m) => [m.id, m.position.y]));
  animateVertical(startY, -distance, () => {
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

export async function mergeSelected(operation: MergeOperation): Promise<boolean> {
  const sources = selectedModels().filter((m) => isMergeableType(m.type));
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
  const current = new Map(store().objects.map((m) => [m.id, m]));
  if (sources.some((m) => current.get(m.id) !== m)) {
    console.warn('mergeSelected: the sources changed while merging; nothing merged');
    return false;
  }
  const s = store();
  s.saveSnapshot();
  s.removeObjectsByIdsNoHistory(sources.map((m) => m.id));
  const model = instantiateModel(merged.toPlain());
  if (!model) {
    s.commitPendingSnapshot();
    return false;
  }
  addMeshFor(model);
  objectStore.setState({ objects: [...store().objects, model] });
  editorStore.getState().selectObjects([model.id]);
  s.commitPendingSnapshot();
  notify(
    t('notify.mergeDoneTpl', { opLabel: t(MERGE_LABEL_KEYS[operation]), count: sources.length, baseName, other: sources.length - 1 }),
    { severity: 'success', duration: 2500 },
  );
  return true;
}

export function unmergeSelected(): boolean {
  const targets = selectedModels().filter((m): m is MergedModel => m instanceof MergedModel);
  if (targets.length === 0) {
    notify(t('notify.unmergeNoTarget'), { severity: 'warning', duration: 2500 });
    return false;
  }
  const s = store();
  s.saveSnapshot();
  const restored: AnyModel[] = [];
  for (const target of targets) {
    for (const plain of target.toPlain().type === 'merged' ? (target.originalModels ?? []) : []) {
      const copy = { ...plain, id: crypto.randomUUID(), layerId: target.layerId } as ObjectPlain & { displayId?: number };
      delete copy.displayId;
      const model = instantiateModel(copy);
      if (!model) continue;
      addMeshFor(model);
      restored.push(model);
    }
    removeMeshOf(target.id);
  }
  const gone = new Set(targets.map((m) => m.id));
  objectStore.setState({ objects: [...store().objects.filter((m) => !gone.has(m.id)), ...restored] });
  editorStore.getState().selectObjects(restored.map((m) => m.id));
  s.commitPendingSnapshot();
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

export function copyForPartsFigure(): boolean {
  const sources = selectedPlainsPrimaryFirst(isPartsFigureMaterial);
  if (sources.length === 0) {
    notify(t('notify.partsFigureNoMaterial'), { severity: 'warning', duration: 2000 });
    return false;
  }
  const s = store();
  s.saveSnapshot();
  const folder = layerStore.getState().addLayerNoHistory(smallestFreeFigureName(), 0);
  const identity = { x: 0, y: 0, z: 0, w: 1 };
  const copies = copiesOfPlains(sources, folder.id, { noAggregated: true }).map((p) =>
    p.groupId === 0 && p.type !== 'merged' ? ({ ...p, quaternion: { ...identity } } as ObjectPlain) : p,
  );
  const added: AnyModel[] = [];
  for (const plain of copies) {
    const model = instantiateModel(plain);
    if (!model) continue;
    addMeshFor(model);
    added.push(model);
  }
  objectStore.setState({ objects: [...store().objects, ...added] });
  for (const m of added) {
    if (m.type !== 'merged' || m.groupId !== 0) continue;
    s.updateObject(m.id, { quaternion: { ...identity } });
    meshOf(m.id)?.quaternion.set(0, 0, 0, 1);
  }
  const models = store().objects.filter((m) => added.some((a) => a.id === m.id));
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

  const steps: Map<string, Vec3>[] = [new Map(), new Map(), new Map()];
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
  getSceneSink()?.updateTransformMode();
  layerStore.getState().requestExpand(folder.id);

  const startPositions = new Map(store().objects.filter((m) => finalDelta.has(m.id)).map((m) => [m.id, { ...m.position }]));
  const finish = () => {
    getSceneSink()?.finishAnimations?.();
    for (const [id, start] of startPositions) {
      const d = finalDelta.get(id) as Vec3;
      const position = { x: start.x + d.x, y: start.y + d.y, z: start.z + d.z };
      s.updateObject(id, { position });
      meshOf(id)?.position.set(position.x, position.y, position.z);
    }
    playSfx('pop');
    notify(t('notify.partsFigureCopied', { count: added.length }), { severity: 'success', duration: 2000 });
    store().commitPendingSnapshot();
  };
  const sink = getSceneSink();
  if (!sink) {
    finish();
    return true;
  }
  const entry = beginArranging(finish);
  const still = () => isArrangingEntry(entry);
  const run = (index: number, easing: Easing, next: () => void) => {
    const starts = new Map(store().objects.filter((m) => steps[index].has(m.id)).map((m) => [m.id, { ...m.position }]));
    sink.animateObjectsTranslation(starts, steps[index], ANIM_STEP_MS, () => {
      if (!still()) return;
      if (index < 2) moveNowFrom(starts, steps[index]);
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
function moveNowFrom(starts: Map<string, Vec3>, deltas: Map<string, Vec3>): void {
  for (const [id, start] of starts) {
    const d = deltas.get(id);
    if (!d) continue;
    const position = { x: start.x + d.x, y: start.y + d.y, z: start.z + d.z };
    store().updateObject(id, { position });
    meshOf(id)?.position.set(position.x, position.y, position.z);
  }
}
