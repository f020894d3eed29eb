// Selection in the viewport: the selected mesh and the models' highlight
// flags, click picking, the selection frame, hover, and the mouse presses
// that lead to them. The selection itself lives in the editor store.
import { SOLID_PART_TYPES } from '../model/types';
import {
  Box3,
  Raycaster,
  Vector2,
  Vector3,
  type Intersection,
  type Mesh,
  type Object3D,
  type OrthographicCamera,
  type PerspectiveCamera,
} from 'three';
import { editorStore } from '../model/editorStore';
import { appModeStore } from '../model/appModeStore';
import { layerStore } from '../model/layerStore';
import { objectStore } from '../model/objectStore';
import { isEffectivelyLocked, isEffectivelyVisible } from '../model/layerTree';
import type { ModelBase } from '../model/modelBase';
import {
  PointerGesture,
  comparePickCandidates,
  expandWithGroupMembers,
  getGroupMemberIds,
  meshIntersectsScreenRect,
  unionSelectionIds,
  type PickCandidate,
} from './selectionRules';
import type { ManipulatorPort } from './manipulatorPort';
import { meshObjectSize, type DragEdits } from './dragEdits';

/** Presses the paint and edge tools take before the gizmos; each returns true when it used the press. */
export interface PressToolHooks {
  /** A paint stroke starting at a left press (painting mode, scope other than "pick"). */
  paintPress?(event: MouseEvent): boolean;
  /** The edge tool's picking of edges, faces and ends. */
  edgePress?(event: MouseEvent): boolean;
  /** The edge tool's hover (its cones, the edges and ends under the pointer); true when it drew the hover. */
  edgeHover?(event: MouseEvent): boolean;
  /** The edge tool's framed selection of edges (client pixels), in place of the frame's object selection. */
  edgeFrame?: EdgeFrameHooks;
}

export interface EdgeFrameHooks {
  preview(x1: number, y1: number, x2: number, y2: number): void;
  finish(x1: number, y1: number, x2: number, y2: number, shift: boolean): void;
  /** The frame ended without a result. */
  cancel(): void;
}

/** A right press in an annotation tool; true when the tool used it. */
export type AnnotationRightPressHandler = (tool: string, event: MouseEvent) => boolean;

/** Pointer events of a placement tool; each returns true when the tool used it. */
export interface AnnotationToolHooks {
  /** A left click (press and release without a frame) on the canvas, before the click selection. */
  click?(tool: string, event: MouseEvent): boolean;
  /** A right press, before the engine's own use of it. */
  rightPress?(tool: string, event: MouseEvent): boolean;
  /** A pointer move without buttons, after the hover target was picked. */
  move?(tool: string, event: MouseEvent): void;
}

// The selection and hover looks are the models' own; the viewport names them too.
export {
  PRIMARY_SELECTION_COLOR,
  PRIMARY_SELECTION_OPACITY,
  SECONDARY_SELECTION_COLOR,
  SECONDARY_SELECTION_OPACITY,
  EDGE_HIGHLIGHT_COLOR as SELECTED_EDGE_COLOR,
  HOVER_EMISSIVE as HOVER_EMISSIVE_COLOR,
  HOVER_EMISSIVE_INTENSITY,
} from '../model/appearance';
export const HOVER_COLOR = 0xffcc00;

const SOLID_TYPES: ReadonlySet<string> = SOLID_PART_TYPES;

const MARQUEE_STYLE: Partial<CSSStyleDeclaration> = {
  position: 'fixed',
  border: '1px solid #0078d4',
  background: 'rgba(0, 120, 212, 0.15)',
  pointerEvents: 'none',
  zIndex: '9999',
};

/** The canvas's place on the page and its drawn size (the element's size before layout). */
function canvasBox(canvas: HTMLCanvasElement): { rect: DOMRect; width: number; height: number } {
  const rect = canvas.getBoundingClientRect();
  return { rect, width: rect.width || canvas.clientWidth, height: rect.height || canvas.clientHeight };
}

/** What the selection needs of the engine it works in. */
export interface SelectionHost {
  getMesh(id: string): Object3D | null;
  modelOf(id: string): ModelBase | null;
  modelIndex(): Map<string, ModelBase>;
  readonly registeredIds: string[];
  meshEntries(): IterableIterator<[string, Object3D]>;
  readonly manipulator: ManipulatorPort | null;
  reattachManipulator(): void;
  readonly renderer: { domElement: HTMLCanvasElement } | null;
  getActiveCamera(): PerspectiveCamera | OrthographicCamera;
  readonly isCameraKeyModeActive: boolean;
  isInteractionLocked(): boolean;
  isPointInSpaceNavigation(x: number, y: number): boolean;
  handleSpaceNavigationClick(x: number, y: number): boolean;
  updateSpaceNavigationHover(x: number, y: number): boolean;
  releaseOrthoLock(): void;
  readonly isWalkthroughActive: boolean;
  readonly isOrthoLocked: boolean;
  readonly controls: { enabled: boolean } | null;
  readonly drags: DragEdits;
  /** Picks the hover target at the pointer (device coordinates) and shows its marker; its object id, or null. */
  showHoverAt(ndc: Vector2, width: number, height: number): string | null;
  /** Hides the hover marker and the hovered look. */
  hideHoverMarker(): void;
  commitPendingWheelEdit(): void;
  focusOnSelection(): void;
  readonly walkthrough: { beginDrag(x: number, y: number): void; dragTo(x: number, y: number): void; endDrag(): void };
}

export class ViewSelection {
  selectedMesh: Object3D | null = null;
  hoverId: string | null = null;
  /** The ids whose models were last given the selected flag, and the primary among them. */
  private highlighted = new Set<string>();
  private highlightedPrimary: string | null = null;
  readonly gesture = new PointerGesture();
  private baseSelection: string[] = [];
  private box: HTMLDivElement | null = null;
  private readonly raycaster = new Raycaster();
  private pressOnCanvas = false;
  private marqueeArmed = true;
  /** A right press on a quarter-turn cube holds the orbit until the right button is released. */
  private rightCubeRotateControlsPaused = false;
  private annotationRightPress: AnnotationRightPressHandler | null = null;
  private readonly toolHooks: AnnotationToolHooks[] = [];
  private pressHooks: PressToolHooks = {};
  private commentEditOpener: ((id: string, canvasX: number, canvasY: number) => boolean) | null = null;
  private readonly ndc = new Vector2();
  private readonly pixel = new Vector2();
  private readonly canvasSize = new Vector2();

  constructor(private readonly engine: SelectionHost) {}

  private get store() {
    return editorStore.getState();
  }

  private isMotionMode(): boolean {
    return appModeStore.getState().appMode === 'movable';
  }

  // ---- selection state ---------------------------------------------------

  deselectMesh(): void {
    const id = this.selectedMesh?.userData.objectId as string | undefined;
    if (id) this.engine.modelOf(id)?.setSelected(false);
    this.selectedMesh = null;
    this.engine.manipulator?.detach();
  }

  /** Selects one object (and its group). An id without a mesh changes nothing. */
  selectObject(id: string | null): void {
    if (id === null) {
      this.deselectMesh();
      this.store.clearSelection();
      this.updateHighlights();
      return;
    }
    const mesh = this.engine.getMesh(id);
    if (!mesh) return;
    this.deselectMesh();
    this.selectedMesh = mesh;
    const model = this.engine.modelOf(id);
    model?.setSelected(true);
    if (!this.isMotionMode()) this.attachGizmos();
    const members = getGroupMemberIds(objectStore.getState().objects, id);
    if (members.length > 1) {
      this.store.selectObjects(members);
      this.updateHighlights();
    } else {
      this.store.selectObject(id);
    }
  }

  updateHighlights(): void {
    const { selectedObjectIds, primarySelectionId } = this.store;
    const primary = primarySelectionId ?? selectedObjectIds[0] ?? null;
    const selected = new Set(selectedObjectIds);
    // Only the objects that were or are highlighted can change.
    const touched = new Set([...this.highlighted, ...selected]);
    if (this.highlightedPrimary !== null) touched.add(this.highlightedPrimary);
    this.highlighted = selected;
    this.highlightedPrimary = primary;
    const models = this.engine.modelIndex();
    for (const id of touched) {
      const model = models.get(id);
      if (model) this.applyHighlightTo(id, model);
    }
    this.selectedMesh = primary ? this.engine.getMesh(primary) : null;
    this.attachGizmos();
  }

  /** Gives a model the selection and hover flags of its object (the registry calls it for every new instance). */
  applyHighlightTo(id: string, model: ModelBase): void {
    model.setPrimary(id === this.highlightedPrimary);
    model.setSelected(this.highlighted.has(id));
  }

  attachGizmos(): void {
    this.engine.reattachManipulator();
  }

  /** A rebuilt mesh of the selected object stays selected. */
  reselectRebuilt(id: string, mesh: Object3D, model: ModelBase): void {
    this.selectedMesh = mesh;
    model.setSelected(true);
    void id;
    this.attachGizmos();
  }

  /** A mesh leaves the registry: no selection or hover points at it any more. */
  forgetMesh(id: string, mesh: Object3D): void {
    if (this.selectedMesh === mesh) this.deselectMesh();
    if (this.hoverId === id) this.clearHover();
  }

  computeSelectionCenter(ids: readonly string[]): Vector3 {
    const box = new Box3();
    const one = new Box3();
    for (const id of ids) {
      const mesh = this.engine.getMesh(id);
      if (!mesh) continue;
      const points = this.engine.modelOf(id)?.getSelectionBboxPoints(mesh);
      if (points && points.length > 0) one.setFromPoints(points);
      else one.setFromObject(mesh);
      if (!one.isEmpty()) box.union(one);
    }
    return box.isEmpty() ? new Vector3() : box.getCenter(new Vector3());
  }

  /** Meshes the walk-through can stand on. */
  groundMeshes(): Object3D[] {
    const layers = layerStore.getState().layers;
    const models = this.engine.modelIndex();
    const out: Object3D[] = [];
    for (const [id, mesh] of this.engine.meshEntries()) {
      const m = models.get(id);
      if (m && SOLID_TYPES.has(m.type) && isEffectivelyVisible(layers, m.layerId, m.visible)) out.push(mesh);
    }
    return out;
  }

  // ---- hover -------------------------------------------------------------

  // The hover marker owns the hovered look of the models (a face, or every part of
  // its group); this keeps only which object is under the pointer.
  setHover(id: string | null): void {
    this.hoverId = id;
  }

  clearHover(): void {
    this.hoverId = null;
    this.engine.hideHoverMarker();
  }

  /** The target under the pointer gets the hover marker (not while a gizmo drags or the camera keys hold the mouse). */
  updateHoverHighlight(clientX: number, clientY: number): void {
    const engine = this.engine;
    if (engine.manipulator?.isDragging() || engine.isCameraKeyModeActive || engine.isInteractionLocked()) {
      this.clearHover();
      return;
    }
    const canvas = engine.renderer?.domElement;
    if (!canvas) return;
    const { rect, width, height } = canvasBox(canvas);
    if (!(width > 0) || !(height > 0)) return;
    const ndc = new Vector2(((clientX - rect.left) / width) * 2 - 1, -(((clientY - rect.top) / height) * 2 - 1));
    this.hoverId = engine.showHoverAt(ndc, width, height);
  }

  // ---- picking -----------------------------------------------------------

  private setRay(clientX: number, clientY: number): boolean {
    const canvas = this.engine.renderer?.domElement;
    if (!canvas) return false;
    const { rect, width, height } = canvasBox(canvas);
    if (!(width > 0) || !(height > 0)) return false;
    const ndc = new Vector2(((clientX - rect.left) / width) * 2 - 1, -(((clientY - rect.top) / height) * 2 - 1));
    this.raycaster.setFromCamera(ndc, this.engine.getActiveCamera());
    return true;
  }

  /** Shown meshes of objects that clicks and frames may pick: not in a hidden or locked folder. */
  private *pickableMeshes<M extends ModelBase>(models: Map<string, M>): Generator<[Object3D, M, string]> {
    const layers = layerStore.getState().layers;
    for (const [id, mesh] of this.engine.meshEntries()) {
      const m = models.get(id);
      if (!m || !mesh.visible) continue;
      if (!isEffectivelyVisible(layers, m.layerId, m.visible) || isEffectivelyLocked(layers, m.layerId, m.locked)) continue;
      yield [mesh, m, id];
    }
  }

  /** Objects under the ray, nearest and smallest first. */
  collectPickCandidates(): PickCandidate[] {
    const models = this.engine.modelIndex();
    const hits: Intersection[] = [];
    for (const [mesh, m] of this.pickableMeshes(models)) {
      if (m.needsRecursiveRaycast()) {
        const targets = [mesh, ...((mesh.userData.overlayChildren as Object3D[] | undefined) ?? [])];
        for (const hit of this.raycaster.intersectObjects(targets, true)) {
          let shown = true;
          for (let o: Object3D | null = hit.object; o; o = o.parent) if (!o.visible) shown = false;
          if (shown) hits.push(hit);
        }
      } else {
        hits.push(...this.raycaster.intersectObject(mesh, false));
      }
    }
    hits.sort((a, b) => a.distance - b.distance);
    const seen = new Set<string>();
    const out: PickCandidate[] = [];
    for (const hit of hits) {
      let container: Object3D | null = null;
      for (let o: Object3D | null = hit.object; o; o = o.parent) {
        if (o.userData.commentContainer) {
          container = o;
          break;
        }
      }
      if (!container) for (let o: Object3D | null = hit.object; o; o = o.parent) if (o.userData.objectId) {
        container = o;
        break;
      }
      const id = container?.userData.objectId as string | undefined;
      if (!id || seen.has(id)) continue;
      seen.add(id);
      const size = models.get(id)?.size ?? null;
      out.push({ id, distance: hit.distance, size });
    }
    return out.sort(comparePickCandidates);
  }

  /** A click (press and release without a frame). */
  performClickSelection(event: { clientX: number; clientY: number; shiftKey: boolean; ctrlKey: boolean; metaKey: boolean }): void {
    if (!this.engine.renderer || this.engine.manipulator?.isDragging()) return;
    if (!this.setRay(event.clientX, event.clientY)) return;
    const candidates = this.collectPickCandidates();
    const first = candidates[0];
    if (!first) {
      this.store.clearSelection();
      return;
    }
    const id = first.id;
    const objects = objectStore.getState().objects;
    if (event.shiftKey || event.ctrlKey || event.metaKey) {
      const members = getGroupMemberIds(objects, id);
      if (members.length > 1) {
        const selected = new Set(this.store.selectedObjectIds);
        if (members.every((m) => selected.has(m))) this.store.selectObjects(this.store.selectedObjectIds.filter((x) => !members.includes(x)));
        else this.store.selectObjects(unionSelectionIds(this.store.selectedObjectIds, members));
      } else {
        this.store.toggleSelectObject(id);
      }
      this.updateHighlights();
      return;
    }
    const { selectedObjectIds } = this.store;
    if (selectedObjectIds.length > 1 && selectedObjectIds.includes(id)) {
      this.store.setPrimarySelection(id);
      this.updateHighlights();
      return;
    }
    this.selectObject(id);
  }

  // ---- the selection frame ----------------------------------------------

  /** Ids inside the frame (client pixels), with groups; joined to the base with Shift. */
  areaSelectionIds(x1: number, y1: number, x2: number, y2: number, shift: boolean): string[] {
    const canvas = this.engine.renderer?.domElement;
    if (!canvas) return [];
    const { rect, width, height } = canvasBox(canvas);
    const left = Math.min(x1, x2) - rect.left;
    const right = Math.max(x1, x2) - rect.left;
    const top = Math.min(y1, y2) - rect.top;
    const bottom = Math.max(y1, y2) - rect.top;
    const camera = this.engine.getActiveCamera();
    const hit: string[] = [];
    for (const [mesh, , id] of this.pickableMeshes(this.engine.modelIndex())) {
      let touches = false;
      mesh.traverse((o) => {
        if (touches || !(o as Mesh).isMesh || o.userData.isEdgeLine) return;
        if (meshIntersectsScreenRect(o as Mesh, left, top, right, bottom, camera, width, height)) touches = true;
      });
      if (touches) hit.push(id);
    }
    const expanded = expandWithGroupMembers(objectStore.getState().objects, hit);
    return shift ? unionSelectionIds(this.baseSelection, expanded) : expanded;
  }

  private drawBox(x1: number, y1: number, x2: number, y2: number): void {
    if (typeof document === 'undefined') return;
    if (!this.box) {
      this.box = document.createElement('div');
      Object.assign(this.box.style, MARQUEE_STYLE);
      document.body.appendChild(this.box);
    }
    const s = this.box.style;
    s.left = `${Math.min(x1, x2)}px`;
    s.top = `${Math.min(y1, y2)}px`;
    s.width = `${Math.abs(x2 - x1)}px`;
    s.height = `${Math.abs(y2 - y1)}px`;
  }

  removeSelectionBox(): void {
    this.box?.remove();
    this.box = null;
  }

  get selectionBoxShown(): boolean {
    return this.box !== null;
  }

  /** Ends a press without a final step (resize, unmount, release elsewhere). */
  cancelPointer(): void {
    if (this.gesture.frameStarted) this.edgeFrame()?.cancel();
    this.gesture.cancel();
    this.removeSelectionBox();
  }

  /** The edge tool's frame hooks while the edge tool is on. */
  private edgeFrame(): EdgeFrameHooks | null {
    return this.store.toolMode === 'edge' ? (this.pressHooks.edgeFrame ?? null) : null;
  }

  // ---- mouse -------------------------------------------------------------

  /** Right presses of the annotation tools (pattern cycling, quarter turns); true when taken. */
  setAnnotationRightPressHandler(handler: AnnotationRightPressHandler | null): void {
    this.annotationRightPress = handler;
  }

  /** Adds a placement tool's pointer hooks; returns their removal. */
  addAnnotationToolHooks(hooks: AnnotationToolHooks): () => void {
    if (!this.toolHooks.includes(hooks)) this.toolHooks.push(hooks);
    return () => {
      const at = this.toolHooks.indexOf(hooks);
      if (at >= 0) this.toolHooks.splice(at, 1);
    };
  }

  setPressToolHooks(hooks: PressToolHooks): void {
    this.pressHooks = hooks;
  }

  /** Double click on one selected comment opens its editor (plugged in by the comments). */
  setCommentEditOpener(opener: ((id: string, canvasX: number, canvasY: number) => boolean) | null): void {
    this.commentEditOpener = opener;
  }

  private canvasPoint(e: MouseEvent): { x: number; y: number } {
    const rect = this.engine.renderer!.domElement.getBoundingClientRect();
    return { x: e.clientX - rect.left, y: e.clientY - rect.top };
  }

  /** The pointer in device coordinates and canvas pixels, into the reused vectors; false without a sized canvas. */
  private aimPointer(e: MouseEvent): boolean {
    const canvas = this.engine.renderer?.domElement;
    if (!canvas) return false;
    const { rect, width, height } = canvasBox(canvas);
    if (!(width > 0) || !(height > 0)) return false;
    this.pixel.set(e.clientX - rect.left, e.clientY - rect.top);
    this.ndc.set((this.pixel.x / width) * 2 - 1, -((this.pixel.y / height) * 2 - 1));
    this.canvasSize.set(width, height);
    return true;
  }

  private sidePanelResizing(): boolean {
    return typeof document !== 'undefined' && document.body.classList.contains('resizing-side-panel');
  }

  private resumePausedOrbit(): void {
    if (!this.rightCubeRotateControlsPaused) return;
    this.rightCubeRotateControlsPaused = false;
    const controls = this.engine.controls;
    if (controls && !this.engine.manipulator?.isDragging()) controls.enabled = true;
  }

  onMouseDown(e: MouseEvent): void {
    const engine = this.engine;
    if (!engine.renderer) return;
    if (engine.isWalkthroughActive && e.button === 0) {
      engine.walkthrough.beginDrag(e.clientX, e.clientY);
      return;
    }
    if (engine.isCameraKeyModeActive) return;
    engine.commitPendingWheelEdit();
    const p = this.canvasPoint(e);
    const port = engine.manipulator;
    if (e.button === 2) {
      const tool = this.store.toolMode;
      if (this.annotationRightPress?.(tool, e) || this.toolHooks.some((h) => h.rightPress?.(tool, e) === true)) {
        e.preventDefault();
        e.stopPropagation();
        return;
      }
      if (tool === 'rotate' && port && this.aimPointer(e) && port.tryReverseCubeClick(this.ndc, engine.getActiveCamera())) {
        this.rightCubeRotateControlsPaused = true;
        if (engine.controls) engine.controls.enabled = false;
        return;
      }
      if (engine.isOrthoLocked && !engine.isPointInSpaceNavigation(p.x, p.y)) engine.releaseOrthoLock();
    }
    if (e.button !== 0 || port?.isDragging()) return;
    if (engine.isPointInSpaceNavigation(p.x, p.y)) {
      engine.handleSpaceNavigationClick(p.x, p.y);
      return;
    }
    this.baseSelection = [...this.store.selectedObjectIds];
    if (engine.isInteractionLocked()) {
      // the click still selects; there is no frame in these modes
      this.pressOnCanvas = true;
      this.marqueeArmed = false;
      this.gesture.press(e.clientX, e.clientY);
      return;
    }
    if (this.pressHooks.paintPress?.(e)) {
      this.pressOnCanvas = true;
      this.marqueeArmed = false;
      this.gesture.press(e.clientX, e.clientY);
      return;
    }
    if (this.store.toolMode === 'edge' && this.pressHooks.edgePress?.(e)) return;
    if (port && this.selectedMesh && !engine.drags.paintPanelOpen() && this.aimPointer(e)) {
      const camera = engine.getActiveCamera();
      port.onMouseMove(this.ndc, camera);
      const anchor = engine.drags.computeManipulatorAnchor();
      const size = meshObjectSize(this.selectedMesh);
      if (anchor && port.onMouseDown(this.ndc, this.pixel, anchor, size, camera, this.canvasSize.x, this.canvasSize.y)) {
        engine.drags.beginDrag();
        return;
      }
      if (port.cubeClickHandledPeek()) return;
    }
    if (this.sidePanelResizing()) return;
    this.pressOnCanvas = true;
    this.marqueeArmed = true;
    this.gesture.press(e.clientX, e.clientY);
  }

  onMouseMove(e: MouseEvent): void {
    const engine = this.engine;
    if (engine.isWalkthroughActive) {
      engine.walkthrough.dragTo(e.clientX, e.clientY);
      return;
    }
    if (this.sidePanelResizing()) return;
    if ((e.buttons & 2) === 0) this.resumePausedOrbit();
    if (e.buttons === 0 && engine.renderer) {
      const p = this.canvasPoint(e);
      if (engine.updateSpaceNavigationHover(p.x, p.y)) {
        this.clearHover();
        return;
      }
    }
    if (engine.isInteractionLocked()) {
      if (this.gesture.active) this.gesture.move(e.clientX, e.clientY);
      return;
    }
    const port = engine.manipulator;
    if (port?.isDragging()) {
      if (!this.aimPointer(e)) return;
      const ctrl = e.ctrlKey || e.metaKey;
      engine.drags.updateShiftSnapCancelDuringDrag(e.shiftKey && !ctrl);
      port.onDrag(this.ndc, this.pixel, engine.getActiveCamera(), engine.drags.dragCentre, e.shiftKey, e.altKey, ctrl);
      return;
    }
    const edgeHover = this.store.toolMode === 'edge' && !engine.isCameraKeyModeActive ? this.pressHooks.edgeHover : undefined;
    if (e.buttons === 0 && engine.renderer && !edgeHover?.(e)) {
      const overHandle = !!port && this.aimPointer(e) && port.onMouseMove(this.ndc, engine.getActiveCamera());
      engine.renderer.domElement.style.cursor = overHandle ? 'pointer' : '';
      if (overHandle) this.clearHover();
      else this.updateHoverHighlight(e.clientX, e.clientY);
      const tool = this.store.toolMode;
      for (const hooks of this.toolHooks) hooks.move?.(tool, e);
    }
    if (!this.gesture.active) return;
    if ((e.buttons & 1) === 0) {
      this.cancelPointer();
      this.pressOnCanvas = false;
      return;
    }
    this.gesture.move(e.clientX, e.clientY);
    if (!this.gesture.frameStarted || !this.marqueeArmed) return;
    const o = this.gesture.origin;
    this.drawBox(o.x, o.y, e.clientX, e.clientY);
    const edgeFrame = this.edgeFrame();
    if (edgeFrame) edgeFrame.preview(o.x, o.y, e.clientX, e.clientY);
    else this.store.selectObjects(this.areaSelectionIds(o.x, o.y, e.clientX, e.clientY, e.shiftKey));
  }

  onMouseUp(e: MouseEvent): void {
    const engine = this.engine;
    if (engine.isWalkthroughActive && e.button === 0) {
      engine.walkthrough.endDrag();
      return;
    }
    if (e.button === 2) this.resumePausedOrbit();
    if (e.button !== 0) return;
    if (engine.drags.isDragActive) {
      engine.drags.finishDrag();
      this.refreshHoverAfterDrag(e);
      return;
    }
    const port = engine.manipulator;
    const usedByGizmo = (port?.consumeCubeClickHandled() ?? false) || (port?.consumeEdgeClickHandled() ?? false);
    if (!this.gesture.active || !this.pressOnCanvas) return;
    this.pressOnCanvas = false;
    const canvas = engine.renderer?.domElement;
    const onCanvas = !canvas || e.target === canvas || (e.target instanceof Node && canvas.contains(e.target));
    const o = this.gesture.origin;
    const kind = this.gesture.release(e.clientX, e.clientY);
    this.removeSelectionBox();
    if (kind === 'click') {
      const tool = this.store.toolMode;
      if (onCanvas && !usedByGizmo && this.toolHooks.some((h) => h.click?.(tool, e) === true)) return;
      if (onCanvas && !usedByGizmo) this.performClickSelection(e);
      return;
    }
    if (kind !== 'frame' || !this.marqueeArmed) return;
    const edgeFrame = this.edgeFrame();
    if (edgeFrame) {
      if (onCanvas) edgeFrame.finish(o.x, o.y, e.clientX, e.clientY, e.shiftKey);
      else edgeFrame.cancel();
    } else if (onCanvas) {
      this.store.selectObjects(this.areaSelectionIds(o.x, o.y, e.clientX, e.clientY, e.shiftKey));
      this.updateHighlights();
    }
  }

  /** The re-attached gizmos see where the pointer is. */
  private refreshHoverAfterDrag(e: MouseEvent): void {
    const port = this.engine.manipulator;
    if (port && this.aimPointer(e)) port.onMouseMove(this.ndc, this.engine.getActiveCamera());
  }

  onDoubleClick(e: MouseEvent): void {
    if (e.button !== 0) return;
    if (this.engine.manipulator?.isAnyHandleHovered()) return;
    const ids = this.store.selectedObjectIds;
    if (ids.length === 0) return;
    if (ids.length === 1 && this.engine.modelOf(ids[0])?.type === 'comment' && this.engine.renderer) {
      const p = this.canvasPoint(e);
      if (this.commentEditOpener?.(ids[0], p.x, p.y)) return;
    }
    this.engine.focusOnSelection();
  }
}
