// While a dimension's length is dragged: the 3D values of the selected dimensions hide and,
// for a lone dimension, the HTML label shows the value as it changes.
import type { Object3D } from 'three';
import type { CSS2DObject } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import type { DimensionModel } from '../model/models';
import { findDimensionTextChild } from './dimensionMesh';
import { createDimensionDragLabel, formatDimensionLabel, removeDragLabel, setDragLabelText } from './dimensionLabel';

export interface ResizeOverlayHost {
  readonly scene: Object3D;
  getMesh(id: string): Object3D | null;
  modelOf(id: string): { type: string } | null;
  rebuildMesh(id: string): void;
}

export class DimensionResizeOverlay {
  label: CSS2DObject | null = null;
  /** Dimensions whose value text was hidden for the drag. */
  readonly hidden = new Set<string>();

  constructor(private readonly host: ResizeOverlayHost) {}

  private dimensionIds(ids: readonly string[]): string[] {
    return ids.filter((id) => this.host.modelOf(id)?.type === 'dimension');
  }

  beginDimensionResizeOverlay(ids: readonly string[]): void {
    const dimensions = this.dimensionIds(ids);
    for (const id of dimensions) this.hidden.add(id);
    if (ids.length === 1 && dimensions.length === 1) {
      this.label = createDimensionDragLabel();
      this.host.scene.add(this.label);
    }
    this.updateDimensionResizeOverlay(ids);
  }

  updateDimensionResizeOverlay(ids: readonly string[]): void {
    // live rebuilds may bring the text back
    for (const id of this.hidden) {
      const mesh = this.host.getMesh(id);
      const text = mesh ? findDimensionTextChild(mesh) : null;
      if (text) text.visible = false;
    }
    const label = this.label;
    if (!label || ids.length !== 1) return;
    const model = this.host.modelOf(ids[0]) as DimensionModel | null;
    const mesh = this.host.getMesh(ids[0]);
    if (!model || !mesh) return;
    mesh.updateMatrixWorld(true);
    label.position.copy(model.getTextAnchorLocal()).applyMatrix4(mesh.matrixWorld);
    setDragLabelText(label, formatDimensionLabel(model));
  }

  endDimensionResizeOverlay(): void {
    removeDragLabel(this.label);
    this.label = null;
    const ids = [...this.hidden];
    this.hidden.clear();
    for (const id of ids) if (this.host.modelOf(id)) this.host.rebuildMesh(id);
  }
}
