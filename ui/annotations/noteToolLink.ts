// Joins comments, text boards, pictures and part labels to the engine: the
// placement tools with their previews and right-click turns, the comment
// editor opened by a click or a double click, the comment handles and their
// drags, the part-name labels, and the per-frame scaling of every annotation.
import { Plane, Quaternion, Raycaster, Vector2, Vector3, type Camera, type Object3D } from 'three';
import { editorStore, type PictureData } from '../model/editorStore';

import type { CommentModel } from '../model/models';
import { objectStore } from '../model/objectStore';
import { createCommentPlain, createTextBoardPlain } from '../model/records';
import type { Quat, Vec3 } from '../model/types';
import { t } from '../foundation/i18n';
import { computePointSnap } from '../tools/snapMove';
import { pickHoverTarget, type HoverTarget } from '../tools/pickHover';
import { pickLookupOf, snapModelsOf } from '../tools/pickLookup';
import type { EditorEngine } from '../viewport/EditorEngine';
import { updateAnnotationMeshes, DRAG_ARROW_POINT } from './annotationFrame';
import { pixelSizeAt } from './pixelSize';
import { createCommentMesh } from './commentMesh';
import { createPictureMesh } from './pictureMesh';
import { createTextBoardMesh } from './textBoardMesh';
import { makePreviewLook, PreviewSlot } from './notePreviews';
import {
  COMMENT_TEXT_OFFSET,
  faceKeyFromMaterialIndex,
  floorQuaternion,
  nextCommentDispPattern,
  picturePlacementOnFace,
  picturePlacementOnFloor,
  quaternionFromCommentDispPattern,
  textBoardFaceQuaternion,
  type PicturePlacement,
} from './notePlacement';
import { PartsLabelManager } from './PartsLabelManager';

const quat = (q: Quaternion): Quat => ({ x: q.x, y: q.y, z: q.z, w: q.w });
const vec = (v: Vector3): Vec3 => ({ x: v.x, y: v.y, z: v.z });
const FLOOR = new Plane(new Vector3(0, 1, 0), 0);
const COMMENT_PREVIEW_MARKER_PX = 5;

/** Where a hover target places a point: the vertex, the face point or the edge point. */
export function hoverPlacementPoint(target: HoverTarget | null): Vector3 | null {
  if (!target) return null;
  if (target.kind === 'vertex') return target.position.clone();
  return target.point.clone();
}

interface Pointer {
  ndc: Vector2;
  canvas: { x: number; y: number };
  width: number;
  height: number;
}

export class NoteToolLink {
  readonly labels = new PartsLabelManager();
  private commentPattern = 1;
  private textBoardStep = 0;
  private readonly commentPreview: PreviewSlot;
  private readonly textBoardPreview: PreviewSlot;
  private readonly picturePreview: PreviewSlot;
  private readonly raycaster = new Raycaster();
  private readonly cleanups: (() => void)[] = [];
  private handleDrag: { id: string; handle: string; position: Vec3; arrowPoint: Vec3; result: { position: Vec3; arrowPoint: Vec3 } | null } | null = null;

  constructor(private readonly engine: EditorEngine) {
    const scene = () => engine.stage.scene;
    this.commentPreview = new PreviewSlot(scene);
    this.textBoardPreview = new PreviewSlot(scene);
    this.picturePreview = new PreviewSlot(scene);
  }

  link(): this {
    const engine = this.engine;
    this.labels.init();
    this.cleanups.push(
      engine.addMeshListener({
        added: (id, mesh, model) => this.labels.attachLabel(id, mesh, model),
        removed: (id) => this.labels.detachLabel(id),
        modelReplaced: (id, model) => this.labels.replaceModelRef(id, model),
        refresh: (id) => this.labels.refreshLabel(id),
      }),
    );
    for (const [id, mesh] of engine.meshEntries()) {
      const model = engine.modelOf(id);
      if (model) this.labels.attachLabel(id, mesh, model);
    }
    this.cleanups.push(
      engine.addFrameHook((_time, camera) => this.frame(camera)),
      engine.addSceneStateHook((camera, _width, height, options) => updateAnnotationMeshes(engine, camera, height, options)),
      engine.selection.addAnnotationToolHooks({
        click: (tool, e) => this.click(tool, e),
        move: (tool, e) => this.move(tool, e),
        rightPress: (tool) => this.rightPress(tool),
      }),
      editorStore.subscribe((s, prev) => {
        if (s.toolMode !== prev.toolMode) this.toolChanged(prev.toolMode);
        if (s.selectedObjectIds !== prev.selectedObjectIds) this.setActiveHandle(null);
        if (s.pendingCommentPlacement && !prev.pendingCommentPlacement) this.commentPreview.clear();
      }),
    );
    engine.selection.setCommentEditOpener((id, x, y) => this.openCommentEditor(id, x, y));
    engine.drags.moveOverride = {
      begin: () => this.beginHandleDrag(),
      move: (point, startCentre) => this.moveHandle(point, startCentre),
      end: () => this.endHandleDrag(),
    };
    return this;
  }

  dispose(): void {
    while (this.cleanups.length > 0) this.cleanups.pop()!();
    this.engine.selection.setCommentEditOpener(null);
    this.engine.drags.moveOverride = null;
    this.labels.dispose();
    this.clearPreviews();
  }

  private clearPreviews(): void {
    this.commentPreview.clear();
    this.textBoardPreview.clear();
    this.picturePreview.clear();
  }

  private toolChanged(previous: string): void {
    this.clearPreviews();
    if (previous === 'addComment') this.commentPattern = 1;
    if (previous === 'addTextBoard') this.textBoardStep = 0;
    this.setActiveHandle(null);
  }

  // ---- pointer ---------------------------------------------------------------

  private pointerOf(e: MouseEvent): Pointer | null {
    const canvas = this.engine.renderer?.domElement;
    if (!canvas) return null;
    const rect = canvas.getBoundingClientRect();
    const width = rect.width || canvas.clientWidth;
    const height = rect.height || canvas.clientHeight;
    if (!(width > 0) || !(height > 0)) return null;
    const x = e.clientX - rect.left;
    const y = e.clientY - rect.top;
    return { ndc: new Vector2((x / width) * 2 - 1, -((y / height) * 2 - 1)), canvas: { x, y }, width, height };
  }

  private hoverTarget(p: Pointer, includeVertices: boolean): HoverTarget | null {
    const engine = this.engine;
    const meshes = (function* () {
      for (const [, mesh] of engine.meshEntries()) yield mesh;
    })();
    const source = { modelOf: (id: string) => engine.modelOf(id) };
    return pickHoverTarget(p.ndc, engine.getActiveCamera(), p.width, p.height, meshes, { includeVertices, includeEdges: includeVertices }, pickLookupOf(source));
  }

  private floorPoint(p: Pointer): Vector3 | null {
    this.raycaster.setFromCamera(p.ndc, this.engine.getActiveCamera());
    return this.raycaster.ray.intersectPlane(FLOOR, new Vector3());
  }

  private move(tool: string, e: MouseEvent): void {
    if (tool !== 'addComment' && tool !== 'addTextBoard' && tool !== 'addPicture') return;
    const p = this.pointerOf(e);
    if (!p) return;
    if (tool === 'addComment') this.updateCommentPreview(p);
    else if (tool === 'addTextBoard') this.updateTextBoardPreview(p);
    else this.updatePicturePreview(p);
  }

  private click(tool: string, e: MouseEvent): boolean {
    if (tool === 'move') return this.tryHandleCommentHandleClick(e);
    if (tool !== 'addComment' && tool !== 'addTextBoard' && tool !== 'addPicture') return false;
    const p = this.pointerOf(e);
    if (!p) return true;
    if (tool === 'addComment') this.beginCommentPlacementAt(p);
    else if (tool === 'addTextBoard') this.handleTextBoardPlacementClick(p);
    else this.handlePicturePlacementClick(p);
    return true;
  }

  private rightPress(tool: string): boolean {
    if (tool === 'addComment') {
      this.commentPattern = nextCommentDispPattern(this.commentPattern);
      this.commentPreview.clear();
      return true;
    }
    if (tool === 'addTextBoard') {
      this.textBoardStep = (this.textBoardStep + 1) % 4;
      this.textBoardPreview.clear();
      return true;
    }
    if (tool === 'addPicture') {
      editorStore.getState().cyclePicturePlacementRotation();
      return true;
    }
    return false;
  }

  // ---- comments --------------------------------------------------------------

  private updateCommentPreview(p: Pointer): void {
    if (editorStore.getState().pendingCommentPlacement) return;
    const point = hoverPlacementPoint(this.hoverTarget(p, true));
    if (!point) {
      this.commentPreview.clear();
      return;
    }
    const key = `${Math.round(point.x * 1000)},${Math.round(point.y * 1000)},${Math.round(point.z * 1000)}|${this.commentPattern}`;
    if (this.commentPreview.key === key) return;
    const plain = createCommentPlain(t('objects.defaultComment'), vec(point), {
      position: { x: point.x + COMMENT_TEXT_OFFSET.x, y: point.y + COMMENT_TEXT_OFFSET.y, z: point.z + COMMENT_TEXT_OFFSET.z },
      quaternion: quat(quaternionFromCommentDispPattern(this.commentPattern)),
    });
    const mesh = createCommentMesh(plain);
    makePreviewLook(mesh, 0.4);
    mesh.userData.previewArrowPoint = point;
    this.commentPreview.show(mesh, key);
  }

  private beginCommentPlacementAt(p: Pointer): void {
    if (editorStore.getState().pendingCommentPlacement) return;
    const point = hoverPlacementPoint(this.hoverTarget(p, true));
    if (!point) return;
    this.commentPreview.clear();
    editorStore.getState().beginCommentPlacement({
      arrowPoint: vec(point),
      position: { x: point.x + COMMENT_TEXT_OFFSET.x, y: point.y + COMMENT_TEXT_OFFSET.y, z: point.z + COMMENT_TEXT_OFFSET.z },
      quaternion: quat(quaternionFromCommentDispPattern(this.commentPattern)),
      screen: { x: p.canvas.x, y: p.canvas.y },
    });
  }

  private openCommentEditor(id: string, x: number, y: number): boolean {
    const model = this.engine.modelOf(id) as CommentModel | null;
    if (!model || model.type !== 'comment') return false;
    editorStore.getState().beginCommentPlacement({
      position: { ...model.position },
      arrowPoint: { ...model.arrowPoint },
      quaternion: { ...model.quaternion },
      screen: { x, y },
      editingId: id,
      initialText: model.text,
    });
    return true;
  }

  // ---- comment handles ---------------------------------------------------------

  private singleSelectedComment(): { id: string; model: CommentModel; mesh: Object3D } | null {
    const ids = editorStore.getState().selectedObjectIds;
    if (ids.length !== 1) return null;
    const model = this.engine.modelOf(ids[0]);
    const mesh = this.engine.getMesh(ids[0]);
    return model?.type === 'comment' && mesh ? { id: ids[0], model: model as CommentModel, mesh } : null;
  }

  private setActiveHandle(handle: string | null): void {
    if (this.engine.drags.activeCommentHandle === handle) return;
    this.engine.drags.activeCommentHandle = handle;
    this.engine.reattachManipulator();
  }

  /** A click on a handle of the one selected comment makes it the active handle. */
  private tryHandleCommentHandleClick(e: MouseEvent): boolean {
    const comment = this.singleSelectedComment();
    const p = comment ? this.pointerOf(e) : null;
    if (!comment || !p) return false;
    const handles = comment.mesh.userData.commentHandles as Record<string, Object3D> | undefined;
    if (!handles) return false;
    this.raycaster.setFromCamera(p.ndc, this.engine.getActiveCamera());
    const shown = Object.values(handles).filter((h) => h.visible);
    // the frame moved and sized them since the last render
    for (const h of shown) h.updateWorldMatrix(true, false);
    const hit = this.raycaster.intersectObjects(shown, false)[0];
    if (!hit) {
      this.setActiveHandle(null);
      return false;
    }
    this.setActiveHandle(hit.object.userData.isCommentHandle as string);
    return true;
  }

  private beginHandleDrag(): void {
    const handle = this.engine.drags.activeCommentHandle;
    const comment = handle ? this.singleSelectedComment() : null;
    this.handleDrag =
      comment && handle && editorStore.getState().toolMode === 'move'
        ? { id: comment.id, handle, position: { ...comment.model.position }, arrowPoint: { ...comment.model.arrowPoint }, result: null }
        : null;
  }

  /** A move drag of a comment handle: the mesh follows live, the record at the end (one undo step). */
  private moveHandle(point: Vector3, startCentre: Vector3): boolean {
    const drag = this.handleDrag;
    if (!drag) return false;
    const model = this.engine.modelOf(drag.id) as CommentModel | null;
    const mesh = this.engine.getMesh(drag.id);
    if (!model || !mesh) return true;
    const delta = point.clone().sub(startCentre);
    const result = model.computeHandleDragResult(drag.handle as 'arrow' | 'middle' | 'text', delta, drag.position, drag.arrowPoint);
    if (drag.handle !== 'text' && this.engine.drags.isSnapActive()) {
      const arrow = new Vector3(result.arrowPoint.x, result.arrowPoint.y, result.arrowPoint.z);
      const camera = this.engine.getActiveCamera();
      const distance = (camera as { isOrthographicCamera?: boolean }).isOrthographicCamera ? 1 : camera.position.distanceTo(arrow);
      const meshes = (function* (engine: EditorEngine) {
        for (const [, m] of engine.meshEntries()) yield m;
      })(this.engine);
      const snap = computePointSnap(arrow, meshes, drag.id, distance, snapModelsOf(this.engine));
      this.engine.showSnapDots(snap);
      if (snap) {
        const o = snap.offset;
        result.arrowPoint = { x: result.arrowPoint.x + o.x, y: result.arrowPoint.y + o.y, z: result.arrowPoint.z + o.z };
        if (drag.handle === 'middle') result.position = { x: result.position.x + o.x, y: result.position.y + o.y, z: result.position.z + o.z };
      }
    }
    drag.result = result;
    mesh.position.set(result.position.x, result.position.y, result.position.z);
    mesh.userData[DRAG_ARROW_POINT] = new Vector3(result.arrowPoint.x, result.arrowPoint.y, result.arrowPoint.z);
    return true;
  }

  private endHandleDrag(): void {
    const drag = this.handleDrag;
    this.handleDrag = null;
    if (drag) this.engine.showSnapDots(null);
    if (!drag?.result) return;
    const mesh = this.engine.getMesh(drag.id);
    if (mesh) delete mesh.userData[DRAG_ARROW_POINT];
    objectStore.getState().updateObject(drag.id, { position: drag.result.position, arrowPoint: drag.result.arrowPoint });
  }

  // ---- text boards ---------------------------------------------------------------

  private textBoardPlacement(p: Pointer): { key: string; position: Vec3; quaternion: Quat } | null {
    const target = this.hoverTarget(p, false);
    if (target?.kind === 'face') {
      const q = textBoardFaceQuaternion(target.normal, this.textBoardStep);
      return { key: `face|${target.objectId}|${target.materialIndex}|${this.textBoardStep}`, position: vec(target.point), quaternion: quat(q) };
    }
    const floor = this.floorPoint(p);
    if (!floor) return null;
    return { key: `floor|${this.textBoardStep}`, position: { x: floor.x, y: 0, z: floor.z }, quaternion: quat(floorQuaternion(this.textBoardStep)) };
  }

  private updateTextBoardPreview(p: Pointer): void {
    const placement = this.textBoardPlacement(p);
    if (!placement) {
      this.textBoardPreview.clear();
      return;
    }
    if (this.textBoardPreview.key !== placement.key) {
      const mesh = createTextBoardMesh(createTextBoardPlain(undefined, { position: placement.position, quaternion: placement.quaternion }));
      makePreviewLook(mesh, 0.5);
      this.textBoardPreview.show(mesh, placement.key);
    }
    const mesh = this.textBoardPreview.mesh!;
    mesh.position.set(placement.position.x, placement.position.y, placement.position.z);
  }

  private handleTextBoardPlacementClick(p: Pointer): void {
    const placement = this.textBoardPlacement(p);
    if (!placement) return;
    const id = objectStore.getState().addTextBoardAt({ position: placement.position, quaternion: placement.quaternion });
    this.textBoardStep = 0;
    this.finishPlacement(id);
  }

  private finishPlacement(id: string): void {
    this.clearPreviews();
    editorStore.getState().setToolMode('move');
    this.engine.selectObject(id);
  }

  // ---- pictures --------------------------------------------------------------------

  private picturePlacement(p: Pointer, data: PictureData): { key: string; placement: PicturePlacement } | null {
    const step = editorStore.getState().picturePlacementRotationStep;
    const target = this.hoverTarget(p, false);
    if (target?.kind === 'face' && target.materialIndex >= 0 && target.materialIndex <= 5) {
      const model = this.engine.modelOf(target.objectId);
      if (model && this.engine.getMesh(target.objectId)) {
        return {
          key: `face|${target.objectId}|${faceKeyFromMaterialIndex(target.materialIndex)}|${step}`,
          placement: picturePlacementOnFace(model, target.materialIndex, data.aspectRatio, step),
        };
      }
    }
    const floor = this.floorPoint(p);
    return floor ? { key: `floor|${step}`, placement: picturePlacementOnFloor(vec(floor), data.aspectRatio, step) } : null;
  }

  private updatePicturePreview(p: Pointer): void {
    const data = editorStore.getState().pendingPictureData;
    const found = data ? this.picturePlacement(p, data) : null;
    if (!data || !found) {
      this.picturePreview.clear();
      return;
    }
    const { key, placement } = found;
    const current = this.picturePreview.mesh;
    const size = current?.userData.objectSize as Vector3 | undefined;
    const resized = !size || Math.abs(size.x - placement.size.x) > 1e-6 || Math.abs(size.z - placement.size.z) > 1e-6;
    if (this.picturePreview.key !== key || resized) {
      const mesh = createPictureMesh({
        id: 'picture-preview',
        type: 'picture',
        position: placement.position,
        quaternion: placement.quaternion,
        size: placement.size,
        imageBase64: data.imageBase64,
        imageMimeType: data.imageMimeType,
        contentRotation: 0,
      } as never);
      makePreviewLook(mesh, 0.6);
      this.picturePreview.show(mesh, key);
    }
    const mesh = this.picturePreview.mesh!;
    mesh.position.set(placement.position.x, placement.position.y, placement.position.z);
    mesh.quaternion.set(placement.quaternion.x, placement.quaternion.y, placement.quaternion.z, placement.quaternion.w);
  }

  private handlePicturePlacementClick(p: Pointer): void {
    const store = editorStore.getState();
    const data = store.pendingPictureData;
    if (!data) {
      store.setToolMode('move');
      return;
    }
    const found = this.picturePlacement(p, data);
    if (!found) return;
    const id = objectStore.getState().addPicture(data, found.placement);
    store.endPicturePlacement();
    this.finishPlacement(id);
  }

  // ---- per frame ----------------------------------------------------------------------

  private frame(camera: Camera): void {
    const renderer = this.engine.renderer;
    const height = renderer ? renderer.getSize(sizeScratch).y : 0;
    if (!(height > 0)) return;
    updateAnnotationMeshes(this.engine, camera, height);
    const preview = this.commentPreview.mesh;
    if (preview) this.scaleCommentPreview(preview, camera, height);
  }

  /** The comment preview: one font unit is one pixel, the marker 5 px. */
  private scaleCommentPreview(mesh: Object3D, camera: Camera, height: number): void {
    const s = pixelSizeAt(camera, mesh.position, height);
    (mesh.userData.commentTextGroup as Object3D | undefined)?.scale.setScalar(1000 * s);
    const arrow = mesh.userData.previewArrowPoint as Vector3 | undefined;
    for (const marker of (mesh.userData.commentMarkers as Object3D[] | undefined) ?? []) {
      if (arrow) marker.position.copy(arrow);
      marker.scale.setScalar(COMMENT_PREVIEW_MARKER_PX * s);
    }
  }
}

const sizeScratch = new Vector2();

/** Joins the comment, text-board and picture tools and the part labels to the engine. */
export function linkNoteTools(engine: EditorEngine): NoteToolLink {
  return new NoteToolLink(engine).link();
}

