// Part-name labels: small HTML labels over the parts with their name and/or
// number, following the display mode of the editor store and the text size.
import type { Object3D } from 'three';
import { CSS2DObject } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import { editorStore, type PartsLabelDisplayMode } from '../model/editorStore';
import type { ModelBase } from '../model/modelBase';
import { annotationLabelHaloPx, annotationLabelPx, annotationTextSizeStore } from './annotationTextSizeStore';
import { partsLabelText } from './partsLabelText';

export const PART_LABEL_CLASS = 'object-name-label';

const PART_LABEL_TYPES = new Set([
  'lumber', 'board', 'cylinder', 'roundBoard', 'tube', 'waveBoard', 'wireMesh', 'steelProfile', 'polygon', 'boolean', 'merged', 'screw', 'extrude',
]);

export function isPartLabelType(type: string): boolean {
  return PART_LABEL_TYPES.has(type);
}

/** Eight unblurred white shadows around the text, `w` px out. */
export function labelHalo(w: number): string {
  const c = 'rgba(255, 255, 255, 0.85)';
  const offsets = [
    [w, 0], [-w, 0], [0, w], [0, -w], [w, w], [w, -w], [-w, w], [-w, -w],
  ];
  return offsets.map(([x, y]) => `${x}px ${y}px 0 ${c}`).join(', ');
}

interface LabelEntry {
  div: HTMLDivElement;
  label: CSS2DObject;
  mesh: Object3D;
  model: ModelBase;
}

export class PartsLabelManager {
  private readonly entries = new Map<string, LabelEntry>();
  private readonly unsubscribes: (() => void)[] = [];

  /** Follows the display mode (every label's text) and the text size (every label's font). */
  init(): void {
    if (this.unsubscribes.length > 0) return;
    this.unsubscribes.push(
      editorStore.subscribe((s, prev) => {
        if (s.partsLabelDisplayMode !== prev.partsLabelDisplayMode) this.refreshAll();
      }),
      annotationTextSizeStore.subscribe((s, prev) => {
        if (s.textSize !== prev.textSize) for (const entry of this.entries.values()) this.applyFont(entry.div);
      }),
    );
  }

  private mode(): PartsLabelDisplayMode {
    return editorStore.getState().partsLabelDisplayMode;
  }

  private applyFont(div: HTMLDivElement): void {
    div.style.fontSize = `${annotationLabelPx()}px`;
    div.style.textShadow = labelHalo(annotationLabelHaloPx());
  }

  attachLabel(id: string, mesh: Object3D, model: ModelBase): void {
    if (!isPartLabelType(model.type) || typeof document === 'undefined') return;
    this.detachLabel(id);
    const div = document.createElement('div');
    div.className = PART_LABEL_CLASS;
    Object.assign(div.style, {
      fontFamily: '"Noto Sans JP", "Meiryo UI", sans-serif',
      color: '#000000',
      pointerEvents: 'none',
      whiteSpace: 'nowrap',
      padding: '0 2px',
    });
    this.applyFont(div);
    const label = new CSS2DObject(div);
    label.userData.isPartLabel = true;
    const entry = { div, label, mesh, model };
    this.entries.set(id, entry);
    this.applyText(entry);
  }

  /** Names come from files: they go in as text, never as markup. */
  private applyText(entry: LabelEntry): void {
    const text = partsLabelText(entry.model.partName, entry.model.displayId, this.mode());
    entry.div.textContent = text ?? '';
    entry.label.visible = text !== null;
    entry.div.style.display = text === null ? 'none' : '';
    // a label without text leaves the scene, so the label layer does not walk it every frame
    if (text === null) {
      if (entry.label.parent) {
        entry.label.parent.remove(entry.label);
        entry.div.remove();
      }
    } else if (entry.label.parent !== entry.mesh) entry.mesh.add(entry.label);
  }

  detachLabel(id: string): void {
    const entry = this.entries.get(id);
    if (!entry) return;
    entry.label.parent?.remove(entry.label);
    entry.div.remove();
    this.entries.delete(id);
  }

  refreshLabel(id: string): void {
    const entry = this.entries.get(id);
    if (entry) this.applyText(entry);
  }

  replaceModelRef(id: string, model: ModelBase): void {
    const entry = this.entries.get(id);
    if (!entry) return;
    entry.model = model;
    this.applyText(entry);
  }

  refreshAll(): void {
    for (const entry of this.entries.values()) this.applyText(entry);
  }

  /** The label element of an object (tests, off-screen renders). */
  labelOf(id: string): HTMLDivElement | null {
    return this.entries.get(id)?.div ?? null;
  }

  get size(): number {
    return this.entries.size;
  }

  dispose(): void {
    while (this.unsubscribes.length > 0) this.unsubscribes.pop()!();
    for (const id of [...this.entries.keys()]) this.detachLabel(id);
  }
}
