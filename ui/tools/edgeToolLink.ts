// Joins the edge tools to the engine's `edge` tool mode: the tool of the primary
// selection is shown on it, pointer, wheel and typed input reach it, its value label
// floats over the canvas, and leaving the mode takes it away.
import { Raycaster, Vector2, Vector3, type Camera, type Mesh, type Object3D } from 'three';
import { boxEdgeEndpoints, boxFaceEdgeIndices } from '../geometry/halfSpaceSolid';
import { editorStore } from '../model/editorStore';
import { objectStore, selectedPlainsPrimaryFirst } from '../model/objectStore';
import type { ObjectPlain, SlantCut } from '../model/types';
import type { RendererLike } from '../viewport/platform';
import type { PressToolHooks } from '../viewport/viewSelection';
import { rimAtLocalPoint, slantEndAtRay } from './edgePicking';
import { EdgeToolSet, edgeToolKindOf, slantSectionOf } from './edgeToolSet';
import type { EdgeToolPointer } from './edgeToolTypes';
import { EdgeValueLabel } from './edgeValueLabel';
import { CanvasHoverFollower } from './canvasHoverFollower';
import type { Manipulator } from './Manipulator';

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
  addFrameHook(hook: (time: number, camera: Camera) => void): () => void;
  /** Undo, redo and unmount end the edge tools' wheel series first. */
  addWheelEditCommitter(commit: () => void): () => void;
}

export interface EdgeToolLink {
  readonly set: EdgeToolSet;
  readonly label: EdgeValueLabel;
  dispose(): void;
}

const inEdgeMode = () => editorStore.getState().toolMode === 'edge';

export function linkEdgeTools(engine: EdgeToolEngine, manipulator: Manipulator | null): EdgeToolLink {
  let dirty = true;
  const set = new EdgeToolSet({ store: () => objectStore.getState(), onChanged: () => (dirty = true) });
  for (const o of set.objects()) engine.stage.scene.add(o);
  const label = new EdgeValueLabel(set);
  const size = new Vector2();
  const raycaster = new Raycaster();

  const pointerOf = (e: MouseEvent): EdgeToolPointer | null => {
    const renderer = engine.renderer;
    if (!renderer) return null;
    const r = renderer.domElement.getBoundingClientRect();
    const { x: width, y: height } = renderer.getSize(size);
    if (!(width > 0 && height > 0)) return null;
    const pixel = { x: e.clientX - r.left, y: e.clientY - r.top };
    const camera = engine.getActiveCamera();
    camera.updateMatrixWorld();
    return { ndc: { x: (pixel.x / width) * 2 - 1, y: 1 - (pixel.y / height) * 2 }, pixel, camera, width, height, shift: e.shiftKey };
  };

  // the tool follows the primary selection while the mode is on
  const sync = () => {
    dirty = false;
    const primary = inEdgeMode() ? (selectedPlainsPrimaryFirst()[0] ?? null) : null;
    if (!primary || !set.attach(primary)) set.detach();
  };
  const unsubscribe = [objectStore.subscribe(() => (dirty = true)), editorStore.subscribe(() => (dirty = true))];

  const rayAt = (pointer: EdgeToolPointer) => {
    raycaster.setFromCamera(new Vector2(pointer.ndc.x, pointer.ndc.y), pointer.camera);
    return raycaster;
  };

  /** The nearest visible part surface under the ray (outlines and labels do not count). */
  const partUnder = (skip: string | null = null): { object: ObjectPlain; mesh: Object3D; point: Vector3; distance: number } | null => {
    let best: { object: ObjectPlain; mesh: Object3D; point: Vector3; distance: number } | null = null;
    for (const o of objectStore.getState().objects) {
      if (o.id === skip || !o.visible) continue;
      const mesh = engine.getMesh(o.id);
      if (!mesh || !mesh.visible) continue;
      const hit = raycaster.intersectObject(mesh, true).find((h) => (h.object as Mesh).isMesh === true);
      if (hit && (!best || hit.distance < best.distance)) best = { object: o.toPlain(), mesh, point: hit.point, distance: hit.distance };
    }
    return best;
  };

  /** The end of the primary end-cut part under the ray, unless another part covers it. */
  const slantEndUnder = (primary: ObjectPlain, mesh: Object3D): number | null => {
    const section = slantSectionOf(primary.type);
    if (!section) return null;
    const cuts = (primary as { slantCuts?: SlantCut[] }).slantCuts ?? [];
    const localRay = raycaster.ray.clone().applyMatrix4(mesh.matrixWorld.clone().invert());
    const end = slantEndAtRay(localRay, primary.size, section, cuts);
    if (!end) return null;
    const at = mesh.localToWorld(localRay.at(end.distance, new Vector3()));
    const cover = partUnder(primary.id);
    return cover && cover.distance < raycaster.ray.origin.distanceTo(at) ? null : end.end;
  };

  /** The box edge within reach of a local point, or -1. */
  const boxEdgeNear = (local: Vector3, partSize: ObjectPlain['size']): number => {
    let best = -1;
    let bestDistance = EDGE_CLICK_TOLERANCE;
    for (let i = 0; i < 12; i++) {
      const ends = boxEdgeEndpoints(i, partSize);
      if (!ends) continue;
      const [p, q] = ends.map((v) => new Vector3(v.x, v.y, v.z));
      const along = q.clone().sub(p);
      const t = Math.min(1, Math.max(0, local.clone().sub(p).dot(along) / along.lengthSq()));
      const d = local.distanceTo(p.clone().addScaledVector(along, t));
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return best;
  };

  /** The box face (+x, -x, +y, -y, +z, -z) whose plane lies nearest a local point. */
  const boxFaceAt = (local: Vector3, partSize: ObjectPlain['size']): number => {
    const gaps = [
      partSize.x / 2 - Math.abs(local.x), partSize.y / 2 - Math.abs(local.y), partSize.z / 2 - Math.abs(local.z),
    ].map(Math.abs);
    const axis = gaps.indexOf(Math.min(...gaps));
    return axis * 2 + ((local.getComponent(axis) >= 0) ? 0 : 1);
  };

  /**
   * A press on a part picks what it cuts: on the primary the box edge near the press
   * (else the pressed face's four edges, all twelve with Ctrl), the rim on the pressed
   * side, or the end the ray points at; Shift on another board adds remote edges; a
   * press on the floor drops the remote edges.
   */
  const pickOnPart = (pointer: EdgeToolPointer, ctrl: boolean): boolean => {
    const primary = selectedPlainsPrimaryFirst()[0];
    const mesh = primary ? engine.getMesh(primary.id) : null;
    const kind = set.activeKind();
    if (!primary || !mesh || !kind) return false;
    rayAt(pointer);
    if (kind === 'slant') {
      const end = slantEndUnder(primary, mesh);
      if (end === null) return false;
      set.slant.selectEndByIndex(end);
      return true;
    }
    const hit = partUnder();
    if (!hit) {
      set.box.clearRemoteSelections();
      return false;
    }
    const local = hit.mesh.worldToLocal(hit.point.clone());
    if (hit.object.id !== primary.id) {
      if (!pointer.shift || kind !== 'box' || edgeToolKindOf(hit.object.type) !== 'box') return false;
      const { id, size: s, position, quaternion } = hit.object;
      const edge = boxEdgeNear(local, s);
      if (edge >= 0) set.box.toggleRemoteEdge(id, edge, s, position, quaternion);
      else set.box.addRemoteEdges(id, ctrl ? ALL_BOX_EDGES : boxFaceEdgeIndices(boxFaceAt(local, s)), s, position, quaternion);
      return true;
    }
    if (kind === 'rim') {
      set.rim.selectEdgeByIndex(rimAtLocalPoint(local));
      return true;
    }
    if (!pointer.shift) set.box.clearRemoteSelections();
    const edge = boxEdgeNear(local, primary.size);
    if (edge >= 0) set.box.selectEdgeByIndex(edge, null, pointer.shift === true);
    else set.box.selectEdgesByIndices(ctrl ? ALL_BOX_EDGES : boxFaceEdgeIndices(boxFaceAt(local, primary.size)), pointer.shift === true);
    return true;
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
  });

  const onHover = (e: MouseEvent) => {
    if (e.buttons !== 0 || set.isDragging() || !inEdgeMode()) return;
    const pointer = pointerOf(e);
    if (!pointer) return;
    const onHandle = set.onMouseMove(pointer);
    if (onHandle && engine.renderer) engine.renderer.domElement.style.cursor = 'pointer';
    // the end under the pointer lights up unless a cone is hovered
    if (set.activeKind() !== 'slant') return;
    const primary = selectedPlainsPrimaryFirst()[0];
    const mesh = primary ? engine.getMesh(primary.id) : null;
    if (onHandle || !primary || !mesh) {
      set.slant.setHoveredEnd(null);
      return;
    }
    rayAt(pointer);
    set.slant.setHoveredEnd(slantEndUnder(primary, mesh));
  };
  const hover = new CanvasHoverFollower(() => engine.renderer?.domElement ?? null, onHover);
  // the wheel over a hovered cone edits its distance instead of zooming
  const onWheel = (e: WheelEvent) => {
    const canvas = hover.canvas;
    if (!canvas || e.target !== canvas || !inEdgeMode() || !set.isHoveringCone()) return;
    if (!set.applyWheelAdjustment(e.deltaY < 0 ? 1 : -1)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
  };
  window.addEventListener('wheel', onWheel, { capture: true, passive: false });
  const follow = () => {
    const parent = hover.follow();
    if (parent && label.element.parentElement !== parent) parent.appendChild(label.element);
  };

  const removeCommitter = engine.addWheelEditCommitter(() => set.commitPendingWheel());
  manipulator?.setEdgeValueInput((char) => inEdgeMode() && set.beginHoveredValueInputWithChar(char));

  const removeFrameHook = engine.addFrameHook((_time, camera) => {
    follow();
    if (dirty) sync();
    const renderer = engine.renderer;
    if (!renderer) return;
    const { x: width, y: height } = renderer.getSize(size);
    set.updateScale(camera, width, height);
    label.render(camera, width, height);
  });

  return {
    set,
    label,
    dispose: () => {
      removeFrameHook();
      removeCommitter();
      for (const u of unsubscribe) u();
      window.removeEventListener('wheel', onWheel, { capture: true });
      hover.dispose();
      engine.selection.setPressToolHooks({});
      manipulator?.setEdgeValueInput(null);
      for (const o of set.objects()) o.removeFromParent();
      set.dispose();
      label.dispose();
    },
  };
}
