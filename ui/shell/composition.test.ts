// @vitest-environment happy-dom
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { appModeStore } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { modelFromPlain } from '../model/models';
import { createLumberPlain } from '../model/records';
import { Manipulator } from '../tools/Manipulator';
import { EditorEngine } from '../viewport/EditorEngine';
import { freshEngine } from '../viewport/testEngine';
import { getCommandBinding } from './commandRegistry';
import { composeApplication } from './composition';

describe('the composition root', () => {
  let engine: EditorEngine;
  beforeAll(() => {
    freshEngine();
    engine = composeApplication();
  });
  afterAll(() => {
    settingsStore.getState().resetShortcutOverrides();
    EditorEngine.resetInstance();
  });

  it('joins once and hands out the one engine', () => {
    expect(engine).toBe(EditorEngine.getInstance());
    expect(composeApplication()).toBe(engine);
  });

  it('plugs the gizmos into the engine', () => {
    expect(engine.manipulator).toBeInstanceOf(Manipulator);
  });

  it('passes the engine\'s keys to the registry', () => {
    appModeStore.getState().setAppMode('design');
    editorStore.getState().setToolMode('move');
    const event = new KeyboardEvent('keydown', { code: 'KeyR', key: 'r', cancelable: true });
    engine.onKeyDown(event);
    expect(editorStore.getState().toolMode).toBe('rotate');
    expect(event.defaultPrevented).toBe(true);
  });

  it('keeps the registry\'s keys in step with the saved overrides', () => {
    settingsStore.getState().setShortcutOverride('file.save', { code: 'F8' });
    expect(getCommandBinding('file.save')).toEqual({ code: 'F8' });
    settingsStore.getState().resetShortcutOverrides();
    expect(getCommandBinding('file.save')).toEqual({ code: 'KeyS', ctrl: true });
  });

  it('lets stock parts find their standard in the loaded sets', () => {
    const ref = { setId: 'preset.basic', standardId: 'lumber.spf.2x4.6f', name: 'SPF 2x4材', snapshotAt: '2026-01-01T00:00:00Z' };
    const plain = createLumberPlain({ standardRef: ref });
    expect(modelFromPlain(plain)!.getResizeHandleConfig().maxSize).toEqual({ x: 0.089, z: 1.82 });
  });
});
