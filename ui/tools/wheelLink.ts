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

/** The edge tools as the wheel sees them: a cone of the shown tool takes the steps. */
export interface EdgeWheelTools {
  activeTool(): { isVisible(): boolean } | null;
  isDragging(): boolean;
  /** "A" or "B" for the hovered cone, or null. */
  hoveredConeKey(): string | null;
  applyWheelAdjustment(steps: number): boolean;
}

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

export function manipulatorWheelSide(
  manipulator: Manipulator,
  hover = new WheelHover(manipulator),
  edges: EdgeWheelTools | null = null,
): ManipulatorWheelSide {
  const edgeMode = () => manipulator.currentMode === 'edge';
  return {
    mode: () => manipulator.currentMode,
    isDragging: () => manipulator.isDragging() || (edges?.isDragging() ?? false),
    hoveredMoveAxis: () => (manipulator.move.visible ? manipulator.move.hoveredAxis : null),
    hoveredRotationAxis: () => {
      const axis = hover.ringAxis();
      return axis === null ? null : slotOf(axis);
    },
    hoveredResizeDirection: () => hover.resizeFace(),
    isProtractorAngleHovered: () => hover.protractorHovered(),
    hoveredEdgeCone: () => (edges && edgeMode() ? edges.hoveredConeKey() : null),
    applyWheelAdjustment: (steps) => {
      if (edgeMode()) return edges?.applyWheelAdjustment(steps) ?? false;
      hover.restore();
      return manipulator.applyWheelAdjustment(steps);
    },
  };
}

/**
 * Joins the gizmos (and the edge tools' cones, when given) to the engine's one wheel
 * series: every step is written at once, the series is one undo step.
 */
export function linkManipulatorWheel(
  engine: WheelEngine,
  manipulator: Manipulator,
  balloon: BalloonController | null,
  edges: EdgeWheelTools | null = null,
): () => void {
  const shown = (g: Object3D) => g.visible;
  const edgeMode = () => manipulator.currentMode === 'edge';
  const hover = new WheelHover(manipulator);
  const target = wheelEditTargetFor(manipulatorWheelSide(manipulator, hover, edges), {
    hasGizmos: () => engine.renderer !== null && (edgeMode() ? (edges?.activeTool()?.isVisible() ?? false) : manipulator.groups.some(shown)),
    captureDragStartStates: () => {
      engine.drags.captureDragStartStates();
      engine.drags.setWheelAdjusting(true);
    },
    clearDragStartStates: () => {
      engine.drags.setWheelAdjusting(false);
      engine.drags.clearDragStartStates();
    },
    // the edge tools write their cuts themselves and show the value in their own label
    writeSelectionToStore: () => {
      if (!edgeMode()) engine.drags.commitDragTransformToStore();
    },
    showWheelBalloon: (opened, accumulated) => {
      if (!edgeMode()) balloon?.showForWheel(opened, accumulated);
    },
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
