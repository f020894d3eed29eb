// Typed increments against the document: the selection read from the object
// store, each increment written back as one undo step.
import { Quaternion, Vector3, type Quaternion as QuaternionType } from 'three';
import { editorStore } from '../model/editorStore';
import { objectStore, selectedPlainsPrimaryFirst } from '../model/objectStore';
import type { PlainPatch } from '../model/types';
import type { BalloonEditHost, BalloonObject, MultiResizeTarget, Placement, ResizeLimits } from './balloonIncrements';
import type { ResizeDirection } from './ResizeHandles';

/** What the engine knows and the store does not. */
export interface BalloonEditSpace {
  moveSpace(): QuaternionType;
  rotationSpace(): QuaternionType;
  /** The gizmo anchor. */
  anchor(): Vector3;
  /** The drag's multi-resize targets for a handle of the primary. */
  resizeTargets(direction: ResizeDirection): MultiResizeTarget[];
  /** Gizmos re-attached and the balloon placed again. */
  afterEdit(): void;
  /** The protractor's angle handler (runs inside the undo step); by default the record's angle is set. */
  setProtractorAngle?(id: string, angle: number): void;
}

function modelOf(id: string) {
  return objectStore.getState().objects.find((m) => m.id === id) ?? null;
}

function primaryId(): string | null {
  const s = editorStore.getState();
  return s.primarySelectionId ?? s.selectedObjectIds[s.selectedObjectIds.length - 1] ?? null;
}

function toPatch(placement: Partial<Placement>): PlainPatch {
  const patch: PlainPatch = {};
  if (placement.position) patch.position = { x: placement.position.x, y: placement.position.y, z: placement.position.z };
  if (placement.quaternion) {
    const q = placement.quaternion;
    patch.quaternion = { x: q.x, y: q.y, z: q.z, w: q.w };
  }
  if (placement.size) patch.size = { x: placement.size.x, y: placement.size.y, z: placement.size.z };
  return patch;
}

/** The resize limits a model gives its handles, with a fixed picture ratio (width ÷ length). */
export function resizeLimitsOfModel(id: string): ResizeLimits {
  const model = modelOf(id);
  if (!model) return { symmetricAxes: { x: false, z: false } };
  const config = model.getResizeHandleConfig();
  const picture = model as { type: string; aspectRatioFixed?: boolean; aspectRatio?: number };
  const fixedRatio = picture.type === 'picture' && picture.aspectRatioFixed === true && (picture.aspectRatio ?? 0) > 0 ? picture.aspectRatio : null;
  return { symmetricAxes: config.symmetricAxes, maxSize: config.maxSize ? { x: config.maxSize.x, z: config.maxSize.z } : undefined, fixedRatio };
}

export function storeBalloonEditHost(space: BalloonEditSpace): BalloonEditHost {
  return {
    selected: (): BalloonObject[] =>
      selectedPlainsPrimaryFirst().map((plain) => ({
        id: plain.id,
        position: new Vector3(plain.position.x, plain.position.y, plain.position.z),
        quaternion: new Quaternion(plain.quaternion.x, plain.quaternion.y, plain.quaternion.z, plain.quaternion.w),
        size: new Vector3(plain.size.x, plain.size.y, plain.size.z),
      })),
    moveSpace: () => space.moveSpace(),
    rotationSpace: () => space.rotationSpace(),
    anchor: () => space.anchor(),
    resizeLimitsOf: resizeLimitsOfModel,
    resizeTargets: (direction) => space.resizeTargets(direction),
    protractorAngle: () => {
      const id = primaryId();
      const model = id ? (modelOf(id) as { type: string; angle?: number } | null) : null;
      return model?.type === 'protractor' && typeof model.angle === 'number' ? model.angle : null;
    },
    commit: (edits) => {
      objectStore.getState().commitObjectEdits(edits.map((e) => ({ id: e.id, patch: toPatch(e.placement) })));
    },
    commitProtractorAngle: (angle) => {
      const id = primaryId();
      if (!id) return;
      const store = objectStore.getState();
      store.saveSnapshot();
      if (space.setProtractorAngle) space.setProtractorAngle(id, angle);
      else store.updateObject(id, { angle });
      store.commitPendingSnapshot();
    },
    afterEdit: () => space.afterEdit(),
  };
}
