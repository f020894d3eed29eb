// @vitest-environment happy-dom
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { appModeStore } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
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
});
