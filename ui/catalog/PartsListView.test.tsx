// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { click, mount, unmountAll } from '../foundation/testUtils';
import { leftPanelStore } from '../model/leftPanelStore';
import { EditorEngine } from '../viewport/EditorEngine';
import { PreviewSpace } from '../viewport/previewSpace';
import { freshEngine } from '../viewport/testEngine';
import { importPanelStore } from './importPanelStore';
import { PartsListView } from './PartsListView';
import { buildPolygonPreview } from './polygonPreview';
import { userPartsStore, type UserPart } from './userPartsStore';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';
const mesh = { vertices: [{ x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 }, { x: 0, y: 1, z: 0 }], faces: [{ indices: [0, 1, 2] }] };
const part = (id: string, label: string, category: string, thumbnailDataUrl = ''): UserPart =>
  ({ id, label, category, sourceFileName: `${id}.stl`, createdAt: id, mesh, thumbnailDataUrl });

beforeEach(() => {
  freshEngine();
  PreviewSpace.resetInstance();
  PreviewSpace.setPolygonBuilder(buildPolygonPreview);
  setUiLanguage('en');
  leftPanelStore.getState().activateTab('standard');
  userPartsStore.getState().restoreParts([
    part('a', 'Bracket', '', PNG),
    part('b', '<img src=x onerror=alert(1)>', 'Hooks', 'javascript:alert(1)'),
  ]);
});
afterEach(() => {
  unmountAll();
  PreviewSpace.setPolygonBuilder(null);
  PreviewSpace.resetInstance();
  EditorEngine.resetInstance();
  userPartsStore.getState().restoreParts([]);
  importPanelStore.getState().closePanel();
  setUiLanguage('ja');
});

const headers = (root: HTMLElement) => [...root.querySelectorAll('.vs-parts-list__header')];
const header = (root: HTMLElement, label: string) => headers(root).find((h) => h.textContent === label)!;

describe('the parts list', () => {
  it('lists the user folders after the built-in parts, the default folder by its translated name', () => {
    const { container } = mount(<PartsListView />);
    const labels = headers(container).map((h) => h.textContent);
    expect(labels.slice(-2)).toEqual(['User Added', 'Hooks']);
    expect(labels.length).toBeGreaterThan(2);
  });

  it('opening a folder selects its first part and shows it in the placement preview', () => {
    const { container } = mount(<PartsListView />);
    click(header(container, 'User Added'));
    const entry = container.querySelector('[data-model-name="User/a.dmesh"]')!;
    expect(entry.getAttribute('aria-selected')).toBe('true');
    expect(PreviewSpace.getInstance().currentPolygonModelName).toBe('User/a.dmesh');
    expect(entry.querySelector('img')?.getAttribute('src')).toBe(PNG);
    // a second click on the chosen part clears the choice and the preview
    click(entry);
    expect(PreviewSpace.getInstance().mode).toBe('idle');
    expect((container.querySelector('[data-testid="parts-add"]') as HTMLButtonElement).disabled).toBe(true);
  });

  it('shows names as text and drops thumbnails that are not PNG data', () => {
    const { container } = mount(<PartsListView />);
    click(header(container, 'Hooks'));
    const entry = container.querySelector('[data-model-name="User/b.dmesh"]')!;
    expect(entry.querySelector('.vs-parts-list__label')?.textContent).toBe('<img src=x onerror=alert(1)>');
    expect(entry.querySelectorAll('img')).toHaveLength(0);
  });

  it('offers delete on user parts only, and Import opens the import panel', () => {
    const { container } = mount(<PartsListView />);
    click(headers(container)[0]);
    const builtIn = container.querySelector('.vs-parts-list__entry')!;
    expect(builtIn.querySelector('button')).toBeNull();
    click(header(container, 'User Added'));
    expect(container.querySelector('[data-model-name="User/a.dmesh"] button')?.getAttribute('aria-label')).toBe('Delete "Bracket"');
    click([...container.querySelectorAll('button')].find((b) => b.textContent === 'Import')!);
    expect(importPanelStore.getState().open).toBe(true);
  });

  it('leaving the standard tab clears the choice and the preview', () => {
    const { container } = mount(<PartsListView />);
    click(header(container, 'User Added'));
    expect(PreviewSpace.getInstance().mode).toBe('add');
    act(() => leftPanelStore.getState().activateTab('scene'));
    expect(PreviewSpace.getInstance().mode).toBe('idle');
    expect(container.querySelector('[aria-selected="true"]')).toBeNull();
  });
});
