import { Scene, type Object3D } from 'three';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { settingsStore } from '../foundation/settingsStore';
import { DimensionModel } from '../model/models';
import { createBoardPlain, createDimensionPlain } from '../model/records';
import type { ObjectPlain } from '../model/types';
import { createDimensionMesh, findDimensionTextChild } from './dimensionMesh';
import { DimensionResizeOverlay } from './dimensionResizeOverlay';

let scene: Scene;
let models: Map<string, { type: string }>;
let meshes: Map<string, Object3D>;
let rebuilt: string[];
let overlay: DimensionResizeOverlay;

function dimension(length: number): string {
  const plain = createDimensionPlain({ x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: length });
  models.set(plain.id, DimensionModel.fromPlain(plain));
  meshes.set(plain.id, createDimensionMesh(plain as ObjectPlain));
  return plain.id;
}

beforeEach(() => {
  settingsStore.getState().setLengthUnit('metric');
  scene = new Scene();
  models = new Map();
  meshes = new Map();
  rebuilt = [];
  overlay = new DimensionResizeOverlay({
    scene,
    getMesh: (id) => meshes.get(id) ?? null,
    modelOf: (id) => models.get(id) ?? null,
    rebuildMesh: (id) => rebuilt.push(id),
  });
});

afterEach(() => settingsStore.getState().setLengthUnit('auto'));

describe('the resize label of dimensions', () => {
  it('a lone dimension: its value hides and the label follows the length; the end rebuilds it', () => {
    const id = dimension(0.3);
    overlay.beginDimensionResizeOverlay([id]);
    expect(findDimensionTextChild(meshes.get(id)!)!.visible).toBe(false);
    expect(overlay.label?.element.className).toBe('dimension-drag-label');
    expect(overlay.label?.element.textContent).toBe('300 mm');
    (models.get(id) as DimensionModel).size = { x: 0.15, y: 0, z: 0.4255 };
    overlay.updateDimensionResizeOverlay([id]);
    expect(overlay.label?.element.textContent).toBe('425.5 mm');
    overlay.endDimensionResizeOverlay();
    expect(overlay.label).toBeNull();
    expect(scene.children).toHaveLength(0);
    expect(rebuilt).toEqual([id]);
  });

  it('several selected: every dimension hides its value, no label; other parts are left alone', () => {
    const a = dimension(0.3);
    const b = dimension(0.5);
    const board = createBoardPlain();
    models.set(board.id, { type: 'board' });
    overlay.beginDimensionResizeOverlay([a, b, board.id]);
    expect(overlay.label).toBeNull();
    expect([a, b].map((id) => findDimensionTextChild(meshes.get(id)!)!.visible)).toEqual([false, false]);
    overlay.endDimensionResizeOverlay();
    expect(rebuilt).toEqual([a, b]);
  });
});
