// The small label of the edge tools drawn in the page over the canvas: mode buttons,
// the A and B values and the angle, with a text field for typing a value.
import { type Camera, Vector3 } from 'three';
import { t } from '../foundation/i18n';
import type { EdgeValueField, EdgeValueLabelView } from './edgeToolTypes';

/** What the label drives (`EdgeToolSet` fits). */
export interface EdgeValueLabelSource {
  labelView(): EdgeValueLabelView | null;
  openValueField(field: EdgeValueField): boolean;
  commitValueField(text: string): void;
  tabValueField(text: string): void;
  cancelValueField(): void;
  chooseMode(mode: string): void;
}

const hex = (c: number) => `#${c.toString(16).padStart(6, '0')}`;
const LABEL_OFFSET_PX = 14;

/** The canvas position (CSS pixels) of a world point, or null behind the camera. */
export function labelScreenPosition(anchor: Vector3, camera: Camera, width: number, height: number): { x: number; y: number } | null {
  camera.updateMatrixWorld();
  const n = anchor.clone().project(camera);
  if (!(n.z < 1) || !Number.isFinite(n.x) || !Number.isFinite(n.y)) return null;
  return { x: ((n.x + 1) / 2) * width, y: ((1 - n.y) / 2) * height };
}

export class EdgeValueLabel {
  readonly element: HTMLDivElement;
  private input: HTMLInputElement | null = null;

  constructor(private readonly source: EdgeValueLabelSource, private readonly doc: Document = document) {
    this.element = doc.createElement('div');
    this.element.className = 'edge-value-label';
    Object.assign(this.element.style, {
      position: 'absolute', display: 'none', gap: '4px', alignItems: 'center', padding: '3px 5px', borderRadius: '6px',
      background: 'rgba(255,255,255,0.92)', font: '12px sans-serif', whiteSpace: 'nowrap', pointerEvents: 'auto',
      boxShadow: '0 1px 4px rgba(0,0,0,0.25)', zIndex: '5',
    });
  }

  /** Redraws from the tool's state and places the label beside its anchor. */
  render(camera: Camera, width: number, height: number): void {
    const view = this.source.labelView();
    const at = view ? labelScreenPosition(view.anchor, camera, width, height) : null;
    if (!view || !at) {
      this.element.style.display = 'none';
      this.element.replaceChildren();
      this.input = null;
      return;
    }
    this.element.style.display = 'flex';
    this.element.style.left = `${Math.round(at.x + LABEL_OFFSET_PX)}px`;
    this.element.style.top = `${Math.round(at.y + LABEL_OFFSET_PX)}px`;
    // An open field is kept as it is while the user types.
    if (this.input && view.editing && this.input.dataset.field === view.editing.field && this.element.contains(this.input)) return;
    this.element.replaceChildren();
    this.input = null;
    for (const b of view.buttons) this.element.append(this.modeButton(b.mode, t(b.labelKey), b.active, b.enabled));
    for (const f of view.fields) {
      if (view.editing && view.editing.field === f.field) {
        this.element.append(this.field(f.prefix, f.frameColor, view.editing));
        continue;
      }
      const span = this.doc.createElement('span');
      span.dataset.field = f.field;
      span.textContent = `${f.prefix}${f.text}`;
      Object.assign(span.style, {
        color: hex(f.textColor), border: `1px solid ${hex(f.frameColor)}`, borderRadius: '4px', padding: '1px 4px',
        cursor: f.editable ? 'text' : 'default',
      });
      if (f.editable) span.addEventListener('click', () => { if (this.source.openValueField(f.field)) this.render(camera, width, height); });
      this.element.append(span);
    }
  }

  private modeButton(mode: string, text: string, active: boolean, enabled: boolean): HTMLButtonElement {
    const b = this.doc.createElement('button');
    b.type = 'button';
    b.dataset.mode = mode;
    b.textContent = text;
    b.disabled = !enabled;
    Object.assign(b.style, {
      border: 'none', borderRadius: '4px', padding: '1px 6px', font: 'inherit', cursor: enabled ? 'pointer' : 'default',
      background: active ? 'var(--color-accent, #0078d4)' : 'transparent', color: active ? '#fff' : 'inherit',
      opacity: enabled ? '1' : '0.4', pointerEvents: enabled ? 'auto' : 'none',
    });
    b.addEventListener('click', () => this.source.chooseMode(mode));
    return b;
  }

  private field(prefix: string, frame: number, editing: NonNullable<EdgeValueLabelView['editing']>): HTMLElement {
    const wrap = this.doc.createElement('span');
    wrap.textContent = prefix;
    const input = this.doc.createElement('input');
    input.dataset.field = editing.field;
    input.value = editing.text;
    input.size = 7;
    Object.assign(input.style, { border: `1px solid ${hex(frame)}`, borderRadius: '4px', font: 'inherit', padding: '0 3px' });
    // Each field ends once: Enter, Escape or Tab, or the blur when the field is left (or removed).
    let done = false;
    const finish = (action: () => void) => {
      if (done) return;
      done = true;
      if (this.input === input) this.input = null;
      action();
      this.onClosed?.();
    };
    input.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key === 'Enter') finish(() => this.source.commitValueField(input.value));
      else if (e.key === 'Escape') finish(() => this.source.cancelValueField());
      else if (e.key === 'Tab') {
        e.preventDefault();
        finish(() => this.source.tabValueField(input.value));
      }
    });
    input.addEventListener('blur', () => finish(() => this.source.commitValueField(input.value)));
    wrap.append(input);
    this.input = input;
    queueMicrotask(() => {
      if (!input.isConnected) return;
      input.focus();
      if (editing.selectAll) input.select();
      else input.setSelectionRange(input.value.length, input.value.length);
    });
    return wrap;
  }

  /** Called after a field closed, so the owner can render again with the new values. */
  onClosed: (() => void) | null = null;

  dispose(): void {
    this.element.remove();
  }
}
