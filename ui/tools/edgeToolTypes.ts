// The interface the engine drives the edge, rim and end-cut tools through.
import type { Camera, Vector3 } from 'three';
import type { Quat, Vec3 } from '../model/types';

/** One pointer event as the tools need it. */
export interface EdgeToolPointer {
  /** Normalised device coordinates (-1..1, y up). */
  ndc: { x: number; y: number };
  /** Canvas pixels (y down). */
  pixel: { x: number; y: number };
  camera: Camera;
  /** Canvas size in CSS pixels: one pixel's length in the scene comes from the height. */
  width: number;
  height: number;
  shift?: boolean;
}

/** A press taken for a cone drag, a press that only selected something, or none. */
export type EdgeToolPress = 'drag' | 'click' | null;

/**
 * How a reported change is to be written: `live` during a cone drag (the drag's own
 * undo step is taken by the caller at press and release), `wheel` for one step of a
 * wheel series (one undo step for the series), `commit` as an undo step of its own.
 */
export type EdgeEditPhase = 'live' | 'wheel' | 'commit';

/** The part a tool is shown on. */
export interface EdgeToolPart {
  id: string;
  position: Vec3;
  quaternion: Quat;
  size: Vec3;
}

export type EdgeValueField = 'A' | 'B' | 'angle';

export interface EdgeModeButton {
  mode: string;
  labelKey: string;
  active: boolean;
  /** False while several edges are selected and the mode cannot serve them all. */
  enabled: boolean;
}

export interface EdgeValueFieldView {
  field: EdgeValueField;
  /** "A: ", "B: " or empty for the angle. */
  prefix: string;
  text: string;
  editable: boolean;
  textColor: number;
  frameColor: number;
}

/** What the value label shows; a view draws it at `anchor` (world space). */
export interface EdgeValueLabelView {
  anchor: Vector3;
  buttons: EdgeModeButton[];
  fields: EdgeValueFieldView[];
  /** The open text field, if any: its start text, selected whole or with the caret after it. */
  editing: { field: EdgeValueField; text: string; selectAll: boolean } | null;
}

/** What every tool offers the engine. */
export interface EdgeTool {
  /** Holds every handle; the engine adds it to the scene once. */
  readonly object: import('three').Object3D;
  isVisible(): boolean;
  hide(): void;
  /** Per frame: screen-constant handle size and line widths. */
  updateScale(camera: Camera, width: number, height: number): void;
  /** Hover; true when a cone or pick shape of the tool is under the pointer. */
  onMouseMove(pointer: EdgeToolPointer): boolean;
  onMouseDown(pointer: EdgeToolPointer): EdgeToolPress;
  onDrag(pointer: EdgeToolPointer): void;
  onMouseUp(): void;
  isDragging(): boolean;
  isHoveringCone(): boolean;
  /** +1 per wheel step away from the user on the hovered cone; false when no cone is hovered. */
  applyWheelAdjustment(steps: number): boolean;
  /** A digit, + - . * / typed over the tool: opens the hovered cone's field (else A) with it. */
  beginHoveredValueInputWithChar(char: string): boolean;
  openValueField(field: EdgeValueField): boolean;
  /** Enter or leaving the field. */
  commitValueField(text: string): void;
  /** Tab: commits and opens the other cone's field. */
  tabValueField(text: string): void;
  cancelValueField(): void;
  chooseMode(mode: string): void;
  labelView(): EdgeValueLabelView | null;
  dispose(): void;
}

export interface EdgeToolHooks {
  /** Something the value label shows changed (values, selection, mode). */
  onChanged?(): void;
}
