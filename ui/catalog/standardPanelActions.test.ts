// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { editorStore } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { objectStore } from '../model/objectStore';
import type { ExtrudePlain, ObjectPlain } from '../model/types';
import { EditorEngine } from '../viewport/EditorEngine';
import { PREVIEW_LIFT_M, PreviewSpace, standardFloorOffset } from '../viewport/previewSpace';
import { addPart, freshEngine, type TestEngine } from '../viewport/testEngine';
import { BUILTIN_STANDARD_SETS } from './builtinStandardSets';
import { confirmedOverrides, effectiveStandard } from './printablePartOverrides';
import { addStandardToScene, replaceableObjects, replaceButtonState, replaceByStandard, replaceTargetsOf } from './standardPanelActions';
import type { Standard } from './standardTypes';

const standard = (setId: string, id: string): Standard => {
  const found = BUILTIN_STANDARD_SETS.find((s) => s.id === setId)?.standards.find((s) => s.id === id);
  if (!found) throw new Error(`no standard ${id}`);
  return found;
};
const spf2x4 = standard('preset.basic', 'lumber.spf.2x4.6f');
const printerPart = (shape: string) => standard('preset.printerParts', `printerParts.${shape}`);
const aBoard = () => BUILTIN_STANDARD_SETS[0].standards.find((s) => s.targetType === 'board')!;

let t: TestEngine;

beforeEach(() => {
  t = freshEngine();
  t.engine.mount(t.element);
  PreviewSpace.resetInstance();
  setUiLanguage('en');
  leftPanelStore.getState().activateTab('scene');
  leftPanelStore.getState().activateTab('standard');
});
afterEach(() => {
  PreviewSpace.resetInstance();
  EditorEngine.resetInstance();
  setUiLanguage('ja');
  vi.restoreAllMocks();
});

/** Runs frames until the promise settles. */
async function settle<T>(pending: Promise<T>): Promise<T> {
  let done = false;
  const finish = () => {
    done = true;
  };
  pending.then(finish, finish);
  for (let i = 0; i < 500 && !done; i++) {
    t.clock.step(16);
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return pending;
}

const plainOf = (id: string): ObjectPlain => objectStore.getState().objects.find((o) => o.id === id)!.toPlain();

describe('adding a standard', () => {
  it('drops the preview onto the floor at the view target, adds it selected alone and restores the left panel', async () => {
    const drop = vi.spyOn(t.engine, 'playDropEffectForMesh');
    const preview = PreviewSpace.getInstance();
    preview.setStandard(spf2x4, 'preset.basic');
    t.clock.step(16);
    const id = await settle(addStandardToScene(spf2x4, 'preset.basic'));
    expect(id).not.toBeNull();
    expect(drop).toHaveBeenCalledTimes(1);
    expect(drop.mock.calls[0][1]).toBeCloseTo(PREVIEW_LIFT_M, 6);
    const plain = plainOf(id!);
    const target = t.engine.getCameraTarget();
    expect(plain.type).toBe('lumber');
    expect(plain.position).toEqual({ x: target.x, y: 0.019, z: target.z });
    expect(plain.size).toEqual(spf2x4.size);
    expect(editorStore.getState().selectedObjectIds).toEqual([id]);
    expect(preview.mode).toBe('idle');
    expect(leftPanelStore.getState().activeTab).toBe('scene');
    // one undo step takes it away
    expect(historyStore.getState().canUndo()).toBe(true);
  });

  it('adds a double-clicked item even before the preview has shown it', async () => {
    PreviewSpace.getInstance().setStandard(aBoard(), 'preset.basic');
    const id = await settle(addStandardToScene(spf2x4, 'preset.basic'));
    expect(plainOf(id!).type).toBe('lumber');
  });

  it('rests a printable panel with a given thickness on the floor at that thickness', async () => {
    const panel = printerPart('panel');
    const thick = effectiveStandard(panel, { panelSizeY: 0.005 });
    // the standard's own offset would sink the thicker panel into the floor
    expect(standardFloorOffset(panel)).toBeCloseTo(0.0005, 9);
    PreviewSpace.getInstance().setStandard(thick, 'preset.printerParts');
    const id = await settle(addStandardToScene(thick, 'preset.printerParts'));
    const plain = plainOf(id!);
    expect(plain.size.y).toBeCloseTo(0.005, 9);
    expect(plain.position.y).toBeCloseTo(0.0025, 9);
  });

  it('gives a text part left empty the default text', async () => {
    const text = effectiveStandard(printerPart('text'), confirmedOverrides({ text: '  ' }));
    const id = await settle(addStandardToScene(text, 'preset.printerParts'));
    expect((plainOf(id!) as ExtrudePlain).text).toBe('Text');
  });

  it('leaves the preview and the panel as they were when the store fails', async () => {
    vi.spyOn(objectStore.getState(), 'addFromStandard').mockImplementation(() => {
      throw new Error('store failed');
    });
    await expect(settle(addStandardToScene(spf2x4, 'preset.basic'))).rejects.toThrow('store failed');
    expect(PreviewSpace.getInstance().currentStandard).toBe(spf2x4);
    expect(leftPanelStore.getState().activeTab).toBe('standard');
  });
});

describe('replacing parts by a standard', () => {
  it('counts only stock parts of the selection, the primary one first', () => {
    const screw = objectStore.getState().addObject('screw')!;
    const a = addPart('lumber', { x: 0, y: 0.05, z: 0 });
    const b = addPart('board', { x: 1, y: 0.01, z: 0 });
    editorStore.setState({ selectedObjectIds: [a, screw, b], primarySelectionId: b });
    const objects = objectStore.getState().objects;
    expect(replaceableObjects(objects, [a, screw, b], b).map((o) => o.id)).toEqual([b, a]);
    expect(replaceableObjects(objects, [screw], screw)).toEqual([]);
  });

  it.each([
    ['no standard', false, ['lumber'], 'Choose a standard first', false, 'Apply'],
    ['nothing selected', true, [], 'Select the materials to replace', false, 'Apply'],
    ['only a screw', true, ['screw'], 'None of the selected items can be replaced', false, 'Apply'],
    ['one lumber', true, ['lumber'], 'Replace Lumber with SPF 2x4材', true, 'Apply'],
    ['one board', true, ['board'], 'Replace Board with SPF 2x4材 (type conversion)', true, 'Apply'],
    ['a lumber and a screw', true, ['lumber', 'screw'], 'Replace Lumber with SPF 2x4材', true, 'Apply'],
    ['two parts', true, ['lumber', 'board'], 'Batch-replace 2 materials with SPF 2x4材', true, 'Apply（2）'],
  ] as const)('the apply button with %s', (_case, withStandard, types, tooltip, enabled, label) => {
    const ids = types.map((type, i) => {
      const id = type === 'screw' ? objectStore.getState().addObject('screw')! : addPart(type, { x: i, y: 0.05, z: 0 });
      objectStore.getState().commitObjectEdit(id, { name: type === 'lumber' ? 'Lumber' : 'Board' });
      return id;
    });
    const targets = replaceableObjects(objectStore.getState().objects, ids, ids[0] ?? null);
    const state = replaceButtonState(withStandard ? spf2x4 : null, ids[0] ?? null, targets, false);
    expect(state).toEqual({ label, tooltip, enabled });
    if (enabled) expect(replaceButtonState(spf2x4, ids[0], targets, true).enabled).toBe(false);
  });

  it('replaces the previewed parts, keeping their place, and restores the left panel', () => {
    const lumber = addPart('lumber', { x: 0.3, y: 0.05, z: -0.2 });
    const board = aBoard();
    const preview = PreviewSpace.getInstance();
    preview.setStandard(board, 'preset.basic');
    const targets = replaceableObjects(objectStore.getState().objects, [lumber], lumber);
    preview.setReplaceMode(replaceTargetsOf(targets));
    expect(t.engine.getMesh(lumber)?.visible).toBe(false);
    replaceByStandard([lumber], spf2x4, 'preset.basic');
    const plain = plainOf(lumber);
    expect(plain.type).toBe('board');
    expect(plain.position).toEqual({ x: 0.3, y: 0.05, z: -0.2 });
    expect((plain as { standardRef?: { standardId: string } }).standardRef?.standardId).toBe(board.id);
    expect(preview.mode).toBe('idle');
    expect(leftPanelStore.getState().activeTab).toBe('scene');
  });

  it('replaces the given parts by the given standard when nothing was previewed', () => {
    const board = addPart('board', { x: 0, y: 0.01, z: 0 });
    replaceByStandard([board], spf2x4, 'preset.basic');
    expect(plainOf(board).type).toBe('lumber');
    expect(plainOf(board).size.x).toBeCloseTo(spf2x4.size.x, 9);
  });
});
