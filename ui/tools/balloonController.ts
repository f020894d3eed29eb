// Which handle the value balloon belongs to, where it sits on screen and what
// value it edits: the engine's half of the balloon, over small interfaces of
// the gizmos and the balloon itself.
import { Vector3 } from 'three';
import { lengthInputStep } from '../foundation/units';
import type { BalloonAnchor, BalloonContext, ScreenPoint } from '../viewport/manipulatorPort';
import type { BalloonInput } from './balloonIncrements';
import { PROTRACTOR_BALLOON_STEP_DEG, PROTRACTOR_MAX_ANGLE, PROTRACTOR_MIN_ANGLE } from './ProtractorAngleHandle';
import { MIN_RESIZE_SIZE, resizeAxisOf } from './ResizeHandles';

export const BALLOON_ROTATE_STEP_DEG = 5;

export type { BalloonAnchor } from '../viewport/manipulatorPort';

/** What the balloon controller asks of the manipulator. */
export interface BalloonGizmos {
  toolMode(): string;
  isDragging(): boolean;
  /** The dragged handle, or null. */
  activeInput(): BalloonInput | null;
  /** The hovered handle, or null. */
  hoveredInput(): BalloonInput | null;
  activeAnchor(): BalloonAnchor | null;
  hoverAnchor(): BalloonAnchor | null;
  persistentAnchor(input: BalloonInput): BalloonAnchor | null;
}

/** The values the balloon shows. */
export interface BalloonValues {
  hasSelectedMesh(): boolean;
  protractorAngle(): number | null;
  /** The primary's size (metres). */
  primarySize(): Vector3 | null;
  maxSize(): { x?: number; z?: number } | undefined;
}

/** The balloon as the controller drives it (`ManipulatorBalloon` fits). */
export interface BalloonSurface {
  show(point: ScreenPoint, context: BalloonContext): void;
  updateValue(value: number): void;
  setScreenPos(point: ScreenPoint): void;
  forceHide(): void;
  setPersistent(on: boolean): void;
  readonly isVisible: boolean;
  readonly isExpanded: boolean;
  readonly isPersistent: boolean;
  hitTestScreen(x: number, y: number): boolean;
}

export interface BalloonControllerDeps {
  gizmos: BalloonGizmos;
  values: BalloonValues;
  balloon: BalloonSurface;
  /** World point to canvas pixels, or null behind the camera. */
  project(point: Vector3): ScreenPoint | null;
  /** A typed increment: millimetres for lengths, degrees for angles. */
  applyIncrement(input: BalloonInput, amount: number): void;
  /** Forgets the wheel's key and total (a balloon opened other than by the wheel). */
  resetWheelBalloon?(): void;
}

export function handleKeyOf(input: BalloonInput): string {
  switch (input.kind) {
    case 'move':
      return `move:${input.axis}`;
    case 'plane-move':
      return `plane:${input.plane}`;
    case 'rotate':
      return `rotate:${input.axis}`;
    case 'resize':
      return `scale:${input.resizeDir}`;
    case 'protractor-angle':
      return 'scale:protractor';
  }
}

/** Pixels the balloon keeps away from the gizmo centre. */
export function balloonOffsetPx(input: BalloonInput): number {
  if (input.kind === 'resize') return 32;
  if (input.kind === 'move' || input.kind === 'plane-move') return 10;
  return 0;
}

/** The anchor on screen, pushed `offsetPx` further from its base point when that lies apart on screen. */
export function computeBalloonScreenPos(anchor: BalloonAnchor, offsetPx: number, project: (p: Vector3) => ScreenPoint | null): ScreenPoint | null {
  const at = project(anchor.pos);
  if (!at) return null;
  const base = anchor.basePos ? project(anchor.basePos) : null;
  if (!base) return at;
  const dx = at.x - base.x;
  const dy = at.y - base.y;
  const d = Math.hypot(dx, dy);
  if (d <= 0.001) return at;
  return { x: at.x + (dx / d) * offsetPx, y: at.y + (dy / d) * offsetPx };
}

/** The value context of a handle; null when it has nothing to show. */
export function balloonContextFor(input: BalloonInput, values: BalloonValues, apply: (amount: number) => void): BalloonContext | null {
  const mm = (delta: number) => apply(delta * 1000);
  switch (input.kind) {
    case 'move':
    case 'plane-move':
      return { unit: 'length', currentValue: 0, stepSize: lengthInputStep(), onApplyDelta: mm };
    case 'rotate':
      return { unit: '°', currentValue: 0, stepSize: BALLOON_ROTATE_STEP_DEG, onApplyDelta: apply };
    case 'protractor-angle': {
      const angle = values.protractorAngle();
      if (angle === null) return null;
      return { unit: '°', currentValue: angle, stepSize: PROTRACTOR_BALLOON_STEP_DEG, min: PROTRACTOR_MIN_ANGLE, max: PROTRACTOR_MAX_ANGLE, onApplyDelta: apply };
    }
    case 'resize': {
      const size = values.primarySize();
      if (!size) return null;
      const axis = resizeAxisOf(input.resizeDir);
      const max = values.maxSize()?.[axis];
      return { unit: 'length', currentValue: size[axis], stepSize: lengthInputStep(), min: MIN_RESIZE_SIZE, max, onApplyDelta: mm };
    }
  }
}

function sameInput(a: BalloonInput | null, b: BalloonInput | null): boolean {
  return !!a && !!b && handleKeyOf(a) === handleKeyOf(b);
}

export class BalloonController {
  private input: BalloonInput | null = null;
  private hoverKey: string | null = null;

  constructor(private readonly deps: BalloonControllerDeps) {}

  /** The handle the balloon edits now, or null. */
  get currentInput(): BalloonInput | null {
    return this.input;
  }

  /** Opens the balloon for the dragged handle, or in hover mode (hover, wheel) for the hovered one. */
  begin(options: { fromHover?: boolean; fromWheel?: boolean } = {}): boolean {
    const { gizmos, values, balloon } = this.deps;
    if (!values.hasSelectedMesh()) return false;
    const hoverMode = options.fromHover === true || options.fromWheel === true;
    const input = hoverMode ? gizmos.hoveredInput() : gizmos.activeInput();
    const anchor = hoverMode ? gizmos.hoverAnchor() : gizmos.activeAnchor();
    if (!input || !anchor) return false;
    balloon.forceHide();
    this.input = null;
    this.hoverKey = null;
    if (!hoverMode) this.deps.resetWheelBalloon?.();
    const context = balloonContextFor(input, values, (amount) => this.deps.applyIncrement(input, amount));
    const point = computeBalloonScreenPos(anchor, balloonOffsetPx(input), this.deps.project);
    if (!context || !point) return false;
    this.input = input;
    if (options.fromHover) this.hoverKey = handleKeyOf(input);
    balloon.show(point, context);
    balloon.setPersistent(options.fromHover !== true);
    return true;
  }

  /**
   * After a wheel step: a new handle opens the balloon in wheel mode; move and rotate
   * show the series' total, the scale tool the protractor angle or the size on the
   * hovered handle's axis.
   */
  showForWheel(opened: boolean, accumulated: number | null): void {
    const hovered = this.deps.gizmos.hoveredInput();
    if (opened || !this.input || !this.deps.balloon.isVisible || !sameInput(hovered, this.input)) {
      if (!this.begin({ fromWheel: true })) return;
    }
    const input = this.input;
    if (!input) return;
    let value = accumulated;
    if (value === null && input.kind === 'protractor-angle') value = this.deps.values.protractorAngle();
    if (value === null && input.kind === 'resize') value = this.deps.values.primarySize()?.[resizeAxisOf(input.resizeDir)] ?? null;
    if (value !== null) this.deps.balloon.updateValue(value);
    this.refreshScreenPos();
  }

  /** True when the pointer has moved to another handle than the balloon's (no drag running). */
  shouldRebuildForHover(): boolean {
    const { gizmos } = this.deps;
    if (!this.input || gizmos.isDragging()) return false;
    const hovered = gizmos.hoveredInput();
    return !!hovered && !sameInput(hovered, this.input);
  }

  /** Every frame while visible, and after each edit. */
  refreshScreenPos(): void {
    const { gizmos, balloon } = this.deps;
    if (!balloon.isVisible || !this.input) return;
    if (this.shouldRebuildForHover()) {
      this.begin({ fromHover: true });
      return;
    }
    const anchor = gizmos.activeAnchor() ?? gizmos.hoverAnchor() ?? gizmos.persistentAnchor(this.input);
    if (!anchor) return;
    const point = computeBalloonScreenPos(anchor, balloonOffsetPx(this.input), this.deps.project);
    if (point) balloon.setScreenPos(point);
  }

  /** Pointer moves without a button, (x, y) in canvas pixels. */
  updateHover(x: number, y: number): void {
    const { gizmos, balloon } = this.deps;
    if (gizmos.isDragging() || balloon.isExpanded) return;
    if (gizmos.toolMode() === 'edge') {
      if (this.hoverKey !== null) this.close();
      return;
    }
    const hovered = gizmos.hoveredInput();
    if (!hovered) {
      if (balloon.isPersistent) return;
      if (balloon.isVisible && balloon.hitTestScreen(x, y)) return;
      if (balloon.isVisible || this.input) this.close();
      return;
    }
    if (balloon.isVisible && sameInput(hovered, this.input)) {
      this.refreshScreenPos();
      return;
    }
    this.begin({ fromHover: true });
  }

  close(): void {
    this.deps.balloon.forceHide();
    this.input = null;
    this.hoverKey = null;
  }
}
