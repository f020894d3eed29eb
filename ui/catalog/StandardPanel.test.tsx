// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { click, mount, unmountAll } from '../foundation/testUtils';
import { editorStore } from '../model/editorStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore } from '../model/objectStore';
import type { ExtrudePlain } from '../model/types';
import { EditorEngine } from '../viewport/EditorEngine';
import { PreviewSpace } from '../viewport/previewSpace';
import { addPart, freshEngine, type TestEngine } from '../viewport/testEngine';
import { builtinStandardSets } from './builtinStandardSets';
import { StandardPanel } from './StandardPanel';
import { STANDARD_PANEL_TAB_KEY } from './standardPanelTabs';
import { standardSetStore } from './standardSetStore';

let t: TestEngine;

beforeEach(() => {
  t = freshEngine();
  t.engine.mount(t.element);
  PreviewSpace.resetInstance();
  setUiLanguage('en');
  localStorage.removeItem(STANDARD_PANEL_TAB_KEY);
  standardSetStore.getState().restoreSets(builtinStandardSets(), 'preset.basic');
  leftPanelStore.getState().activateTab('scene');
  leftPanelStore.getState().activateTab('standard');
});
afterEach(() => {
  unmountAll();
  PreviewSpace.resetInstance();
  EditorEngine.resetInstance();
  setUiLanguage('ja');
  vi.restoreAllMocks();
});

/** Runs frames (the drop animation) until the page settles. */
async function frames(count = 200): Promise<void> {
  for (let i = 0; i < count; i++) {
    await act(async () => {
      t.clock.step(16);
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
  }
}

const tabs = (root: HTMLElement) => [...root.querySelectorAll<HTMLElement>('[role="tab"]')];
const tab = (root: HTMLElement, id: string) => root.querySelector<HTMLElement>(`[role="tab"][data-tab="${id}"]`)!;
const group = (root: HTMLElement, name: string) => [...root.querySelectorAll('.vs-standard-panel__group')].find((g) => g.querySelector('.vs-standard-panel__group-name')?.textContent === name)!;
const item = (root: HTMLElement, id: string) => root.querySelector<HTMLElement>(`[data-standard-id="${id}"]`)!;
const button = (root: HTMLElement, testId: string) => root.querySelector<HTMLButtonElement>(`[data-testid="${testId}"]`)!;
const doubleClick = (element: Element) => act(() => void element.dispatchEvent(new MouseEvent('dblclick', { bubbles: true })));

describe('the standard panel', () => {
  it('shows only the printable-part tab for a printable-part set; a stored board tab falls back to it', () => {
    localStorage.setItem(STANDARD_PANEL_TAB_KEY, 'board');
    standardSetStore.getState().setActiveSet('preset.printerParts');
    const { container } = mount(<StandardPanel />);
    expect(tabs(container).map((t) => t.dataset.tab)).toEqual(['printerParts']);
    expect(localStorage.getItem(STANDARD_PANEL_TAB_KEY)).toBe('printerParts');
    // back to a basic set: every tab but the printable parts, the stored one kept
    act(() => standardSetStore.getState().setActiveSet('preset.basic'));
    expect(tabs(container).map((t) => t.dataset.tab)).toEqual(['lumber', 'board', 'cylinder', 'diyMaterial', 'parts']);
    expect(tab(container, 'printerParts')).toBeNull();
  });

  it('lists the sets of the interface region; choosing one activates it; the manage button opens the manager', () => {
    standardSetStore.getState().setActiveSet('preset.basic.us');
    const { container } = mount(<StandardPanel />);
    const select = container.querySelector<HTMLSelectElement>('select[aria-label="Manage sets"]')!;
    expect([...select.options].map((o) => o.value)).toEqual(['preset.basic.us', 'preset.printerParts.us']);
    act(() => {
      select.value = 'preset.printerParts.us';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(standardSetStore.getState().activeSetId).toBe('preset.printerParts.us');
    expect(tabs(container).map((t) => t.dataset.tab)).toEqual(['printerParts']);
    click(container.querySelector('button[aria-label="Manage sets"]'));
    expect(document.querySelector('[role="dialog"]')).not.toBeNull();
  });

  it('follows the selected tab with its count of standards', () => {
    const { container } = mount(<StandardPanel />);
    click(tab(container, 'board'));
    expect(tab(container, 'board').textContent).toBe('Board (35)');
    // the test page has no layout: a tab bar narrower than 230 px shows icons, the selected tab its text
    expect(tab(container, 'lumber').textContent).toBe('');
    expect(tab(container, 'lumber').getAttribute('aria-label')).toBe('Lumber');
    expect(localStorage.getItem(STANDARD_PANEL_TAB_KEY)).toBe('board');
  });

  it('opening a group selects its first size and previews it; Add drops it into the scene, selected', async () => {
    const { container } = mount(<StandardPanel />);
    expect(button(container, 'standard-add').disabled).toBe(true);
    click(group(container, 'SPF 2x4材'));
    const first = container.querySelector('[role="option"][aria-selected="true"]') as HTMLElement;
    expect(first.dataset.standardId).toBe('lumber.spf.2x4.3f');
    expect(first.querySelector('.vs-standard-panel__size')?.textContent).toBe('1 1/2 × 3 1/2 × 2\' 11 13/16');
    expect(first.querySelector('.vs-standard-panel__price')?.textContent).toBe('¥350');
    expect(PreviewSpace.getInstance().currentStandard?.id).toBe('lumber.spf.2x4.3f');
    click(button(container, 'standard-add'));
    expect(button(container, 'standard-add').disabled).toBe(true);
    await frames();
    const [added] = objectStore.getState().objects;
    expect(added.toPlain().type).toBe('lumber');
    expect(editorStore.getState().selectedObjectIds).toEqual([added.id]);
    expect(leftPanelStore.getState().activeTab).toBe('scene');
  });

  it('ignores a double-click while an add runs', async () => {
    const { container } = mount(<StandardPanel />);
    click(group(container, 'SPF 2x4材'));
    doubleClick(item(container, 'lumber.spf.2x4.6f'));
    doubleClick(item(container, 'lumber.spf.2x4.8f'));
    await frames();
    expect(objectStore.getState().objects.map((o) => o.toPlain().size.z)).toEqual([1.82]);
  });

  it('asks for the text of a text part; confirming it empty adds the default text', async () => {
    standardSetStore.getState().setActiveSet('preset.printerParts.us');
    const { container } = mount(<StandardPanel />);
    click(group(container, 'Sphere'));
    // a sphere takes no value: no prompt
    expect(document.querySelector('[role="dialog"]')).toBeNull();
    click(group(container, 'Text'));
    const dialog = document.querySelector('[role="dialog"]')!;
    expect(dialog.textContent).toContain('Enter the text to display');
    const input = dialog.querySelector('input')!;
    expect(input.value).toBe('Text');
    act(() => {
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setValue.call(input, '');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(PreviewSpace.getInstance().currentStandard?.extrudeText).toBe('');
    click(document.querySelector('[data-testid="printable-prompt-add"]'));
    await frames();
    const [added] = objectStore.getState().objects;
    expect((added.toPlain() as ExtrudePlain).text).toBe('Text');
  });

  it('adds a printable panel with the thickness given in the prompt, resting on the floor at that thickness', async () => {
    setUiLanguage('ja');
    standardSetStore.getState().setActiveSet('preset.printerParts');
    const { container } = mount(<StandardPanel />);
    click(group(container, '四角い板パーツ'));
    click(document.querySelector('[role="dialog"] button.vk-number-field'));
    const input = document.querySelector<HTMLInputElement>('[role="dialog"] input')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, '5');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => void input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })));
    expect(PreviewSpace.getInstance().currentStandard?.size.y).toBeCloseTo(0.005, 9);
    expect(item(container, 'printerParts.panel').querySelector('.vs-standard-panel__size')?.textContent).toBe('100 × 5 × 100');
    click(document.querySelector('[data-testid="printable-prompt-ok"]'));
    click(button(container, 'standard-add'));
    await frames();
    const [added] = objectStore.getState().objects;
    expect(added.toPlain().size.y).toBeCloseTo(0.005, 9);
    expect(added.toPlain().position.y).toBeCloseTo(0.0025, 9);
  });

  it('cancelling the prompt puts the value back', () => {
    standardSetStore.getState().setActiveSet('preset.printerParts.us');
    const { container } = mount(<StandardPanel />);
    click(group(container, 'Text'));
    const input = document.querySelector<HTMLInputElement>('[role="dialog"] input')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'Hello');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(item(container, 'printerParts.text').textContent).toContain('"Hello"');
    click([...document.querySelectorAll('[role="dialog"] button')].find((b) => b.textContent === 'Cancel')!);
    expect(document.querySelector('[role="dialog"]')).toBeNull();
    expect(PreviewSpace.getInstance().currentStandard?.extrudeText).toBe('Text');
  });

  it('in replace mode counts only stock parts and disables Apply once the selection is gone', () => {
    const lumber = addPart('lumber', { x: 0, y: 0.05, z: 0 });
    const screw = objectStore.getState().addObject('screw')!;
    editorStore.setState({ selectedObjectIds: [lumber, screw], primarySelectionId: lumber });
    const { container } = mount(<StandardPanel />);
    click(group(container, 'SPF 2x4材'));
    click(container.querySelector('[role="switch"]'));
    const apply = button(container, 'standard-apply');
    expect(apply.textContent).toBe('Apply');
    expect(apply.disabled).toBe(false);
    expect(PreviewSpace.getInstance().mode).toBe('replace');
    act(() => editorStore.getState().clearSelection());
    expect(button(container, 'standard-apply').disabled).toBe(true);
    expect(PreviewSpace.getInstance().mode).toBe('add');
  });

  it('outside replace mode a scene edit leaves the spinning preview alone', () => {
    const { container } = mount(<StandardPanel />);
    click(group(container, 'SPF 2x4材'));
    const setStandard = vi.spyOn(PreviewSpace.getInstance(), 'setStandard');
    act(() => void addPart('board', { x: 1, y: 0.01, z: 0 }));
    act(() => editorStore.getState().selectObject(objectStore.getState().objects[0].id));
    expect(setStandard).not.toHaveBeenCalled();
    expect(PreviewSpace.getInstance().mode).toBe('add');
  });

  it('disables replace mode for a printable-part set', () => {
    standardSetStore.getState().setActiveSet('preset.printerParts');
    const { container } = mount(<StandardPanel />);
    expect(container.querySelector<HTMLInputElement>('[role="switch"]')!.disabled).toBe(true);
  });

  it('hides the manipulators while shown opened out; leaving drops the choice; unmounting shows them', () => {
    const visible = vi.spyOn(EditorEngine.getInstance(), 'setManipulatorVisible');
    const { container, unmount } = mount(<StandardPanel />);
    expect(visible).toHaveBeenLastCalledWith(false);
    click(group(container, 'SPF 2x4材'));
    act(() => leftPanelStore.getState().setMode('compact'));
    expect(visible).toHaveBeenLastCalledWith(true);
    expect(container.querySelector('[aria-selected="true"][role="option"]')).toBeNull();
    expect(PreviewSpace.getInstance().mode).toBe('idle');
    act(() => leftPanelStore.getState().setMode('expanded'));
    expect(visible).toHaveBeenLastCalledWith(false);
    unmount();
    expect(visible).toHaveBeenLastCalledWith(true);
  });
});
