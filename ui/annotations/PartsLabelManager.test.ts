// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { Object3D } from 'three';
import { editorStore } from '../model/editorStore';
import { modelFromPlain } from '../model/models';
import { createBoardPlain, createCommentPlain, createPicturePlain, createTextBoardPlain } from '../model/records';
import type { ObjectPlain } from '../model/types';
import { annotationTextSizeStore } from './annotationTextSizeStore';
import { PartsLabelManager } from './PartsLabelManager';

let manager: PartsLabelManager;

beforeEach(() => {
  editorStore.setState({ partsLabelDisplayMode: 'nameAndId' });
  annotationTextSizeStore.getState().setTextSize('medium');
  manager = new PartsLabelManager();
  manager.init();
});
afterEach(() => manager.dispose());

function attach(plain: ObjectPlain): { id: string; mesh: Object3D } {
  const model = modelFromPlain(plain)!;
  const mesh = new Object3D();
  manager.attachLabel(plain.id, mesh, model);
  return { id: plain.id, mesh };
}

const board = (partName: string, displayId?: number) => ({ ...createBoardPlain(), partName, displayId }) as ObjectPlain;

describe('part-name labels', () => {
  it('puts a name from a file into the page as text, never as markup', () => {
    const { id } = attach(board('<img src=x onerror=alert(1)>Shelf', 3));
    const div = manager.labelOf(id)!;
    expect(div.textContent).toBe('<img src=x onerror=alert(1)>Shelf (3)');
    expect(div.querySelector('img')).toBeNull();
    expect(div.className).toBe('object-name-label');
  });

  it('follows the display mode', () => {
    const { id } = attach(board('Shelf', 12));
    const div = manager.labelOf(id)!;
    const seen: [string, string][] = [];
    for (const mode of ['name', 'id', 'nameAndId', 'none'] as const) {
      editorStore.getState().setPartsLabelDisplayMode(mode);
      seen.push([div.textContent ?? '', div.style.display]);
    }
    expect(seen).toEqual([
      ['Shelf', ''],
      ['12', ''],
      ['Shelf (12)', ''],
      ['', 'none'],
    ]);
  });

  it.each([
    ['small', '13px', '1.5px'],
    ['medium', '18px', '2px'],
    ['large', '24px', '3px'],
  ] as const)('text size %s: %s font, %s halo of eight shadows', (size, font, halo) => {
    const { id } = attach(board('Shelf', 1));
    annotationTextSizeStore.getState().setTextSize(size);
    const div = manager.labelOf(id)!;
    expect(div.style.fontSize).toBe(font);
    const shadows = div.style.textShadow.split('), ');
    expect(shadows).toHaveLength(8);
    expect(div.style.textShadow).toContain(`${halo} 0px 0`);
  });

  it('is attached to parts only, and a replaced model refreshes it', () => {
    for (const plain of [createCommentPlain('c', { x: 0, y: 0, z: 0 }), createPicturePlain('', 'image/png', 1), createTextBoardPlain('t')]) {
      attach(plain as ObjectPlain);
    }
    expect(manager.size).toBe(0);
    const { id, mesh } = attach(board('Shelf', 1));
    expect(mesh.children).toHaveLength(1);
    manager.replaceModelRef(id, modelFromPlain(board('Door', 1))!);
    expect(manager.labelOf(id)!.textContent).toBe('Door (1)');
    manager.detachLabel(id);
    expect(mesh.children).toHaveLength(0);
  });
});
