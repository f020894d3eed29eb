// The HTML label that shows a dimension's value while it is placed or resized.
import { CSS2DObject } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import { formatLength } from '../foundation/units';

/** The value with its unit, one decimal, trailing zeros dropped: the symbol first. */
export function formatDimensionLabel(model: { size: { z: number }; symbol?: string }): string {
  return `${model.symbol ?? ''}${formatLength(model.size.z, { decimals: 1, trimTrailingZeros: true, withUnit: true })}`;
}

const LABEL_STYLE: Partial<CSSStyleDeclaration> = {
  background: 'rgba(255, 255, 255, 0.9)',
  border: '1px solid #666',
  borderRadius: '3px',
  padding: '2px 6px',
  fontSize: '14px',
  color: '#000',
  pointerEvents: 'none',
  userSelect: 'none',
  whiteSpace: 'nowrap',
};

/** A label in the engine's overlay layer; without a document (tests) it has a bare element. */
export function createDimensionDragLabel(): CSS2DObject {
  const element =
    typeof document !== 'undefined' ? document.createElement('div') : ({ style: {}, className: '', textContent: '', setAttribute: () => {}, remove: () => {}, ownerDocument: { defaultView: { Element: Object } }, parentNode: null } as unknown as HTMLDivElement);
  element.className = 'dimension-drag-label';
  Object.assign(element.style, LABEL_STYLE);
  const label = new CSS2DObject(element);
  label.userData.isDimensionDragLabel = true;
  return label;
}

export function setDragLabelText(label: CSS2DObject, text: string): void {
  // the value goes in as text, never as markup
  label.element.textContent = text;
}

export function removeDragLabel(label: CSS2DObject | null): void {
  if (!label) return;
  label.removeFromParent();
  label.element.remove();
}
