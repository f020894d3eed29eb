// The row of buttons under a selected screw: orientation, layout, screw or nail,
// and its dimension on or off.
import { Group, Vector3, type Object3D } from 'three';
import { CSS2DObject } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import { i18n, t } from '../foundation/i18n';

export const SCREW_LAYOUT_CYCLE = ['layout1', 'layout2', 'layout2B', 'layout3A', 'layout3B', 'layout4', 'layout5'] as const;

export function nextScrewLayout(layout: string): string {
  const at = (SCREW_LAYOUT_CYCLE as readonly string[]).indexOf(layout);
  return SCREW_LAYOUT_CYCLE[(at + 1) % SCREW_LAYOUT_CYCLE.length];
}

/** The screw fields the buttons show and change. */
export interface ScrewQuickModel {
  id: string;
  layout: string;
  orientation: string;
  screwType: string;
  showDimension: boolean;
}

export interface ScrewQuickHandlers {
  onToggleOrientation(model: ScrewQuickModel): void;
  onCycleLayout(model: ScrewQuickModel, layout: string): void;
  onToggleScrewType(model: ScrewQuickModel, type: string): void;
  onToggleShowDimension(model: ScrewQuickModel): void;
}

const BELOW_PX = 120;

type ButtonName = 'orientation' | 'layout' | 'type' | 'dimension';

export class ScrewQuickButtons {
  /** Follows the screw's centre; the row hangs below it. */
  readonly anchor = new Group();
  private label: CSS2DObject | null = null;
  private buttons: Record<ButtonName, HTMLButtonElement> | null = null;
  private mesh: Object3D | null = null;
  private model: ScrewQuickModel | null = null;
  private readonly onLanguage = () => this.rebuild();

  constructor(
    parent: Object3D,
    private readonly handlers: ScrewQuickHandlers,
  ) {
    this.anchor.name = 'ScrewQuickButtons';
    this.anchor.visible = false;
    parent.add(this.anchor);
    i18n.on('languageChanged', this.onLanguage);
  }

  get element(): HTMLElement | null {
    return this.label?.element ?? null;
  }

  get shownFor(): ScrewQuickModel | null {
    return this.anchor.visible ? this.model : null;
  }

  /** Shows the row for a screw; again for the same one only refreshes the states. */
  show(mesh: Object3D, model: ScrewQuickModel): void {
    this.mesh = mesh;
    this.model = model;
    if (typeof document === 'undefined') return;
    if (!this.label) this.rebuild();
    this.refresh();
    this.follow();
    this.anchor.visible = true;
  }

  hide(): void {
    this.anchor.visible = false;
    this.mesh = null;
    this.model = null;
  }

  /** Each frame: the row stays at the screw's centre. */
  follow(): void {
    if (!this.mesh) return;
    this.mesh.updateWorldMatrix(true, false);
    this.anchor.position.copy(new Vector3().setFromMatrixPosition(this.mesh.matrixWorld));
  }

  dispose(): void {
    i18n.off('languageChanged', this.onLanguage);
    this.label?.element.remove();
    this.label?.removeFromParent();
    this.label = null;
    this.anchor.removeFromParent();
  }

  private rebuild(): void {
    if (typeof document === 'undefined') return;
    this.label?.element.remove();
    this.label?.removeFromParent();
    // the label layer places the holder on the screw's centre; the row hangs below it
    const holder = document.createElement('div');
    holder.style.pointerEvents = 'none';
    const row = document.createElement('div');
    row.className = 'screw-quick-buttons';
    Object.assign(row.style, { display: 'flex', gap: '2px', transform: `translateY(${BELOW_PX}px)`, userSelect: 'none', pointerEvents: 'auto' });
    holder.appendChild(row);
    // a click on the row is no click in the viewport
    for (const type of ['mousedown', 'mouseup', 'click', 'dblclick', 'pointerdown', 'pointerup', 'wheel', 'contextmenu']) {
      row.addEventListener(type, (e) => e.stopPropagation());
    }
    const button = (name: ButtonName, run: (m: ScrewQuickModel) => void): HTMLButtonElement => {
      const b = document.createElement('button');
      b.type = 'button';
      b.dataset.screwQuick = name;
      Object.assign(b.style, {
        padding: '2px 6px',
        fontSize: '11px',
        border: '1px solid var(--color-border-input)',
        borderRadius: '3px',
        minWidth: '28px',
        background: 'var(--color-bg-button)',
        color: 'var(--color-fg-primary)',
        cursor: 'pointer',
      });
      b.addEventListener('click', (e) => {
        e.preventDefault();
        if (this.model && !b.disabled) run(this.model);
      });
      row.appendChild(b);
      return b;
    };
    this.buttons = {
      orientation: button('orientation', (m) => this.handlers.onToggleOrientation(m)),
      layout: button('layout', (m) => this.handlers.onCycleLayout(m, nextScrewLayout(m.layout))),
      type: button('type', (m) => this.handlers.onToggleScrewType(m, m.screwType === 'nail' ? 'screw' : 'nail')),
      dimension: button('dimension', (m) => this.handlers.onToggleShowDimension(m)),
    };
    this.label = new CSS2DObject(holder);
    this.anchor.add(this.label);
    this.refresh();
  }

  private refresh(): void {
    const b = this.buttons;
    const m = this.model;
    if (!b || !m) return;
    b.orientation.textContent = t('panel.property.screwQuick.orientation');
    const single = m.layout === 'layout1';
    b.orientation.disabled = single;
    b.orientation.style.opacity = single ? '0.4' : '1';
    b.orientation.style.cursor = single ? 'not-allowed' : 'pointer';
    b.layout.textContent = t('panel.property.screwQuick.layout');
    b.type.textContent = t(m.screwType === 'nail' ? 'panel.property.screwQuick.screwTypeNail' : 'panel.property.screwQuick.screwTypeScrew');
    b.dimension.textContent = `${t('panel.property.screwQuick.dimension')} ${t(m.showDimension ? 'panel.property.screwQuick.on' : 'panel.property.screwQuick.off')}`;
    b.dimension.style.background = m.showDimension ? 'var(--color-accent)' : 'var(--color-bg-button)';
    b.dimension.style.color = m.showDimension ? 'var(--color-accent-fg)' : 'var(--color-fg-primary)';
  }
}
