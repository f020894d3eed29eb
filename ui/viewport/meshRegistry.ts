// The engine's mirror of the document: one mesh per object, keyed by id.
// It follows the object store by itself and brings every object whose model
// instance changed in line through one function, `syncObject`: the mesh moves,
// is resized in place during a live gesture, or is rebuilt from the record;
// its appearance, draw mode, folder tint and visibility follow.
import type { Box3, Object3D, Scene } from 'three';
import { editorStore, type DrawMode } from '../model/editorStore';
import { layerStore } from '../model/layerStore';
import { isEffectivelyVisible, layersEqual } from '../model/layerTree';
import { meshWorldBox, ModelBase } from '../model/modelBase';
import { objectStore } from '../model/objectStore';
import { applyDrawMode } from './drawModes';
import { meshChangeOf } from './meshChanges';
import { disposeObjectTree } from './meshDisposal';
import { buildBoundsTrees } from './raycastSetup';
import type { OutlineRenderer } from './outlineRenderer';
import type { ViewSelection } from './viewSelection';

export interface MeshRegistryHost {
  readonly scene: Scene;
  readonly selection: ViewSelection;
  outline(): OutlineRenderer | null;
  /** True while a gesture edits objects live (a gizmo drag). */
  isLiveGesture(): boolean;
}

/** Told when a mesh joins or leaves the registry, or its object gets a new model (part labels). */
export interface MeshListener {
  added?(id: string, mesh: Object3D, model: ModelBase): void;
  removed?(id: string): void;
  modelReplaced?(id: string, model: ModelBase): void;
  /** What is shown of the object beside its mesh (its label) is to be read again. */
  refresh?(id: string): void;
}

type ModelIndex = { objects: readonly ModelBase[]; byId: Map<string, ModelBase> };

const overlayChildrenOf = (mesh: Object3D): Object3D[] => (mesh.userData.overlayChildren as Object3D[] | undefined) ?? [];

/** True when the model's class resizes its mesh itself (the base box does not fit every part). */
function resizesInPlace(model: ModelBase): boolean {
  return (model as { rebuildMeshInPlace: unknown }).rebuildMeshInPlace !== ModelBase.prototype.rebuildMeshInPlace;
}

export class MeshRegistry {
  private readonly meshes = new Map<string, Object3D>();
  /** The model each mesh was last brought in line with. */
  private readonly shown = new Map<string, ModelBase>();
  /** Meshes resized cheaply during a gesture; rebuilt fully once it ends. */
  private readonly provisional = new Set<string>();
  private indexCache: ModelIndex | null = null;
  private readonly unsubscribes: (() => void)[] = [];
  /** Meshes built or rebuilt so far (benchmarks count them). */
  rebuildCount = 0;
  // an array: walked on every mesh change without an iterator
  private readonly listeners: MeshListener[] = [];

  addListener(listener: MeshListener): () => void {
    this.listeners.push(listener);
    return () => {
      const at = this.listeners.indexOf(listener);
      if (at >= 0) this.listeners.splice(at, 1);
    };
  }

  notifyRefresh(id: string): void {
    for (let i = 0; i < this.listeners.length; i++) this.listeners[i].refresh?.(id);
  }

  /** The object's mesh stays, its model is new (a move, a rename). */
  notifyModelReplaced(id: string, model: ModelBase): void {
    for (let i = 0; i < this.listeners.length; i++) this.listeners[i].modelReplaced?.(id, model);
  }

  constructor(private readonly host: MeshRegistryHost) {}

  /** Builds the meshes of the document as it is and follows its later changes. */
  follow(): void {
    for (const model of objectStore.getState().objects) this.syncObject(model.id);
    this.unsubscribes.push(
      objectStore.subscribe((s, prev) => {
        if (s.objects !== prev.objects) this.reconcile(prev.objects, s.objects);
      }),
      // Undo hands over a copy of the folders even when they did not change.
      layerStore.subscribe((s, prev) => {
        if (s.layers !== prev.layers && !layersEqual(s.layers, prev.layers)) this.applyAllObjectVisibilities();
      }),
    );
  }

  stopFollowing(): void {
    while (this.unsubscribes.length > 0) this.unsubscribes.pop()!();
  }

  // ---- reading -------------------------------------------------------------

  get ids(): string[] {
    return [...this.meshes.keys()];
  }
  entries(): IterableIterator<[string, Object3D]> {
    return this.meshes.entries();
  }
  get(id: string): Object3D | null {
    return this.meshes.get(id) ?? null;
  }
  worldBoxOf(id: string): Box3 | null {
    const mesh = this.meshes.get(id);
    return mesh ? meshWorldBox(mesh) : null;
  }

  /** The store's models by id, rebuilt only when the object list changed. */
  modelIndex(): Map<string, ModelBase> {
    const objects = objectStore.getState().objects;
    const cache = this.indexCache;
    if (cache?.objects === objects) return cache.byId;
    if (cache && this.patchIndex(cache, objects)) return cache.byId;
    this.indexCache = { objects, byId: new Map(objects.map((m) => [m.id, m])) };
    return this.indexCache.byId;
  }

  /** An edit replaces a few models in place: update those entries only. */
  private patchIndex(cache: ModelIndex, objects: readonly ModelBase[]): boolean {
    if (cache.objects.length !== objects.length) return false;
    const changed: number[] = [];
    for (let i = 0; i < objects.length; i++) {
      if (objects[i] === cache.objects[i]) continue;
      if (objects[i].id !== cache.objects[i].id || changed.length >= 64) return false;
      changed.push(i);
    }
    for (const i of changed) cache.byId.set(objects[i].id, objects[i]);
    cache.objects = objects;
    return true;
  }

  modelOf(id: string): ModelBase | null {
    return this.modelIndex().get(id) ?? null;
  }

  // ---- following the store ---------------------------------------------------

  /** Brings the meshes in line after the object list changed from `prev` to `next`. */
  private reconcile(prev: readonly ModelBase[], next: readonly ModelBase[]): void {
    const changed: string[] = [];
    // An edit replaces instances in place: only those need a look.
    let sameOrder = prev.length === next.length;
    if (sameOrder) {
      for (let i = 0; i < next.length; i++) {
        if (next[i] === prev[i]) continue;
        if (next[i].id !== prev[i].id) {
          sameOrder = false;
          break;
        }
        changed.push(next[i].id);
      }
    }
    if (!sameOrder) {
      changed.length = 0;
      const present = new Set<string>();
      for (const m of next) present.add(m.id);
      for (const id of [...this.meshes.keys()]) if (!present.has(id)) this.removeMesh(id);
      for (const id of [...this.shown.keys()]) if (!present.has(id)) this.shown.delete(id);
      const before = new Set(prev);
      for (const m of next) if (!before.has(m)) changed.push(m.id);
    }
    for (const id of changed) this.syncObject(id);
    if (changed.length > 0 && !this.host.isLiveGesture()) this.refreshGizmosIfSelected(changed);
  }

  private refreshGizmosIfSelected(ids: readonly string[]): void {
    const selected = editorStore.getState().selectedObjectIds;
    if (selected.length === 0) return;
    const set = new Set(selected);
    if (ids.some((id) => set.has(id))) this.host.selection.attachGizmos();
  }

  /**
   * The one road from a record to its mesh: brings the mesh of `id` in line with
   * the object's model in the store (building, moving, resizing, rebuilding or
   * removing it). `rebuild` builds it anew whatever changed.
   */
  syncObject(id: string, rebuild = false): void {
    const model = this.modelOf(id);
    const mesh = this.meshes.get(id);
    if (!model) {
      if (mesh) this.removeMesh(id);
      this.shown.delete(id);
      return;
    }
    const before = this.shown.get(id);
    if (!mesh || !before) {
      this.build(id, model);
      return;
    }
    if (before === model && !rebuild) return;
    this.host.selection.applyHighlightTo(id, model);
    const change = rebuild ? 'rebuild' : meshChangeOf(before.toPlain(), model.toPlain());
    if (change === 'rebuild' || (change === 'resize' && !(this.host.isLiveGesture() && resizesInPlace(model)))) {
      this.build(id, model);
      return;
    }
    if (before !== model) before.detachMesh();
    if (change === 'placement') {
      mesh.position.set(model.position.x, model.position.y, model.position.z);
      mesh.quaternion.set(model.quaternion.x, model.quaternion.y, model.quaternion.z, model.quaternion.w);
    } else if (change === 'resize') {
      model.rebuildMeshInPlace(mesh, model.size, model.position, { skipExpensive: true });
      buildBoundsTrees(mesh);
      mesh.quaternion.set(model.quaternion.x, model.quaternion.y, model.quaternion.z, model.quaternion.w);
      this.provisional.add(id);
      this.rebuildCount++;
      this.refreshOutlineFor(id);
    }
    this.shown.set(id, model);
    model.attachMesh(mesh);
    this.syncDrawModeForMesh(id, model);
    this.applyObjectVisibility(id);
    if (before !== model) this.notifyModelReplaced(id, model);
  }

  /** Meshes resized cheaply during a gesture are built fully once it is over. */
  settleProvisional(): void {
    if (this.provisional.size === 0 || this.host.isLiveGesture()) return;
    const ids = [...this.provisional];
    this.provisional.clear();
    for (const id of ids) this.syncObject(id, true);
  }

  /** Builds the mesh of a model anew (the selected mesh stays selected). */
  private build(id: string, model: ModelBase): void {
    const old = this.meshes.get(id);
    const wasSelected = old !== undefined && this.host.selection.selectedMesh === old;
    if (old) this.removeMesh(id);
    this.provisional.delete(id);
    this.host.selection.applyHighlightTo(id, model);
    let mesh: Object3D;
    try {
      mesh = model.createMesh();
    } catch (error) {
      console.error(`mesh of ${model.type} ${id} could not be built`, error);
      this.shown.set(id, model);
      return;
    }
    this.rebuildCount++;
    this.addMesh(id, mesh, model);
    if (wasSelected) this.host.selection.reselectRebuilt(id, mesh, model);
  }

  // ---- registry ----------------------------------------------------------------

  addMesh(id: string, mesh: Object3D, model?: ModelBase): void {
    if (this.meshes.has(id)) this.removeMesh(id);
    this.meshes.set(id, mesh);
    // Picking and hiding tests ray-cast every part on each pointer move.
    buildBoundsTrees(mesh);
    const scene = this.host.scene;
    scene.add(mesh);
    for (const child of overlayChildrenOf(mesh)) {
      buildBoundsTrees(child);
      scene.add(child);
    }
    const found = model ?? this.modelOf(id);
    if (found) {
      this.shown.set(id, found);
      found.attachMesh(mesh);
      this.syncDrawModeForMesh(id, found);
      this.syncFolderTintForModel(found);
      this.host.outline()?.add(mesh, found.type);
      for (let i = 0; i < this.listeners.length; i++) this.listeners[i].added?.(id, mesh, found);
    }
    this.applyObjectVisibility(id);
  }

  removeMesh(id: string): void {
    const mesh = this.meshes.get(id);
    if (!mesh) return;
    this.host.outline()?.remove(mesh);
    for (let i = 0; i < this.listeners.length; i++) this.listeners[i].removed?.(id);
    this.host.selection.forgetMesh(id, mesh);
    (this.shown.get(id) ?? this.modelOf(id))?.detachMesh();
    const scene = this.host.scene;
    for (const child of overlayChildrenOf(mesh)) {
      scene.remove(child);
      disposeObjectTree(child);
    }
    scene.remove(mesh);
    disposeObjectTree(mesh);
    this.meshes.delete(id);
    this.provisional.delete(id);
  }

  /** Outline entries for every mesh (the outline renderer came after the meshes). */
  addAllToOutline(outline: OutlineRenderer): void {
    for (const [id, mesh] of this.meshes) {
      const model = this.modelOf(id);
      if (model) outline.add(mesh, model.type);
    }
  }

  refreshOutlineFor(id: string): void {
    const mesh = this.meshes.get(id);
    const model = this.modelOf(id);
    if (mesh && model) this.host.outline()?.refresh(mesh, model.type);
  }

  // ---- display -----------------------------------------------------------------

  setDrawMode(mode: DrawMode): void {
    for (const [id, mesh] of this.meshes) {
      const model = this.modelOf(id);
      if (model) applyDrawMode(mesh, model.type, model.dummy, mode);
    }
  }

  syncDrawModeForMesh(id: string, model?: ModelBase): void {
    const mesh = this.meshes.get(id);
    const m = model ?? this.modelOf(id);
    if (mesh && m) applyDrawMode(mesh, m.type, m.dummy, editorStore.getState().drawMode);
  }

  applyObjectVisibility(id: string): void {
    const mesh = this.meshes.get(id);
    if (!mesh) return;
    const model = this.modelOf(id);
    const visible = model ? isEffectivelyVisible(layerStore.getState().layers, model.layerId, model.visible) : mesh.visible;
    mesh.visible = visible;
    for (const child of overlayChildrenOf(mesh)) child.visible = visible;
    if (model) this.syncFolderTintForModel(model);
  }

  applyAllObjectVisibilities(): void {
    for (const id of this.meshes.keys()) this.applyObjectVisibility(id);
  }

  syncFolderTintForModel(model: ModelBase): void {
    if (!model.isFolderColorTarget()) return;
    const layer = layerStore.getState().layers.find((l) => l.id === model.layerId);
    const tint = layer && layer.colorMode ? layer.color : null;
    if (tint !== model.getFolderTint()) model.setFolderTint(tint ?? null);
  }
}
