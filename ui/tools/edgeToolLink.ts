// Joins the edge tools to the engine's `edge` tool mode: the tool of the primary
// selection is shown on it, presses, hover, frames, wheel and typed input reach it,
// its value label floats over the canvas, and leaving the mode takes it away.
import { Vector2, type Camera, type Object3D, type Vector3 } from 'three';
import { boxFaceEdgeIndices } from '../geometry/halfSpaceSolid';
import { editorStore } from '../model/editorStore';
import { objectStore, selectedPlainsPrimaryFirst } from '../model/objectStore';
import type { ObjectPlain, SlantCut } from '../model/types';
import type { RendererLike } from '../viewport/platform';
import type { PressToolHooks } from '../viewport/viewSelection';
import { collectBoxEdgesInRect, planFramedEdgeSelection, type FramedEdge } from './edgeFrameSelection';
import { boxEdgeNear, boxEdgeSegments, boxFaceAt, nearestBoxEdgeIndex, rimAtLocalPoint } from './edgePicking';
import { EdgeScenePicks, type PartHit } from './edgeScenePicks';
import { EdgeToolSet, edgeToolKindOf, slantSectionOf } from './edgeToolSet';
import type { EdgeToolPointer } from './edgeToolTypes';
import { EdgeValueLabel } from './edgeValueLabel';
import type { Manipulator } from './Manipulator';
import type { HoverPickOptions, HoverTarget } from './pickHover';
import { SlantHoverOverlay } from './slantHoverOverlay';

/** A press this near a box edge (metres) selects it. */
export const EDGE_CLICK_TOLERANCE = 0.01;

const ALL_BOX_EDGES = Array.from({ length: 12 }, (_, i) => i);

/** What the edge tools need of the engine. */
export interface EdgeToolEngine {
  readonly renderer: RendererLike | null;
  readonly controls: { enabled: boolean } | null;
  readonly stage: { readonly scene: Object3D };
  readonly selection: { setPressToolHooks(hooks: PressToolHooks): void };
  getActiveCamera(): Camera;
  getMesh(id: string): Object3D | null;
  selectObject(id: string): void;
  addFrameHook(hook: (time: number, camera: Camera) => void): () => void;
  /** Ends the engine's pending wheel series (its steps on the cones included) as one undo step. */
  commitPendingWheelEdit(): void;
  /** Picks the hover target at the pointer and shows it as the hover marker. */
  showHoverTarget(ndc: { x: number; y: number }, width: number, height: number, options: HoverPickOptions): HoverTarget | null;
  /** Shows world segments as the hover marker (face edges, framed edges). */
  showHoverSegments(segments: readonly [Vector3, Vector3][]): void;
  hideHoverMarker(): void;
}

export interface EdgeToolLink {
  readonly set: EdgeToolSet;
  readonly label: EdgeValueLabel;
  readonly overlay: SlantHoverOverlay;
  dispose(): void;
}

const inEdgeMode = () => editorStore.getState().toolMode === 'edge';

const plainOf = (id: string): ObjectPlain | null => objectStore.getState().objects.find((o) => o.id === id)?.toPlain() ?? null;

/** Hover picks edges of the parts with edge or rim tools only. */
const EDGE_HOVER_OPTIONS: HoverPickOptions = {
  includeEdges: true,
  includeVertices: false,
  edgeObjectFilter: (id) => {
    const type = objectStore.getState().objects.find((o) => o.id === id)?.type;
    const kind = type ? edgeToolKindOf(type) : null;
    return kind === 'box' || kind === 'rim';
  },
};

export function linkEdgeTools(engine: EdgeToolEngine, manipulator: Manipulator | null): EdgeToolLink {
  let dirty = true;
  const set = new EdgeToolSet({
    store: () => objectStore.getState(),
    onChanged: () => (dirty = true),
    endWheelSeries: () => engine.commitPendingWheelEdit(),
  });
  for (const o of set.objects()) engine.stage.scene.add(o);
  const overlay = new SlantHoverOverlay();
  engine.stage.scene.add(overlay.mesh);
  const label = new EdgeValueLabel(set);
  const size = new Vector2();
  const picks = new EdgeScenePicks((id) => engine.getMesh(id));

  /** Canvas size in CSS pixels, or null before the canvas has one. */
  const canvasSize = (): { width: number; height: number } | null => {
    const renderer = engine.renderer;
    if (!renderer) return null;
    const { x: width, y: height } = renderer.getSize(size);
    return width > 0 && height > 0 ? { width, height } : null;
  };

  const pointerOf = (e: MouseEvent): EdgeToolPointer | null => {
    const box = canvasSize();
    if (!box) return null;
    const r = engine.renderer!.domElement.getBoundingClientRect();
    const pixel = { x: e.clientX - r.left, y: e.clientY - r.top };
    const camera = engine.getActiveCamera();
    camera.updateMatrixWorld();
    const ndc = { x: (pixel.x / box.width) * 2 - 1, y: 1 - (pixel.y / box.height) * 2 };
    return { ndc, pixel, camera, width: box.width, height: box.height, shift: e.shiftKey };
  };

  // the tool follows the primary selection while the mode is on
  const sync = () => {
    dirty = false;
    const primary = inEdgeMode() ? (selectedPlainsPrimaryFirst()[0] ?? null) : null;
    if (!primary || !set.attach(primary)) set.detach();
  };
  const unsubscribe = [objectStore.subscribe(() => (dirty = true)), editorStore.subscribe(() => (dirty = true))];

  /** Another part becomes the selection and its tool is shown at once, for the same press to pick on it. */
  const selectPart = (id: string) => {
    set.box.clearRemoteSelections();
    overlay.clear();
    engine.selectObject(id);
    sync();
  };

  const slantPartOf = (plain: ObjectPlain) => ({
    id: plain.id,
    size: plain.size,
    slantCuts: (plain as { slantCuts?: SlantCut[] }).slantCuts ?? [],
    crossSection: slantSectionOf(plain.type)!,
  });

  /** A press on an end-cut part takes the press: it becomes the selection and its end under the pointer is picked. */
  const tryHandleSlantEndMouseDown = (hit: PartHit, primaryId: string | undefined): boolean => {
    const end = picks.resolveSlantEndOnMesh(hit.object, hit.mesh);
    if (hit.object.id !== primaryId) selectPart(hit.object.id);
    if (end !== null && set.activeKind() === 'slant') set.slant.selectEndByIndex(end);
    return true;
  };

  /** The box or rim edge within the hover radius of the pointer (locked parts skipped): its part, point and box edge. */
  const hoveredEdgeAt = (pointer: EdgeToolPointer): { part: ObjectPlain; local: Vector3; edge: number } | null => {
    const target = engine.showHoverTarget(pointer.ndc, pointer.width, pointer.height, EDGE_HOVER_OPTIONS);
    if (target?.kind !== 'edge') return null;
    const part = plainOf(target.objectId);
    const mesh = engine.getMesh(target.objectId);
    if (!part || !mesh) return null;
    mesh.updateWorldMatrix(true, false);
    const toLocal = (p: Vector3) => mesh.worldToLocal(p.clone());
    const edge = edgeToolKindOf(part.type) === 'box' ? nearestBoxEdgeIndex(toLocal(target.start), toLocal(target.end), part.size) : -1;
    return { part, local: toLocal(target.point), edge };
  };

  /**
   * A press on a part picks what it cuts: the edge under the pointer (the hovered one,
   * else a box edge within 10 mm of the pressed point), else the pressed face's four
   * edges (all twelve with Ctrl), the rim on the pressed side, or the end the ray points
   * at. A press on another part selects it and picks on it at once; Shift on another
   * board with a board selected adds remote edges instead; a press on the floor drops
   * the remote edges. Locked parts are looked through.
   */
  const pickOnPart = (pointer: EdgeToolPointer, ctrl: boolean): boolean => {
    const primary = selectedPlainsPrimaryFirst()[0];
    picks.aim(pointer.ndc, pointer.camera);
    let pick = hoveredEdgeAt(pointer);
    if (!pick) {
      const primaryMesh = primary ? engine.getMesh(primary.id) : null;
      if (primary && primaryMesh && set.activeKind() === 'slant') {
        const end = picks.resolveSlantEndOnMesh(primary, primaryMesh);
        if (end !== null) {
          set.slant.selectEndByIndex(end);
          return true;
        }
      }
      const hit = picks.partUnder({ pickableOnly: true });
      if (!hit) {
        set.box.clearRemoteSelections();
        return false;
      }
      if (edgeToolKindOf(hit.object.type) === 'slant') return tryHandleSlantEndMouseDown(hit, primary?.id);
      const local = hit.mesh.worldToLocal(hit.point.clone());
      pick = { part: hit.object, local, edge: boxEdgeNear(local, hit.object.size, EDGE_CLICK_TOLERANCE) };
    }
    const { part, local, edge } = pick;
    const kind = edgeToolKindOf(part.type);
    if (!kind) return false;
    const same = part.id === primary?.id;
    const { id, size: s, position, quaternion } = part;
    const faceEdges = () => (ctrl ? ALL_BOX_EDGES : boxFaceEdgeIndices(boxFaceAt(local, s)));
    if (!same && pointer.shift && kind === 'box' && primary && edgeToolKindOf(primary.type) === 'box') {
      if (edge >= 0) set.box.toggleRemoteEdge(id, edge, s, position, quaternion);
      else set.box.addRemoteEdges(id, faceEdges(), s, position, quaternion);
      return true;
    }
    if (!same) selectPart(id);
    else if (!pointer.shift) set.box.clearRemoteSelections();
    const additive = same && pointer.shift === true;
    if (kind === 'rim') set.rim.selectEdgeByIndex(rimAtLocalPoint(local));
    else if (edge >= 0) set.box.selectEdgeByIndex(edge, null, additive);
    else set.box.selectEdgesByIndices(faceEdges(), additive);
    return true;
  };

  /**
   * The hover in the edge mode: nothing over a cone; the primary end-cut part's end under
   * the pointer; else the hover target with edges, where another end-cut part shows
   * the end under the pointer and a face of a lumber or board its four edges.
   */
  const hoverAt = (pointer: EdgeToolPointer): void => {
    if (set.isHoveringCone()) {
      set.slant.setHoveredEnd(null);
      overlay.clear();
      engine.hideHoverMarker();
      return;
    }
    picks.aim(pointer.ndc, pointer.camera);
    const primary = selectedPlainsPrimaryFirst()[0];
    const primaryMesh = primary ? engine.getMesh(primary.id) : null;
    if (set.activeKind() === 'slant' && primary && primaryMesh) {
      const end = picks.resolveSlantEndOnMesh(primary, primaryMesh);
      set.slant.setHoveredEnd(end);
      if (end !== null) {
        overlay.clear();
        engine.hideHoverMarker();
        return;
      }
    }
    const target = engine.showHoverTarget(pointer.ndc, pointer.width, pointer.height, EDGE_HOVER_OPTIONS);
    if (target?.kind !== 'face') {
      overlay.clear();
      return;
    }
    const plain = plainOf(target.objectId);
    const mesh = engine.getMesh(target.objectId);
    const kind = plain ? edgeToolKindOf(plain.type) : null;
    if (plain && mesh && kind === 'slant' && plain.id !== primary?.id) {
      engine.hideHoverMarker();
      const end = picks.resolveSlantEndOnMesh(plain, mesh);
      if (end === null) overlay.clear();
      else overlay.show(slantPartOf(plain), end, mesh);
      return;
    }
    overlay.clear();
    if (plain && mesh && kind === 'box' && !target.isAnnotationHandle) {
      const local = mesh.worldToLocal(target.point.clone());
      const segments = boxEdgeSegments(boxFaceEdgeIndices(boxFaceAt(local, plain.size)), plain.size);
      engine.showHoverSegments(segments.map(([a, b]): [Vector3, Vector3] => [mesh.localToWorld(a), mesh.localToWorld(b)]));
      return;
    }
    // a face of any other part shows nothing here
    engine.hideHoverMarker();
  };

  /** The lumber and board edges a frame between two client points touches. */
  const framedEdges = (x1: number, y1: number, x2: number, y2: number): FramedEdge[] => {
    const box = canvasSize();
    if (!box) return [];
    const r = engine.renderer!.domElement.getBoundingClientRect();
    const rect = {
      left: Math.min(x1, x2) - r.left, right: Math.max(x1, x2) - r.left, top: Math.min(y1, y2) - r.top, bottom: Math.max(y1, y2) - r.top,
    };
    return collectBoxEdgesInRect(picks.frameParts(), engine.getActiveCamera(), rect, box.width, box.height);
  };

  /** The edges a frame would take show as the hover marker while it is drawn. */
  const updateAreaEdgeSelectionPreview = (edges: FramedEdge[]): void => {
    if (edges.length === 0) engine.hideHoverMarker();
    else engine.showHoverSegments(edges.map((edge): [Vector3, Vector3] => [edge.start, edge.end]));
  };

  /** A released frame: the edges go to the primary's tool, or the first framed part is selected for them. */
  const performAreaEdgeSelection = (edges: FramedEdge[], shift: boolean): void => {
    if (dirty) sync();
    const primary = selectedPlainsPrimaryFirst()[0];
    const plan = planFramedEdgeSelection(edges, primary ? { id: primary.id, isBox: edgeToolKindOf(primary.type) === 'box' } : null, shift);
    if (!plan) return;
    if (plan.selectTarget) selectPart(plan.target);
    else if (plan.clearRemote) set.box.clearRemoteSelections();
    if (set.activeKind() !== 'box') return;
    if (plan.edges.length > 0) set.box.selectEdgesByIndices(plan.edges, plan.additive);
    for (const remote of plan.remote) {
      const part = plainOf(remote.objectId);
      if (part) set.box.addRemoteEdges(part.id, remote.indices, part.size, part.position, part.quaternion);
    }
  };

  // a cone drag owns the pointer until the release
  const onDragMove = (e: MouseEvent) => {
    const pointer = pointerOf(e);
    if (pointer) set.onDrag(pointer);
  };
  const endDrag = () => {
    window.removeEventListener('mousemove', onDragMove);
    window.removeEventListener('mouseup', endDrag);
    set.onMouseUp();
    if (engine.controls) engine.controls.enabled = true;
  };

  engine.selection.setPressToolHooks({
    edgePress: (e) => {
      if (dirty) sync();
      const pointer = pointerOf(e);
      if (!pointer || !set.activeTool()) return false;
      const press = set.onMouseDown(pointer);
      if (press === 'drag') {
        if (engine.controls) engine.controls.enabled = false;
        window.addEventListener('mousemove', onDragMove);
        window.addEventListener('mouseup', endDrag);
        return true;
      }
      if (press === 'click') return true;
      return pickOnPart(pointer, e.ctrlKey || e.metaKey);
    },
    edgeHover: (e) => {
      if (dirty) sync();
      if (set.isDragging()) return true;
      const pointer = pointerOf(e);
      if (!pointer) return false;
      const onHandle = set.onMouseMove(pointer);
      engine.renderer!.domElement.style.cursor = onHandle ? 'pointer' : '';
      hoverAt(pointer);
      return true;
    },
    edgeFrame: {
      preview: (x1, y1, x2, y2) => updateAreaEdgeSelectionPreview(framedEdges(x1, y1, x2, y2)),
      finish: (x1, y1, x2, y2, shift) => {
        engine.hideHoverMarker();
        performAreaEdgeSelection(framedEdges(x1, y1, x2, y2), shift);
      },
      cancel: () => engine.hideHoverMarker(),
    },
  });

  // the value label floats over the canvas
  const follow = () => {
    const parent = engine.renderer?.domElement.parentElement ?? null;
    if (parent && label.element.parentElement !== parent) parent.appendChild(label.element);
  };

  manipulator?.setEdgeValueInput((char) => inEdgeMode() && set.beginHoveredValueInputWithChar(char));

  const removeFrameHook = engine.addFrameHook((_time, camera) => {
    follow();
    if (dirty) sync();
    if (!inEdgeMode()) overlay.clear();
    const renderer = engine.renderer;
    if (!renderer) return;
    const { x: width, y: height } = renderer.getSize(size);
    set.updateScale(camera, width, height);
    label.render(camera, width, height);
  });

  return {
    set,
    label,
    overlay,
    dispose: () => {
      removeFrameHook();
      for (const u of unsubscribe) u();
      engine.selection.setPressToolHooks({});
      manipulator?.setEdgeValueInput(null);
      for (const o of set.objects()) o.removeFromParent();
      set.dispose();
      overlay.dispose();
      label.dispose();
    },
  };
}
