// The manipulator as the engine's wheel edits see it: which hovered handle
// takes the wheel in each tool, one step applied like a drag, and the balloon.
import type { WheelEditTarget } from '../viewport/wheelEdits';
import type { ResizeDirection } from './ResizeHandles';

/** The manipulator's queries and its wheel step. */
export interface ManipulatorWheelSide {
  /** The gizmo tool: move, rotate, scale or edge. */
  mode(): string;
  isDragging(): boolean;
  hoveredMoveAxis(): number | null;
  hoveredRotationAxis(): number | null;
  hoveredResizeDirection(): ResizeDirection | null;
  isProtractorAngleHovered(): boolean;
  /** The hovered cone of the edge tool in use, or null. */
  hoveredEdgeCone(): string | null;
  /** One step on the hovered handle, reported through the drag callbacks; false when nothing changed. */
  applyWheelAdjustment(steps: number): boolean;
}

/** The engine's part of a wheel step. */
export interface EngineWheelSide {
  /** Gizmos and a renderer exist (and the gizmos are shown). */
  hasGizmos(): boolean;
  /** The selection's start states, as at the press of a drag (the callbacks move from them). */
  captureDragStartStates(): void;
  clearDragStartStates(): void;
  /** Placement and size of the selection into the store, no undo step. */
  writeSelectionToStore(): void;
  showWheelBalloon(opened: boolean, accumulated: number | null): void;
}

/** The hovered handle's key when it takes the wheel in the current tool. */
export function wheelHandleKeyOf(manipulator: ManipulatorWheelSide): string | null {
  switch (manipulator.mode()) {
    case 'move': {
      const axis = manipulator.hoveredMoveAxis();
      return axis === null || axis < 0 ? null : `move:${axis}`;
    }
    case 'rotate': {
      const axis = manipulator.hoveredRotationAxis();
      return axis === null || axis < 0 ? null : `rotate:${axis}`;
    }
    case 'scale': {
      if (manipulator.isProtractorAngleHovered()) return 'scale:protractor';
      const direction = manipulator.hoveredResizeDirection();
      return direction ? `scale:${direction}` : null;
    }
    case 'edge': {
      const cone = manipulator.hoveredEdgeCone();
      return cone ? `edge:${cone}` : null;
    }
    default:
      return null;
  }
}

export function wheelEditTargetFor(manipulator: ManipulatorWheelSide, engine: EngineWheelSide): WheelEditTarget {
  return {
    canTakeWheel: () => engine.hasGizmos() && !manipulator.isDragging(),
    wheelHandleKey: () => wheelHandleKeyOf(manipulator),
    applyWheelStep: (direction) => {
      engine.captureDragStartStates();
      try {
        return manipulator.applyWheelAdjustment(direction);
      } finally {
        engine.clearDragStartStates();
      }
    },
    writeWheelStepToStore: () => engine.writeSelectionToStore(),
    showWheelBalloon: (_key, opened, accumulated) => engine.showWheelBalloon(opened, accumulated),
  };
}
