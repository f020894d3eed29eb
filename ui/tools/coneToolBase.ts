// What the edge, rim and end-cut tools share: the scene object with the part's frame
// below it, the hovered and the dragged cone, the open value field, showing and hiding.
import { Group } from 'three';
import { disposeTree } from './edgeToolParts';
import type { EdgeToolPart, EdgeValueField } from './edgeToolTypes';

export abstract class ConeToolBase<Cone, Drag, Part extends EdgeToolPart> {
  readonly object = new Group();
  /** Follows the part's placement; everything of the tool on the part is below it. */
  protected readonly frame = new Group();
  protected part: Part | null = null;
  protected scale = 1;
  protected hovered: Cone | null = null;
  protected drag: Drag | null = null;
  protected editing: { field: EdgeValueField; text: string; selectAll: boolean } | null = null;

  protected constructor() {
    this.object.visible = false;
    this.object.add(this.frame);
  }

  /** Colours the cones for the hovered and the dragged one. */
  protected abstract paintCones(): void;

  /** Keeps the part and puts the frame on its placement; the tool shows. */
  protected placeFrame(part: Part): void {
    this.part = part;
    this.frame.position.set(part.position.x, part.position.y, part.position.z);
    this.frame.quaternion.set(part.quaternion.x, part.quaternion.y, part.quaternion.z, part.quaternion.w);
    this.frame.updateMatrixWorld(true);
    this.object.visible = true;
  }

  isVisible(): boolean {
    return this.object.visible;
  }

  hide(): void {
    this.object.visible = false;
    this.part = null;
    this.drag = null;
    this.hovered = null;
    this.editing = null;
  }

  onMouseUp(): void {
    this.drag = null;
    this.paintCones();
  }

  isDragging(): boolean {
    return this.drag !== null;
  }

  isHoveringCone(): boolean {
    return this.hovered !== null;
  }

  dispose(): void {
    this.object.removeFromParent();
    disposeTree(this.object);
  }
}
