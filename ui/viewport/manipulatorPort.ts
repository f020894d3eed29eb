// The gizmo manager of the manipulators, as the engine and its selection use it.
import type { Camera, Object3D } from 'three';
import type { ModelBase } from '../model/modelBase';

export interface ManipulatorPort {
  attachTo(mesh: Object3D, model: ModelBase | null): void;
  detach(): void;
  isDragging(): boolean;
  setVisible(on: boolean): void;
  /** Per frame: keep handles a constant size on screen. */
  update?(camera: Camera, width: number, height: number): void;
  /** A typed character for the value box; true when taken. */
  beginInputWithChar?(char: string, edgeTool: boolean): boolean;
  setSnapInverted?(on: boolean): void;
  dispose?(): void;
}
