// The manipulator's handles as the balloon controller reads them: which handle is
// dragged or hovered, as a balloon input, and where its balloon sits.
import type { BalloonAnchor } from '../viewport/manipulatorPort';
import type { BalloonGizmos } from './balloonController';
import type { BalloonInput } from './balloonIncrements';
import { SLOT_LABELS, slotOf } from './gizmoMath';
import type { Manipulator } from './Manipulator';
import { PLANE_NAMES } from './moveGizmo';

export function manipulatorBalloonGizmos(manipulator: Manipulator): BalloonGizmos {
  return {
    toolMode: () => manipulator.currentMode,
    isDragging: () => manipulator.isDragging(),
    activeInput: (): BalloonInput | null => {
      if (manipulator.plane.activePlane !== null) return { kind: 'plane-move', plane: planeIndex(manipulator.plane.activePlane) };
      if (manipulator.move.activeAxis !== null) return { kind: 'move', axis: manipulator.move.activeAxis as 0 | 1 | 2 };
      const turning = manipulator.rotation.isDragging ? manipulator.rotation.activeAxis : null;
      if (turning) return { kind: 'rotate', axis: slotOf(turning) };
      if (manipulator.protractor.isDragging) return { kind: 'protractor-angle' };
      const face = manipulator.resize.isDragging ? manipulator.resize.activeDirection : null;
      return face ? { kind: 'resize', resizeDir: face } : null;
    },
    hoveredInput: (): BalloonInput | null => {
      const mode = manipulator.currentMode;
      if (mode === 'move' && manipulator.plane.hoveredPlane !== null) return { kind: 'plane-move', plane: planeIndex(manipulator.plane.hoveredPlane) };
      if (mode === 'move' && manipulator.move.hoveredAxis !== null) return { kind: 'move', axis: manipulator.move.hoveredAxis as 0 | 1 | 2 };
      const ring = mode === 'rotate' ? manipulator.rotation.hoveredFreeAxis : null;
      if (ring) return { kind: 'rotate', axis: slotOf(ring) };
      if (mode !== 'scale') return null;
      if (manipulator.protractor.group.visible && manipulator.protractor.isHovered) return { kind: 'protractor-angle' };
      const face = manipulator.resize.group.visible ? manipulator.resize.hoveredDirection : null;
      return face ? { kind: 'resize', resizeDir: face } : null;
    },
    activeAnchor: () => manipulator.getActiveBalloonAnchor(),
    hoverAnchor: () => manipulator.getHoverBalloonAnchor(),
    persistentAnchor: (input: BalloonInput): BalloonAnchor | null => {
      switch (input.kind) {
        case 'move':
          return manipulator.getPersistentBalloonAnchor('move', { axis: SLOT_LABELS[input.axis] });
        case 'plane-move':
          return manipulator.getPersistentBalloonAnchor('plane-move', { plane: PLANE_NAMES[input.plane] });
        case 'rotate':
          return manipulator.getPersistentBalloonAnchor('rotate', { axis: SLOT_LABELS[input.axis] });
        case 'resize':
          return manipulator.getPersistentBalloonAnchor('resize', { resizeDir: input.resizeDir });
        case 'protractor-angle':
          return manipulator.getPersistentBalloonAnchor('protractor-angle', {});
      }
    },
  };
}

function planeIndex(plane: (typeof PLANE_NAMES)[number]): 0 | 1 | 2 {
  return PLANE_NAMES.indexOf(plane) as 0 | 1 | 2;
}
