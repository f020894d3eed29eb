// In the edge tool, the end of another tube, section or sheet under the pointer lights
// up: a translucent yellow copy of the end's face, placed with the part's mesh.
import { BufferGeometry, DoubleSide, Mesh, MeshBasicMaterial, type Object3D } from 'three';
import type { SlantCut, Vec3 } from '../model/types';
import type { SlantCrossSection } from './slantCutRules';
import { slantEndFillGeometry } from './SlantCutTool';

export const SLANT_HOVER_OVERLAY_RENDER_ORDER = 997;

export interface SlantOverlayPart {
  id: string;
  size: Vec3;
  slantCuts: readonly SlantCut[];
  crossSection: SlantCrossSection;
}

export class SlantHoverOverlay {
  readonly mesh: Mesh<BufferGeometry, MeshBasicMaterial>;
  /** The object id, a colon and the end number, or null. */
  key: string | null = null;

  constructor() {
    this.mesh = new Mesh(
      new BufferGeometry(),
      new MeshBasicMaterial({ color: 0xffff00, transparent: true, opacity: 0.3, side: DoubleSide, depthTest: false, depthWrite: false }),
    );
    this.mesh.renderOrder = SLANT_HOVER_OVERLAY_RENDER_ORDER;
    this.mesh.matrixAutoUpdate = false;
    this.mesh.visible = false;
  }

  /** Shows the end of the part; the same end again only follows the part's mesh. */
  show(part: SlantOverlayPart, end: number, partMesh: Object3D): void {
    const key = `${part.id}:${end}`;
    if (key !== this.key) {
      this.mesh.geometry.dispose();
      this.mesh.geometry = slantEndFillGeometry(part.size, part.slantCuts, part.crossSection, end);
      this.key = key;
    }
    partMesh.updateWorldMatrix(true, false);
    this.mesh.matrix.copy(partMesh.matrixWorld);
    this.mesh.matrixWorldNeedsUpdate = true;
    this.mesh.visible = true;
  }

  clear(): void {
    if (this.key === null) return;
    this.key = null;
    this.mesh.visible = false;
    this.mesh.geometry.dispose();
    this.mesh.geometry = new BufferGeometry();
  }

  dispose(): void {
    this.mesh.removeFromParent();
    this.mesh.geometry.dispose();
    this.mesh.material.dispose();
  }
}
