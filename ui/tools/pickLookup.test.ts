// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { layerStore } from '../model/layerStore';
import { objectStore } from '../model/objectStore';
import { EditorEngine } from '../viewport/EditorEngine';
import { addPart, freshEngine } from '../viewport/testEngine';
import type { HoverRegistry } from './HoverRenderer';
import { pickLookupOf } from './pickLookup';

afterEach(() => EditorEngine.resetInstance());

describe('pickLookupOf', () => {
  it('gives the registry models and treats locked objects and locked folders as locked', () => {
    const t = freshEngine();
    t.engine.mount(t.element);
    const a = addPart('board', { x: 0, y: 0.5, z: 0 });
    const b = addPart('lumber', { x: 1, y: 0.5, z: 0 });
    const lookup = pickLookupOf(t.engine);
    expect(lookup.modelOf(a)).toBe(t.engine.modelOf(a));
    expect([lookup.isLocked(a), lookup.isLocked(b), lookup.isLocked('none')]).toEqual([false, false, false]);
    objectStore.getState().commitObjectEdit(a, { locked: true });
    expect(lookup.isLocked(a)).toBe(true);
    const folder = layerStore.getState().addLayer('F');
    objectStore.getState().commitObjectEdit(b, { layerId: folder.id });
    expect(lookup.isLocked(b)).toBe(false);
    layerStore.getState().toggleLayerLocked(folder.id);
    expect(lookup.isLocked(b)).toBe(true);
    // The engine's registry is what the hover highlight reads.
    const registry: HoverRegistry = t.engine.registry;
    expect(registry.get(a)).toBe(t.engine.getMesh(a));
  });
});
