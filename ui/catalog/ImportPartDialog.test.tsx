// @vitest-environment happy-dom
import { act } from 'react';
import { Box3, Vector3 } from 'three';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { click, mount, pressKey, unmountAll } from '../foundation/testUtils';
import { appModeStore } from '../model/appModeStore';
import { resetMemoryStore } from '../platform/fs';
import { EditorEngine } from '../viewport/EditorEngine';
import { freshEngine } from '../viewport/testEngine';
import { ImportPartDialog } from './ImportPartDialog';
import { importPanelStore } from './importPanelStore';
import * as choice from './modelFileChoice';
import { setThumbnailRendererFactory } from './partThumbnail';
import { loadUserParts } from './userPartsPersistence';
import { userPartsStore } from './userPartsStore';
import { asciiStl, boxTriangles } from './testMeshFiles';

let toasts: ToastStore;
let off: () => void;

beforeEach(() => {
  freshEngine();
  resetMemoryStore();
  setUiLanguage('en');
  toasts = createToastStore();
  off = registerToastStore(toasts);
  // no WebGL here: the part is saved without a thumbnail
  setThumbnailRendererFactory(() => {
    throw new Error('no WebGL in tests');
  });
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  unmountAll();
  off();
  importPanelStore.getState().closePanel();
  userPartsStore.getState().restoreParts([]);
  setThumbnailRendererFactory(null);
  EditorEngine.resetInstance();
  setUiLanguage('ja');
  vi.restoreAllMocks();
});

async function flush(): Promise<void> {
  for (let i = 0; i < 5; i++) await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
}

const previewHolder = () => EditorEngine.getInstance().scene.children.find((c) => c.userData.isImportPreviewMesh === true);
const previewShown = () => previewHolder() !== undefined;
const previewSize = () => new Box3().setFromObject(previewHolder()!).getSize(new Vector3());

describe('the import panel', () => {
  it('reads a chosen STL, previews it at its size, and imports it as a part', async () => {
    vi.spyOn(choice, 'chooseModelFile').mockResolvedValue({ bytes: asciiStl(boxTriangles([0, 0, 0], [100, 40, 20])), fileName: '<b>crate</b>.stl' });
    const { container } = mount(<ImportPartDialog />);
    expect(container.innerHTML).toBe('');
    act(() => importPanelStore.getState().openPanel());
    click(container.querySelector('[data-testid="import-choose-file"]'));
    await flush();
    // the name is shown as text, not markup
    expect(container.querySelector('b')).toBeNull();
    expect(container.querySelector('.vs-import-panel__filename')?.textContent).toBe('<b>crate</b>.stl');
    expect(container.querySelector('[data-testid="import-aabb"]')?.textContent).toBe('10.0 × 4.0 × 2.0 cm');
    expect((container.querySelector('input[type="text"]') as HTMLInputElement).value).toBe('<b>crate</b>');
    expect(previewShown()).toBe(true);
    const shownBody = () => previewHolder()!.children[0];
    const body = shownBody();
    expect(previewSize().x).toBeCloseTo(0.1, 6);

    // another unit or axis scales and turns the same mesh instead of building it again
    click([...container.querySelectorAll('[role="radio"]')].find((b) => b.textContent === 'cm')!);
    expect(container.querySelector('[data-testid="import-aabb"]')?.textContent).toBe('100.0 × 40.0 × 20.0 cm');
    expect(shownBody()).toBe(body);
    expect(previewSize().x).toBeCloseTo(1, 6);
    click([...container.querySelectorAll('[role="radio"]')].find((b) => b.textContent === 'Z up')!);
    expect(container.querySelector('[data-testid="import-aabb"]')?.textContent).toBe('100.0 × 20.0 × 40.0 cm');
    expect(previewSize().y).toBeCloseTo(0.2, 6);
    click([...container.querySelectorAll('[role="radio"]')].find((b) => b.textContent === 'mm')!);
    click([...container.querySelectorAll('[role="radio"]')].find((b) => b.textContent === 'Y up')!);
    expect(shownBody()).toBe(body);

    click(container.querySelector('[data-testid="import-submit"]'));
    await flush();
    expect(importPanelStore.getState().open).toBe(false);
    expect(previewShown()).toBe(false);
    const [part] = userPartsStore.getState().parts;
    expect(part).toMatchObject({ label: '<b>crate</b>', category: '', sourceFormat: 'stl' });
    expect((await loadUserParts()).map((p) => p.id)).toEqual([part.id]);
    expect(toasts.getState().items.map((i) => i.message)).toEqual(['Imported part "<b>crate</b>" (10.0 × 4.0 × 2.0 cm)']);
  });

  it('closes on Escape and when the application leaves the design mode, clearing the preview', async () => {
    vi.spyOn(choice, 'chooseModelFile').mockResolvedValue({ bytes: asciiStl(boxTriangles([0, 0, 0], [1, 1, 1])), fileName: 'a.stl' });
    const { container } = mount(<ImportPartDialog />);
    act(() => importPanelStore.getState().openPanel());
    click(container.querySelector('[data-testid="import-choose-file"]'));
    await flush();
    expect(previewShown()).toBe(true);
    pressKey('Escape');
    expect(importPanelStore.getState().open).toBe(false);
    expect(previewShown()).toBe(false);

    act(() => importPanelStore.getState().openPanel());
    act(() => appModeStore.getState().setAppMode('cutlist'));
    expect(importPanelStore.getState().open).toBe(false);
  });
});
