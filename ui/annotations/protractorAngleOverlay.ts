// The label beside a protractor while its angle handle is dragged: the 3D value
// text hides and this label shows the angle at the text's place.
import { Vector3, type Object3D } from 'three';
import { CSS2DObject } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import { formatProtractorAngleLabel } from './protractorPatterns';

interface AngleModel {
  readonly type: string;
  getTextAnchorLocal?(): Vector3;
}

export interface ProtractorAngleOverlayDeps {
  getMesh(id: string): Object3D | null;
  modelOf(id: string): AngleModel | null;
}

function setTextShown(mesh: Object3D, shown: boolean): void {
  mesh.traverse((o) => {
    if (o.userData.isProtractorText === true) o.visible = shown && o.userData.hiddenByRecord !== true;
  });
}

export class ProtractorAngleOverlay {
  private label: CSS2DObject | null = null;
  private id: string | null = null;

  constructor(
    private readonly parent: Object3D,
    private readonly deps: ProtractorAngleOverlayDeps,
  ) {}

  get text(): string | null {
    return this.label ? this.label.element.textContent : null;
  }

  /** Each live angle: the text hidden on the rebuilt mesh, the label at its anchor. */
  update(id: string, angle: number): void {
    const mesh = this.deps.getMesh(id);
    const model = this.deps.modelOf(id);
    if (!mesh || model?.type !== 'protractor' || !model.getTextAnchorLocal) return;
    this.id = id;
    setTextShown(mesh, false);
    if (typeof document === 'undefined') return;
    if (!this.label) {
      const el = document.createElement('div');
      el.className = 'protractor-angle-drag-label';
      Object.assign(el.style, {
        background: 'rgba(255, 255, 255, 0.9)',
        border: '1px solid #666',
        borderRadius: '3px',
        padding: '2px 6px',
        fontSize: '14px',
        color: '#000',
        pointerEvents: 'none',
        userSelect: 'none',
      } satisfies Partial<CSSStyleDeclaration>);
      this.label = new CSS2DObject(el);
      this.parent.add(this.label);
    }
    mesh.updateWorldMatrix(true, false);
    this.label.position.copy(mesh.localToWorld(model.getTextAnchorLocal()));
    this.label.element.textContent = formatProtractorAngleLabel(angle);
  }

  /** The drag ended: the label goes and the text shows again. */
  end(): void {
    if (this.id) {
      const mesh = this.deps.getMesh(this.id);
      if (mesh) setTextShown(mesh, true);
    }
    this.id = null;
    this.label?.element.remove();
    this.label?.removeFromParent();
    this.label = null;
  }
}
