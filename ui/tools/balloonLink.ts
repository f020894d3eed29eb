// Joins the value balloon to the engine and the manipulator: the balloon is drawn
// over the viewport, opened on a hovered or dragged handle, placed again every
// frame, and a typed increment becomes one undo step on the selection.
import { Vector2, Vector3, type Camera, type Object3D, type Quaternion } from 'three';
import { editorStore } from '../model/editorStore';
import type { RendererLike } from '../viewport/platform';
import type { ResizeDirection, ScreenPoint } from '../viewport/manipulatorPort';
import { CanvasHoverFollower } from './canvasHoverFollower';
import { BalloonController, type BalloonValues } from './balloonController';
import { resizeLimitsOfModel, storeBalloonEditHost, type BalloonEditSpace } from './balloonEditHost';
import { manipulatorBalloonGizmos } from './balloonGizmos';
import { applyBalloonIncrement } from './balloonIncrements';
import { ManipulatorBalloon } from './ManipulatorBalloon';
import type { MultiResizeTarget as DragResizeTarget } from './snapResize';
import type { Manipulator } from './Manipulator';

/** What the balloon needs of the engine. */
export interface BalloonEngine {
  readonly renderer: RendererLike | null;
  getActiveCamera(): Camera;
  getMesh(id: string): Object3D | null;
  addFrameHook(hook: (time: number, camera: Camera) => void): () => void;
  reattachManipulator(): void;
  /** Forgets the wheel's handle and total. */
  resetWheelBalloon(): void;
  readonly drags: {
    computeManipulatorAnchor(): Vector3 | null;
    computeSpaceQuaternion(target?: Quaternion): Quaternion;
    /** The resize drag's own list of objects that grow with the primary's face. */
    multiResizeTargetsOf(face: ResizeDirection): readonly DragResizeTarget[];
  };
}

export interface BalloonLink {
  readonly balloon: ManipulatorBalloon;
  readonly controller: BalloonController;
  dispose(): void;
}

function primaryId(): string | null {
  const s = editorStore.getState();
  return s.primarySelectionId ?? s.selectedObjectIds[0] ?? null;
}

export function linkManipulatorBalloon(engine: BalloonEngine, manipulator: Manipulator): BalloonLink {
  const balloon = new ManipulatorBalloon();
  manipulator.setBalloon(balloon);
  const sizeScratch = new Vector2();

  const primaryMesh = () => {
    const id = primaryId();
    return id ? engine.getMesh(id) : null;
  };

  const project = (point: Vector3): ScreenPoint | null => {
    const renderer = engine.renderer;
    if (!renderer) return null;
    const camera = engine.getActiveCamera();
    camera.updateMatrixWorld();
    const v = point.clone().project(camera);
    if (v.z > 1) return null;
    const size = renderer.getSize(sizeScratch);
    return { x: ((v.x + 1) / 2) * size.x, y: ((1 - v.y) / 2) * size.y };
  };

  const space: BalloonEditSpace = {
    moveSpace: () => engine.drags.computeSpaceQuaternion(),
    rotationSpace: () => engine.drags.computeSpaceQuaternion(),
    anchor: () => engine.drags.computeManipulatorAnchor() ?? new Vector3(),
    resizeTargets: (face) =>
      engine.drags.multiResizeTargetsOf(face).map((target) => ({ ...target, maxSize: resizeLimitsOfModel(target.id).maxSize })),
    afterEdit: () => {
      engine.reattachManipulator();
      controller.refreshScreenPos();
    },
  };
  const host = storeBalloonEditHost(space);

  const values: BalloonValues = {
    hasSelectedMesh: () => primaryMesh() !== null,
    protractorAngle: () => host.protractorAngle(),
    primarySize: () => {
      const id = primaryId();
      const plain = id ? host.selected().find((o) => o.id === id) : null;
      return plain ? plain.size.clone() : null;
    },
    maxSize: () => {
      const id = primaryId();
      return id ? resizeLimitsOfModel(id).maxSize : undefined;
    },
  };

  const gizmos = manipulatorBalloonGizmos(manipulator);
  const controller = new BalloonController({
    gizmos,
    values,
    balloon,
    project,
    applyIncrement: (input, amount) => {
      applyBalloonIncrement(host, input, amount);
    },
    resetWheelBalloon: () => engine.resetWheelBalloon(),
  });

  // the canvas appears when the engine is mounted: the balloon follows it into its parent
  const hover: CanvasHoverFollower = new CanvasHoverFollower(
    () => engine.renderer?.domElement ?? null,
    (e) => {
      const canvas = hover.canvas;
      if (e.buttons !== 0 || !canvas) return;
      const r = canvas.getBoundingClientRect();
      controller.updateHover(e.clientX - r.left, e.clientY - r.top);
    },
  );
  const follow = () => {
    const parent = hover.follow();
    if (parent) balloon.attach(parent);
  };

  const frame = () => {
    follow();
    if (!balloon.isVisible) {
      if (gizmos.isDragging()) controller.begin();
      return;
    }
    if (!values.hasSelectedMesh()) {
      controller.close();
      return;
    }
    // a drag that starts on the hovered handle keeps the balloon past its end
    if (gizmos.isDragging() && !balloon.isPersistent) controller.begin();
    controller.refreshScreenPos();
  };
  const removeFrameHook = engine.addFrameHook(frame);
  follow();

  return {
    balloon,
    controller,
    dispose: () => {
      removeFrameHook();
      hover.dispose();
      manipulator.setBalloon(null);
    },
  };
}
