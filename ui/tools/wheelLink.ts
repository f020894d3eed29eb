// Plugs the manipulator into the engine's wheel edits: a wheel step on a hovered
// handle is applied as a drag step without snapping, written into the store, and
// shown in the balloon; the engine makes the series one undo step.
import type { Object3D } from 'three';
import type { GizmoAxis, ResizeDirection } from '../viewport/manipulatorPort';
import type { WheelEditTarget } from '../viewport/wheelEdits';
import type { BalloonController } from './balloonController';
import { slotOf } from './gizmoMath';
import type { Manipulator } from './Manipulator';
import { wheelEditTargetFor, type ManipulatorWheelSide } from './wheelEditTarget';

/** What the wheel needs of the engine. */
export interface WheelEngine {
  readonly renderer: unknown;
  readonly drags: {
    captureDragStartStates(): void;
    clearDragStartStates(): void;
    setWheelAdjusting(on: boolean): void;
    commitDragTransformToStore(): void;
  };
  setWheelEditTarget(target: WheelEditTarget | null): void;
}

/**
 * A quarter turn or a wheel resize re-attaches the gizmos, which forgets the hovered
 * handle; the pointer has not moved, so the handle of the last wheel step keeps taking
 * the wheel until it does.
 */
class WheelHover {
  private ring: GizmoAxis | null = null;
  private face: ResizeDirection | null = null;
  private protractor = false;

  constructor(private readonly manipulator: Manipulator) {}

  ringAxis(): GizmoAxis | null {
    const live = this.manipulator.rotation.hoveredFreeAxis;
    if (live !== null) this.ring = live;
    return this.manipulator.rotation.visible ? (live ?? this.ring) : null;
  }

  resizeFace(): ResizeDirection | null {
    const resize = this.manipulator.resize;
    const live = resize.hoveredDirection;
    if (live !== null) this.face = live;
    return resize.group.visible ? (live ?? this.face) : null;
  }

  protractorHovered(): boolean {
    const handle = this.manipulator.protractor;
    if (handle.isHovered) this.protractor = true;
    return handle.group.visible && this.protractor;
  }

  restore(): void {
    const mode = this.manipulator.currentMode;
    if (mode === 'rotate') {
      const ring = this.ringAxis();
      if (ring !== null) this.manipulator.rotation.hoveredFreeAxis = ring;
    } else if (mode === 'scale') {
      if (this.protractorHovered()) this.manipulator.protractor.restoreHover();
      const face = this.resizeFace();
      if (face !== null) this.manipulator.resize.restoreHover(face);
    }
  }

  forget(): void {
    this.ring = null;
    this.face = null;
    this.protractor = false;
  }
}

export function manipulatorWheelSide(manipulator: Manipulator, hover = new WheelHover(manipulator)): ManipulatorWheelSide {
  return {
    mode: () => manipulator.currentMode,
    isDragging: () => manipulator.isDragging(),
    hoveredMoveAxis: () => (manipulator.move.visible ? manipulator.move.hoveredAxis : null),
    hoveredRotationAxis: () => {
      const axis = hover.ringAxis();
      return axis === null ? null : slotOf(axis);
    },
    hoveredResizeDirection: () => hover.resizeFace(),
    isProtractorAngleHovered: () => hover.protractorHovered(),
    // the edge tools take the wheel through their own handles once they are joined
    hoveredEdgeCone: () => null,
    applyWheelAdjustment: (steps) => {
      hover.restore();
      return manipulator.applyWheelAdjustment(steps);
    },
  };
}

export function linkManipulatorWheel(engine: WheelEngine, manipulator: Manipulator, balloon: BalloonController | null): () => void {
  const shown = (g: Object3D) => g.visible;
  const hover = new WheelHover(manipulator);
  const target = wheelEditTargetFor(manipulatorWheelSide(manipulator, hover), {
    hasGizmos: () => engine.renderer !== null && manipulator.groups.some(shown),
    captureDragStartStates: () => {
      engine.drags.captureDragStartStates();
      engine.drags.setWheelAdjusting(true);
    },
    clearDragStartStates: () => {
      engine.drags.setWheelAdjusting(false);
      engine.drags.clearDragStartStates();
    },
    writeSelectionToStore: () => engine.drags.commitDragTransformToStore(),
    showWheelBalloon: (opened, accumulated) => balloon?.showForWheel(opened, accumulated),
  });
  engine.setWheelEditTarget(target);
  const view = typeof window === 'undefined' ? null : window;
  const forget = () => hover.forget();
  view?.addEventListener('mousemove', forget, { capture: true });
  return () => {
    view?.removeEventListener('mousemove', forget, { capture: true });
    engine.setWheelEditTarget(null);
  };
}
