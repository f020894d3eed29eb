import { beforeEach, describe, expect, it } from 'vitest';
import { appModeStore } from './appModeStore';
import { editorStore } from './editorStore';
import { layerStore } from './layerStore';
import { createLeftPanelStore } from './leftPanelStore';
import { objectStore } from './objectStore';
import { createBoardPlain } from './records';
import { freshDocument } from './testScene';

const editor = () => editorStore.getState();

beforeEach(() => {
  freshDocument();
  appModeStore.setState({ appMode: 'design' });
});

describe('editor state', () => {
  it.each([
    ['addScrew', []],
    ['rotate', ['a', 'b', 'c']],
    ['measureDistance', []],
  ] as const)('setToolMode(%s) leaves the selection %j', (mode, expected) => {
    editor().selectObjects(['a', 'b', 'c']);
    editor().setToolMode(mode);
    expect(editor().selectedObjectIds).toEqual(expected);
  });

  it.each([
    ['toggling the primary of [a, b, c]', () => { editor().selectObjects(['a', 'b', 'c']); editor().toggleSelectObject('a'); }, ['b', 'c'], 'b'],
    ['selectObjects keeps a primary among the ids', () => { editor().selectObjects(['z', 'y']); editor().setPrimarySelection('y'); editor().selectObjects(['x', 'y']); }, ['x', 'y'], 'y'],
    ['selectObjects drops a primary not among them', () => { editor().selectObject('z'); editor().selectObjects(['x', 'y']); }, ['x', 'y'], 'x'],
    ['setPrimarySelection ignores unselected ids', () => { editor().selectObjects(['x']); editor().setPrimarySelection('q'); }, ['x'], 'x'],
  ])('%s', (_l, act, ids, primary) => {
    act();
    expect(editor().selectedObjectIds).toEqual(ids);
    expect(editor().primarySelectionId).toBe(primary);
  });

  it.each([[5, 1], [0, 0], [2, 2], [-1, 1]])('setManiLocate(%i) sets %i', (n, expected) => {
    editor().setManiLocate(n);
    expect(editor().maniLocate).toBe(expected);
  });

  it('makes the folder of a selection that lies in one folder active', () => {
    const f4 = layerStore.getState().addLayer('4', 0);
    const other = layerStore.getState().addLayer('o', 0);
    layerStore.getState().setActiveLayer(0);
    const a = createBoardPlain({ layerId: f4.id });
    const b = createBoardPlain({ layerId: f4.id });
    const c = createBoardPlain({ layerId: other.id });
    objectStore.getState().restoreSnapshot([a, b, c], []);
    editor().selectObjects([a.id, c.id]);
    expect(layerStore.getState().activeLayerId).toBe(0);
    editor().selectObjects([a.id, b.id]);
    expect(layerStore.getState().activeLayerId).toBe(f4.id);
  });

  it('keeps the selection when the mode does not change; another mode clears it and returns to move', () => {
    editor().setToolMode('rotate');
    editor().selectObjects(['a']);
    appModeStore.getState().setAppMode('design');
    expect(editor().selectedObjectIds).toEqual(['a']);
    appModeStore.getState().setAppMode('print');
    expect([editor().selectedObjectIds, editor().toolMode]).toEqual([[], 'move']);
    expect(appModeStore.getState().isCutListOrPrintMode()).toBe(true);
  });

  it('cycles the picture placement rotation and ends it on another tool', () => {
    editor().beginPicturePlacement({ imageBase64: 'A', imageMimeType: 'image/png', aspectRatio: 1 });
    for (let i = 0; i < 5; i++) editor().cyclePicturePlacementRotation();
    expect(editor().picturePlacementRotationStep).toBe(1);
    editor().setToolMode('move');
    expect([editor().pendingPictureData, editor().picturePlacementRotationStep]).toEqual([null, 0]);
  });
});

describe('left panel', () => {
  it('returns from the standard tab to the compact paint tab', () => {
    const panel = createLeftPanelStore();
    panel.getState().activateTab('paint');
    panel.getState().setMode('compact');
    panel.getState().activateTab('standard');
    expect([panel.getState().activeTab, panel.getState().mode]).toEqual(['standard', 'expanded']);
    panel.getState().restoreFromPreStandard();
    expect([panel.getState().activeTab, panel.getState().mode]).toEqual(['paint', 'compact']);
  });
});
