// The protractor tool: a preview protractor follows the hovered point in the
// chosen one of twelve orientations (right clicks cycle them, and the choice
// stays for the next use); a click places one.
import { Vector3, type Object3D } from 'three';
import { createProtractorPlain } from '../model/records';
import type { ObjectPlain, Quat, Vec3 } from '../model/types';
import type { HoverTarget } from '../tools/pickHover';
import { createProtractorMesh } from './protractorMesh';
import { nextProtractorDispPattern, protractorPatternQuaternion } from './protractorPatterns';
import { disposeObject3D } from './disposeObject3D';

/** The hovered vertex, or the point on the hovered face or edge. */
export function hoverPlacementPoint(hover: HoverTarget | null): Vector3 | null {
  if (!hover) return null;
  if (hover.kind === 'vertex') return hover.position.clone();
  return hover.point.clone();
}

export interface ProtractorToolDeps {
  addProtractorAt(position: Vec3, quaternion: Quat): string;
  selectObject(id: string): void;
  leaveTool(): void;
}

export class ProtractorTool {
  /** Kept between uses of the tool. */
  pattern = 1;
  private preview: Object3D | null = null;
  private lastPoint: Vector3 | null = null;

  constructor(
    private readonly scene: Object3D,
    private readonly deps: ProtractorToolDeps,
  ) {}

  get previewMesh(): Object3D | null {
    return this.preview;
  }

  updatePreview(point: Vector3 | null): void {
    this.lastPoint = point ? point.clone() : null;
    if (!point) {
      if (this.preview) this.preview.visible = false;
      return;
    }
    if (!this.preview) {
      const mesh = createProtractorMesh(createProtractorPlain() as ObjectPlain);
      for (const c of mesh.children) if (c.userData.isSelectionDecoration) c.visible = true;
      mesh.traverse((o) => {
        o.raycast = () => {};
      });
      mesh.userData.objectId = undefined;
      mesh.name = 'ProtractorPreview';
      this.scene.add(mesh);
      this.preview = mesh;
    }
    this.preview.position.copy(point);
    this.preview.quaternion.copy(protractorPatternQuaternion(this.pattern));
    this.preview.visible = true;
  }

  /** Right click: the next orientation. */
  cyclePattern(): void {
    this.pattern = nextProtractorDispPattern(this.pattern);
    this.updatePreview(this.lastPoint);
  }

  /** A click with a point places a protractor there and selects it; true when placed. */
  click(point: Vector3 | null): boolean {
    if (!point) return false;
    this.clear();
    const q = protractorPatternQuaternion(this.pattern);
    const id = this.deps.addProtractorAt({ x: point.x, y: point.y, z: point.z }, { x: q.x, y: q.y, z: q.z, w: q.w });
    this.deps.leaveTool();
    this.deps.selectObject(id);
    return true;
  }

  /** Escape or leaving the tool: the preview goes. */
  clear(): void {
    this.lastPoint = null;
    if (!this.preview) return;
    this.preview.removeFromParent();
    disposeObject3D(this.preview);
    this.preview = null;
  }
}
