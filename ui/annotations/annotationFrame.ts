// The engine's per-frame pass over the annotations: it reads each registered
// object's facts (visibility, selection, billboarding, the text size, a comment
// drag in progress) and hands them to the scaling rules.
import { Quaternion, Vector3, type Camera, type Object3D } from 'three';
import { isBillboardActive, settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { layerStore } from '../model/layerStore';
import { isEffectivelyVisible } from '../model/layerTree';
import type { ModelBase } from '../model/modelBase';
import { annotationTextScale } from './annotationTextSizeStore';
import {
  applyCommentMeshUpdate,
  applyDimensionFixedScale,
  dimensionVisibility,
  pictureVisibility,
  scaledPartsOf,
  type AnnotationScaleOptions,
  type CommentFacts,
  type DimensionFacts,
} from './annotationScaling';

/** What the pass needs of the engine. */
export interface AnnotationFrameHost {
  meshEntries(): IterableIterator<[string, Object3D]>;
  modelOf(id: string): ModelBase | null;
}

type AnnotationModel = ModelBase & {
  billboard?: boolean;
  arrowType?: string;
  arrowPoint?: { x: number; y: number; z: number };
};

/** A comment's arrow point while one of its handles is dragged (world). */
export const DRAG_ARROW_POINT = 'dragArrowPoint';

const cameraPosition = new Vector3();
const anchor = new Vector3();
const arrowPoint = new Vector3();
const recordQuaternion = new Quaternion();
const dimensionFacts: DimensionFacts = { visible: true, selected: false, billboard: false, textScale: 1, length: 0, arrowType: 'inside' };
const commentFacts: CommentFacts = {
  visible: true,
  selected: false,
  billboard: false,
  textScale: 1,
  anchor,
  arrowPoint,
  quaternion: recordQuaternion,
  moveTool: false,
};

/** One pass over every registered annotation for a viewport `height` pixels high. */
export function updateAnnotationMeshes(host: AnnotationFrameHost, camera: Camera, height: number, options: AnnotationScaleOptions = {}): void {
  camera.updateMatrixWorld();
  cameraPosition.setFromMatrixPosition(camera.matrixWorld);
  const layers = layerStore.getState().layers;
  const billboardMode = settingsStore.getState().annotationBillboardMode;
  const textScale = annotationTextScale();
  const moveTool = editorStore.getState().toolMode === 'move';
  for (const [id, mesh] of host.meshEntries()) {
    const model = host.modelOf(id) as AnnotationModel | null;
    if (!model) continue;
    const type = model.type;
    if (type !== 'dimension' && type !== 'protractor' && type !== 'screw' && type !== 'comment' && type !== 'picture' && type !== 'textBoard') continue;
    const visible = isEffectivelyVisible(layers, model.layerId, model.visible);
    const selected = model.isSelected();
    if (type === 'picture' || type === 'textBoard') {
      mesh.visible = pictureVisibility(mesh, camera, cameraPosition, { visible, selected, billboard: false, textScale }, options);
      continue;
    }
    if (type === 'comment') {
      const q = model.quaternion;
      recordQuaternion.set(q.x, q.y, q.z, q.w);
      // during a handle drag the mesh stands where the drag put it
      anchor.copy(mesh.position);
      const dragged = mesh.userData[DRAG_ARROW_POINT] as Vector3 | undefined;
      if (dragged) arrowPoint.copy(dragged);
      else if (model.arrowPoint) arrowPoint.set(model.arrowPoint.x, model.arrowPoint.y, model.arrowPoint.z);
      commentFacts.visible = visible;
      commentFacts.selected = selected;
      commentFacts.billboard = isBillboardActive(billboardMode, model.billboard);
      commentFacts.textScale = textScale;
      commentFacts.moveTool = moveTool;
      applyCommentMeshUpdate(mesh, camera, cameraPosition, height, commentFacts, options);
      continue;
    }
    dimensionFacts.visible = visible;
    dimensionFacts.selected = selected;
    dimensionFacts.textScale = textScale;
    for (const part of scaledPartsOf(mesh)) {
      const own = part === mesh;
      dimensionFacts.billboard = isBillboardActive(billboardMode, own ? model.billboard : (part.userData.billboard as boolean | undefined));
      dimensionFacts.arrowType = own && model.arrowType ? model.arrowType : ((part.userData.arrowType as string | undefined) ?? 'inside');
      const size = part.userData.objectSize as { z: number } | undefined;
      dimensionFacts.length = own ? model.size.z : (size?.z ?? 0);
      part.visible = dimensionVisibility(part, camera, cameraPosition, dimensionFacts, options);
      if (part.visible) applyDimensionFixedScale(part, camera, cameraPosition, height, dimensionFacts, options);
    }
  }
}
