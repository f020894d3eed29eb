// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from 'vitest';
import { Vector3 } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { objectStore } from '../model/objectStore';
import { createBoardPlain } from '../model/records';
import { freshDocument } from '../model/testScene';
import type { EdgeCut, ObjectPlain } from '../model/types';
import { cameraAt, TEST_VIEW } from './edgeToolTestKit';
import { EdgeToolSet } from './edgeToolSet';
import { EdgeValueLabel } from './edgeValueLabel';

const store = () => objectStore.getState();
const cutsOf = (id: string) => (store().objects.find((m) => m.id === id)!.toPlain() as { edgeCuts?: EdgeCut[] }).edgeCuts ?? [];

function setup() {
  const plain = createBoardPlain({ size: { x: 0.3, y: 0.045, z: 1.2 } });
  store().restoreSnapshot([plain as ObjectPlain], []);
  historyStore.getState().clearHistory();
  editorStore.getState().setDirty(false);
  const set = new EdgeToolSet({ store });
  set.attach(store().objects[0].toPlain());
  set.box.selectEdgeByIndex(0);
  const label = new EdgeValueLabel(set);
  document.body.append(label.element);
  const camera = cameraAt(new Vector3(1, 1, 2), new Vector3(0, 0, 0));
  const render = () => label.render(camera, TEST_VIEW.width, TEST_VIEW.height);
  label.onClosed = render;
  render();
  return { id: plain.id, set, label, render };
}

const key = (el: Element, k: string) => el.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }));

beforeEach(() => {
  settingsStore.setState({ lengthUnit: 'metric' });
  freshDocument();
  document.body.replaceChildren();
});

describe('EdgeValueLabel', () => {
  it('shows the four modes, the values and places itself beside the edge', () => {
    const { label } = setup();
    const el = label.element;
    expect(el.style.display).toBe('flex');
    expect([...el.querySelectorAll('button')].map((b) => b.dataset.mode)).toEqual(['cut', 'chamfer45', 'round', 'roundEllipse']);
    expect([...el.querySelectorAll('span[data-field]')].map((s) => s.textContent)).toEqual(['A: 0 mm', 'B: 0 mm', '45.0°']);
  });

  it('a clicked value opens a field; Enter commits one undo step, Escape cancels', () => {
    const { id, label } = setup();
    (label.element.querySelector('span[data-field="A"]') as HTMLElement).click();
    const input = label.element.querySelector('input')!;
    expect(input.dataset.field).toBe('A');
    input.value = '10';
    key(input, 'Enter');
    expect(cutsOf(id)).toEqual([{ edgeIndex: 0, mode: 'chamfer45', faceADist: 0.01, faceBDist: 0.01 }]);
    expect(historyStore.getState().undoStack).toHaveLength(1);
    expect(label.element.querySelector('input')).toBeNull();
    (label.element.querySelector('span[data-field="B"]') as HTMLElement).click();
    const b = label.element.querySelector('input')!;
    b.value = '30';
    key(b, 'Escape');
    expect(cutsOf(id)[0].faceBDist).toBe(0.01);
    expect(historyStore.getState().undoStack).toHaveLength(1);
  });

  it('Tab commits and moves to the other cone; a mode click switches the mode', () => {
    const { id, label, set } = setup();
    set.chooseMode('cut');
    label.onClosed!();
    (label.element.querySelector('span[data-field="A"]') as HTMLElement).click();
    const a = label.element.querySelector('input')!;
    a.value = '4';
    key(a, 'Tab');
    const b = label.element.querySelector('input')!;
    expect(b.dataset.field).toBe('B');
    b.value = '6';
    key(b, 'Enter');
    expect(cutsOf(id)).toEqual([{ edgeIndex: 0, mode: 'cut', faceADist: 0.004, faceBDist: 0.006 }]);
    (label.element.querySelector('button[data-mode="round"]') as HTMLButtonElement).click();
    expect(cutsOf(id)[0]).toMatchObject({ mode: 'round', faceADist: 0.005, faceBDist: 0.005 });
  });

  it('with two edges selected cut and roundEllipse are disabled', () => {
    const { label, set, render } = setup();
    set.box.selectEdgeByIndex(3, null, true);
    render();
    const disabled = [...label.element.querySelectorAll('button')].filter((b) => b.disabled).map((b) => b.dataset.mode);
    expect(disabled).toEqual(['cut', 'roundEllipse']);
  });
});
