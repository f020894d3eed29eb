// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Vector3 } from 'three';
import { settingsStore } from '../foundation/settingsStore';
import { currentThemeViewportColors, themeStore } from '../foundation/theme';
import { editorStore } from '../model/editorStore';
import { appModeStore } from '../model/appModeStore';
import { EditorEngine } from './EditorEngine';
import { addPart, freshEngine, type TestEngine } from './testEngine';

let t: TestEngine;
beforeEach(() => {
  settingsStore.getState().setGraphicsQuality('manual');
  t = freshEngine();
  t.engine.mount(t.element);
  const canvas = t.renderers[0].domElement;
  canvas.getBoundingClientRect = () => ({ left: 0, top: 0, width: 800, height: 600, right: 800, bottom: 600, x: 0, y: 0, toJSON: () => ({}) });
});
afterEach(() => EditorEngine.resetInstance());

function direction(): Vector3 {
  const target = t.engine.getCameraTarget();
  return t.engine.getActiveCamera().position.clone().sub(new Vector3(target.x, target.y, target.z)).normalize();
}

describe('preset views', () => {
  it('F2 flies to straight above, then the view is orthographic and locked to the top; a right press leaves it', () => {
    void t.engine.setPresetView('top');
    t.engine.enterOrthographicWithFace('top');
    t.clock.run(400, 16);
    expect(editorStore.getState().isOrthographic).toBe(true);
    expect(t.engine.orthoLockedFace).toBe('top');
    expect(direction().y).toBeCloseTo(1, 3);
    t.renderers[0].domElement.dispatchEvent(new MouseEvent('mousedown', { button: 2, clientX: 300, clientY: 300, bubbles: true }));
    expect(editorStore.getState().isOrthographic).toBe(false);
    expect(t.engine.orthoLockedFace).toBeNull();
    expect(t.engine.getActiveCamera()).toBe(t.engine.camera);
  });

  it('a click on the view cube turns the view to that face', () => {
    // the cube square is the top-right 150 px; its middle shows the face seen from the home view's side
    t.clock.step(16);
    const cube = t.engine.getViewCube()!;
    const face = cube.CheckFaceClick(t.engine.toSpaceNavigationLocal(725, 75));
    expect(face).not.toBeNull();
    t.renderers[0].domElement.dispatchEvent(new MouseEvent('mousedown', { button: 0, clientX: 725, clientY: 75, bubbles: true }));
    t.clock.run(400, 16);
    expect(t.engine.orthoLockedFace).toBe(face);
    expect(editorStore.getState().selectedObjectIds).toEqual([]);
  });

  it('does not draw or click the cube in the cut-list mode', () => {
    appModeStore.getState().setAppMode('cutlist');
    expect(t.engine.isPointInSpaceNavigation(725, 75)).toBe(false);
    t.renderers[0].renders = [];
    t.clock.step(16);
    expect(t.renderers[0].renders.some((r) => r.scene === t.engine.getViewCube()!.scene)).toBe(false);
  });

  it('goHome leaves the orthographic view and flies home', async () => {
    t.engine.setOrthographic(true);
    t.engine.restoreCamera({ x: 6, y: 1, z: 0 }, { x: 1, y: 0, z: 0 });
    const home = t.engine.goHome();
    t.clock.run(400, 16);
    await home;
    expect(editorStore.getState().isOrthographic).toBe(false);
    expect(t.engine.camera.position.distanceTo(new Vector3(3, 2.5, 3))).toBeLessThan(1e-6);
  });

  it('focuses the selection by moving the target onto its centre', () => {
    const id = addPart('board', { x: 2, y: 0.5, z: -1 });
    t.engine.selectObject(id);
    t.engine.focusOnSelection();
    const target = t.engine.getCameraTarget();
    expect([target.x, target.y, target.z].map((v) => Math.round(v * 1000) / 1000)).toEqual([2, 0.5, -1]);
  });
});

describe('preferences and theme', () => {
  it('takes the viewport colours of the theme when built and on every change', () => {
    const background = () => (t.engine.scene.background as { getHex(): number }).getHex();
    expect(background()).toBe(currentThemeViewportColors().background);
    const before = themeStore.getState().theme;
    const grid = vi.spyOn(t.engine, 'setGridColor');
    const axes = vi.spyOn(t.engine, 'setAxesColor');
    try {
      themeStore.getState().setTheme(before === 'dark' ? 'light' : 'dark');
      themeStore.getState().setTheme('dark');
      expect(background()).toBe(0x2d2d30);
      expect(grid).toHaveBeenLastCalledWith(0x555555, 0x3a3a3a);
      expect(axes).toHaveBeenLastCalledWith([0.4, 0.08, 0.08], [0.08, 0.16, 0.4]);
    } finally {
      themeStore.getState().setTheme(before);
    }
  });

  it('a scene that cannot take the theme colours does not stop the page from changing theme', () => {
    const before = themeStore.getState().theme;
    vi.spyOn(t.engine, 'setBackgroundColor').mockImplementation(() => {
      throw new Error('no WebGL');
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    try {
      expect(() => themeStore.getState().toggleTheme()).not.toThrow();
      expect(themeStore.getState().theme).not.toBe(before);
      expect(document.documentElement.getAttribute('data-theme') === 'dark').toBe(themeStore.getState().theme === 'dark');
    } finally {
      warn.mockRestore();
      themeStore.getState().setTheme(before);
    }
  });

  it('follows the grid preferences and rebuilds every mesh once when the length unit changes', () => {
    settingsStore.getState().setGridPitchMm(500);
    expect(t.engine.stage.grid.pitchM).toBeCloseTo(0.5);
    const ids = [addPart('lumber', { x: 0, y: 0.5, z: 0 }), addPart('board', { x: 1, y: 0.5, z: 0 })];
    const rebuild = vi.spyOn(t.engine, 'rebuildMesh');
    const current = settingsStore.getState().lengthUnit;
    settingsStore.getState().setLengthUnit(current === 'metric' ? 'imperial' : 'metric');
    expect(rebuild.mock.calls.map((c) => c[0]).sort()).toEqual([...ids].sort());
    settingsStore.getState().setLengthUnit(current);
  });

  it('switches the outline pass with its preference', () => {
    settingsStore.getState().setOutlineEnabled(true);
    expect(t.engine.getOutlineRenderer()!.isEnabled()).toBe(true);
    settingsStore.getState().setOutlineEnabled(false);
    expect(t.engine.getOutlineRenderer()!.isEnabled()).toBe(false);
  });

  it('outlines parts but not annotations', () => {
    const part = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    const outline = t.engine.getOutlineRenderer()!;
    expect(outline.has(t.engine.getMesh(part)!)).toBe(true);
    t.engine.removeMesh(part);
    expect(outline.size).toBe(0);
  });

  it('removing the hovered object clears the hover', () => {
    const id = addPart('lumber', { x: 0, y: 0.5, z: 0 });
    t.engine.selection.setHover(id);
    t.engine.removeMesh(id);
    expect(t.engine.hoverTarget).toBeNull();
  });
});
