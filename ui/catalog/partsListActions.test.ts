// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { registerConfirmHost, answerConfirm } from '../foundation/confirmDialog';
import { setUiLanguage } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { editorStore } from '../model/editorStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore } from '../model/objectStore';
import * as fs from '../platform/fs';
import { resetMemoryStore } from '../platform/fs';
import { EditorEngine } from '../viewport/EditorEngine';
import { PreviewSpace } from '../viewport/previewSpace';
import { freshEngine, type TestEngine } from '../viewport/testEngine';
import { addPreviewedPolygon, deleteUserPartAsked } from './partsListActions';
import { buildPolygonPreview } from './polygonPreview';
import { loadUserParts, saveUserPart } from './userPartsPersistence';
import { userPartsStore, type UserPart } from './userPartsStore';

// a 10 cm cube centred on its origin
const cube: UserPart = {
  id: 'up_cube_1',
  label: 'Cube',
  category: '',
  sourceFileName: 'cube.stl',
  createdAt: '2026-12-18T00:00:00.000Z',
  mesh: {
    vertices: [-5, 5].flatMap((x) => [-5, 5].flatMap((y) => [-5, 5].map((z) => ({ x, y, z })))),
    faces: [[0, 1, 3], [0, 3, 2], [4, 6, 7], [4, 7, 5], [0, 4, 5], [0, 5, 1], [2, 3, 7], [2, 7, 6], [0, 2, 6], [0, 6, 4], [1, 5, 7], [1, 7, 3]].map((indices) => ({ indices })),
    color: { r: 0.5, g: 0.5, b: 0.5 },
  },
  thumbnailDataUrl: '',
};

let t: TestEngine;
let toasts: ToastStore;
const offs: (() => void)[] = [];

beforeEach(() => {
  t = freshEngine();
  t.engine.mount(t.element);
  PreviewSpace.resetInstance();
  PreviewSpace.setPolygonBuilder(buildPolygonPreview);
  resetMemoryStore();
  setUiLanguage('en');
  toasts = createToastStore();
  offs.push(registerToastStore(toasts));
  userPartsStore.getState().restoreParts([cube]);
});
afterEach(() => {
  for (const off of offs.splice(0)) off();
  PreviewSpace.setPolygonBuilder(null);
  PreviewSpace.resetInstance();
  EditorEngine.resetInstance();
  userPartsStore.getState().restoreParts([]);
  setUiLanguage('ja');
  vi.restoreAllMocks();
});

/** Runs frames until the promise settles. */
async function settle<T>(pending: Promise<T>): Promise<T> {
  let done = false;
  void pending.finally(() => (done = true));
  for (let i = 0; i < 500 && !done; i++) {
    t.clock.step(16);
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return pending;
}

describe('adding a part from the list', () => {
  it('drops the previewed user part onto the floor at the target, selected, and restores the left panel', async () => {
    leftPanelStore.getState().activateTab('scene');
    leftPanelStore.getState().activateTab('standard');
    const preview = PreviewSpace.getInstance();
    preview.setPolygon('User/up_cube_1.dmesh');
    preview.update({ x: 1, y: 0, z: 2 });
    expect(preview.previewMesh!.position.y).toBeCloseTo(0.05 + 0.3, 9);
    const ids = await settle(addPreviewedPolygon());
    expect(ids).toHaveLength(1);
    const added = objectStore.getState().objects.find((o) => o.id === ids![0])!.toPlain();
    expect(added.position.y).toBeCloseTo(0.05, 9);
    expect(added.size.x).toBeCloseTo(0.1, 9);
    expect(editorStore.getState().selectedObjectIds).toEqual(ids);
    expect([preview.mode, preview.visible]).toEqual(['idle', false]);
    expect(leftPanelStore.getState().activeTab).toBe('scene');
  });

  it('does nothing without a previewed part', async () => {
    expect(await addPreviewedPolygon()).toBeNull();
    expect(objectStore.getState().objects).toHaveLength(0);
  });
});

describe('deleting a user part', () => {
  function answer(choice: 'confirm' | 'cancel') {
    offs.push(registerConfirmHost({ show: (request) => request && queueMicrotask(() => answerConfirm(request.id, choice)) }));
  }

  it('removes file and entry after a yes, and leaves the objects made from it', async () => {
    await saveUserPart(cube);
    const ids = objectStore.getState().addPolygon('User/up_cube_1.dmesh', { x: 0, y: 0.05, z: 0 })!;
    answer('confirm');
    expect(await deleteUserPartAsked('up_cube_1')).toBe(true);
    expect(userPartsStore.getState().parts).toEqual([]);
    expect(await loadUserParts()).toEqual([]);
    const kept = objectStore.getState().objects.find((o) => o.id === ids[0])!.toPlain() as { vertices: unknown[] };
    expect(kept.vertices).toHaveLength(8);
    expect(toasts.getState().items.map((i) => i.message)).toEqual(['Deleted part "Cube"']);
  });

  it('keeps everything after a no', async () => {
    answer('cancel');
    expect(await deleteUserPartAsked('up_cube_1')).toBe(false);
    expect(userPartsStore.getState().parts).toHaveLength(1);
  });

  it('warns when the file cannot be removed, and still takes the part off the list', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(fs, 'exists').mockRejectedValue(new Error('denied'));
    answer('confirm');
    expect(await deleteUserPartAsked('up_cube_1')).toBe(true);
    expect(userPartsStore.getState().parts).toEqual([]);
    expect(toasts.getState().items.map((i) => [i.severity, i.message])).toEqual([
      ['warning', 'Could not delete the part file'],
      ['success', 'Deleted part "Cube"'],
    ]);
  });
});
