// The gizmo manager of the manipulators, as the engine and its selection use it.
// The engine computes where the handles sit and turns their reports into edits;
// the manipulator draws the handles, hit-tests them and reports what is dragged.
import type { Camera, Object3D, Quaternion, Vector2, Vector3 } from 'three';

/** Handles are drawn on this render layer; only the gizmos' own ray caster tests it. */
export const GIZMO_LAYER = 1;

export type ToolGizmoMode = 'move' | 'rotate' | 'scale' | 'edge';
/** Axis labels as the handles report them: "x" acts along local z, "y" along y, "z" along x. */
export type GizmoAxis = 'x' | 'y' | 'z';
export type GizmoPlane = 'xy' | 'yz' | 'xz';
export type ResizeDirection = 'xPlus' | 'zPlus' | 'zMinus' | 'xMinus';
export type ManiLocate = 0 | 1 | 2;

/** Where the handles may show the part's ends (move and rotate, one long part). */
export interface LocateContext {
  meshCenter: Vector3;
  maniLocate: ManiLocate;
}

// ---- value balloon ---------------------------------------------------------

export type BalloonAnchorKind = 'move' | 'plane-move' | 'rotate' | 'resize' | 'protractor-angle';
export interface BalloonAnchorQuery {
  axis?: GizmoAxis;
  plane?: GizmoPlane;
  resizeDir?: ResizeDirection;
}
/** A handle's point in world space and, for arrows and planes, the gizmo centre it points away from. */
export interface BalloonAnchor {
  pos: Vector3;
  basePos?: Vector3;
}
export interface ScreenPoint {
  x: number;
  y: number;
}
/** What the balloon edits: the engine gives it per handle. */
export interface BalloonContext {
  /** "length": values in metres, shown in the preferred length unit; any other unit is shown as its text, such as "°". */
  unit: string;
  currentValue: number;
  stepSize: number;
  min?: number;
  max?: number;
  /** The change in the context's unit (metres for lengths). */
  onApplyDelta(delta: number): void;
}

/** The balloon's drawing and typed input; the manipulator forwards to it. */
export interface BalloonView {
  attach(parent: HTMLElement): void;
  show(screenPoint: ScreenPoint, context: BalloonContext): void;
  updateValue(value: number): void;
  setSubLabel(text: string | null): void;
  setScreenPos(screenPoint: ScreenPoint): void;
  hide(): void;
  forceHide(): void;
  setPersistent(on: boolean): void;
  /** x, y relative to the parent element. */
  hitTestScreen(x: number, y: number): boolean;
  beginInputWithChar(char: string): boolean;
  readonly isVisible: boolean;
  readonly isExpanded: boolean;
  readonly isPersistent: boolean;
  dispose(): void;
}

/** The balloon as the engine reaches it through the manipulator. */
export interface ManipulatorBalloonPort {
  attachBalloonTo(parent: HTMLElement): void;
  showBalloon(screenPoint: ScreenPoint, context: BalloonContext): void;
  updateBalloonValue(value: number): void;
  setBalloonSubLabel(text: string | null): void;
  setBalloonScreenPos(screenPoint: ScreenPoint): void;
  setBalloonPersistent(on: boolean): void;
  hideBalloon(): void;
  forceHideBalloon(): void;
  isBalloonVisible(): boolean;
  isBalloonExpanded(): boolean;
  isBalloonPersistent(): boolean;
  isBalloonHovered(x: number, y: number): boolean;
  getActiveBalloonAnchor(): BalloonAnchor | null;
  getHoverBalloonAnchor(): BalloonAnchor | null;
  getPersistentBalloonAnchor(kind: BalloonAnchorKind, query: BalloonAnchorQuery): BalloonAnchor | null;
}

// ---- pointer -------------------------------------------------------------

export interface ManipulatorPointerPort {
  /** True when a handle is under the pointer. */
  onMouseMove(ndc: Vector2, camera: Camera): boolean;
  /** True when a drag started. */
  onMouseDown(ndc: Vector2, pixel: Vector2, anchor: Vector3, size: Vector3, camera: Camera, width: number, height: number): boolean;
  onDrag(ndc: Vector2, pixel: Vector2, camera: Camera, centre: Vector3, shift: boolean, alt: boolean, ctrlOrMeta: boolean): void;
  onMouseUp(): void;
  /** A right click on a quarter-turn cube (rotate mode): true when taken. */
  tryReverseCubeClick(ndc: Vector2, camera: Camera): boolean;
  cubeClickHandledPeek(): boolean;
  consumeCubeClickHandled(): boolean;
  consumeEdgeClickHandled(): boolean;
  isAnyHandleHovered(): boolean;
  isRotationAnimating(): boolean;
}

// ---- hover queries -------------------------------------------------------

export interface ManipulatorHoverPort {
  activeMoveAxis(): GizmoAxis | null;
  activePlaneAxis(): GizmoPlane | null;
  activeRotationAxis(): GizmoAxis | null;
  activeMoveHoveredAxis(): GizmoAxis | null;
  activeRotationHoveredAxis(): GizmoAxis | null;
  rotationPrecision(): number;
  isRotationSnappedTo45(): boolean;
}

/** The engine's handlers of the handles' reports. */
export interface ManipulatorCallbacks {
  onPositionChange(position: Vector3): void;
  onAxisRotation(axis: GizmoAxis, totalDeg: number): void;
  onManiLocateChange(index: ManiLocate): void;
  onAxisRotationDeltaStep(axis: GizmoAxis, deg: number): void;
  onRotationAnimQueueStart(axis: GizmoAxis): void;
  onRotationAnimQueueEnd(): void;
  /** A resize handle was dragged: the primary's new size and centre. */
  onResize?(size: Vector3, position: Vector3, direction: ResizeDirection): void;
  /** The protractor's angle handle was dragged to this angle (degrees). */
  onProtractorAngle?(angle: number): void;
}

/** The resize handles of the scale tool (managers without them leave these out). */
export interface ManipulatorResizePort {
  /** Which faces have handles, which axes grow on both sides, the largest sizes. */
  setResizeHandleConfig?(config: {
    visibleHandles: Record<ResizeDirection, boolean>;
    symmetricAxes: { x: boolean; z: boolean };
    maxSize?: { x?: number; y?: number; z?: number };
  }): void;
  /** The engine corrected the drag (snap, picture ratio, rim limits): the handles go on from there. */
  overrideResizeState?(size: Vector3, position: Vector3): void;
  activeResizeDirection?(): ResizeDirection | null;
  hoveredResizeDirection?(): ResizeDirection | null;
  /** The protractor's angle handle on its arc (after attach, in the scale tool). */
  showProtractorHandle?(position: Vector3, rotation: Quaternion, radius: number, angle: number): void;
}

export interface ManipulatorPort
  extends ManipulatorPointerPort, ManipulatorBalloonPort, ManipulatorHoverPort, ManipulatorResizePort {
  /** The handle groups, added to the scene once. */
  readonly groups: readonly Object3D[];
  setMode(mode: ToolGizmoMode): void;
  attach(position: Vector3, rotation: Quaternion, size: Vector3, spaceRotation?: Quaternion, locate?: LocateContext | null): void;
  detach(): void;
  /** A one-part move goes on: where the part's ends are shown follows the part (none: nothing to show). */
  refreshRefPosition(locate: LocateContext | null): void;
  isDragging(): boolean;
  /** The engine's handlers; assigned once at plug-in. */
  setCallbacks(callbacks: ManipulatorCallbacks): void;
  /** Per frame: keep handles a constant size on screen and play queued quarter turns. */
  update(camera: Camera, width: number, height: number): void;
  /** A typed character for the value box (or the edge tool's field); true when taken. */
  beginInputWithChar(char: string, edgeTool: boolean): boolean;
  dispose(): void;
}
