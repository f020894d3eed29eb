// What the resize handles share: their directions, the axis and side each one
// changes, the smallest size, and the arrow handle they are drawn with.
import type { Object3D } from 'three';

export type ResizeDirection = 'xPlus' | 'zPlus' | 'zMinus' | 'xMinus';

export const MIN_RESIZE_SIZE = 0.001;

/** xPlus and xMinus change the width (x), zPlus and zMinus the length (z). */
export function resizeAxisOf(direction: ResizeDirection): 'x' | 'z' {
  return direction === 'xPlus' || direction === 'xMinus' ? 'x' : 'z';
}

/** +1 for the faces on the positive side of their axis. */
export function resizeSideOf(direction: ResizeDirection): 1 | -1 {
  return direction === 'xPlus' || direction === 'zPlus' ? 1 : -1;
}

/** An arrow handle built along its local +y (the manipulator's arrow handle fits). */
export interface ArrowHandleLike {
  readonly object: Object3D;
  /** What the ray caster may hit. */
  readonly pickTargets: readonly Object3D[];
  setHighlighted(on: boolean): void;
  dispose?(): void;
}

export type ArrowFactory = (color: number, shaftLength: number) => ArrowHandleLike;
