import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUiLanguage } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import * as fs from '../platform/fs';
import { resetMemoryStore } from '../platform/fs';
import { folderChoices } from './PartFolderSelect';
import {
  aabbText, byteSizeText, colorFromHex, importPart, materialSummary, panelWidthFromPreference, partFromModel, readModelFile, type PartForm,
} from './partImport';
import { loadUserParts } from './userPartsPersistence';
import { userPartsStore } from './userPartsStore';
import { asciiStl, boxTriangles, glbFile, gltfParts } from './testMeshFiles';

let toasts: ToastStore;
let unregister: () => void;
const messages = () => toasts.getState().items.map((i) => [i.severity, i.message, i.duration]);

const form: PartForm = { name: '', folder: '', remarks: '', unit: 'mm', upAxis: 'y', color: '#b5b5bb', noOutline: false };
const cubeFile = asciiStl(boxTriangles([0, 0, 0], [100, 50, 20]));

beforeEach(() => {
  resetMemoryStore();
  setUiLanguage('en');
  toasts = createToastStore();
  unregister = registerToastStore(toasts);
});
afterEach(() => {
  unregister();
  vi.restoreAllMocks();
  userPartsStore.getState().restoreParts([]);
  setUiLanguage('ja');
});

describe('reading the chosen file', () => {
  it('refuses an unknown extension with its name', async () => {
    expect(await readModelFile(cubeFile, 'chair.fbx')).toBeNull();
    expect(messages()).toEqual([['error', 'Unsupported extension: chair.fbx', 6000]]);
  });

  it('reads a capital GLB as glTF and marks a masked model for no outlines', async () => {
    const { json, bin } = gltfParts([0, 0, 0, 1, 0, 0, 0, 1, 0], { pbrMetallicRoughness: { baseColorFactor: [1, 1, 1, 1] }, alphaMode: 'MASK' });
    const model = await readModelFile(glbFile(json, bin), 'LEAF.GLB');
    expect([model?.format, model?.transparent]).toEqual(['gltf', true]);
  });

  it('ends a read failure in the file-read toast with the reason', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await readModelFile(new TextEncoder().encode('{"asset":{"version":"2.0"},"buffers":[{"uri":"gone.bin","byteLength":4}]}'), 'm.gltf', () => null)).toBeNull();
    const [[severity, message]] = messages();
    expect(severity).toBe('error');
    expect(message).toMatch(/^Failed to read file: /);
    expect(console.error).toHaveBeenCalledWith('[ImportPartDialog] ファイル読み込みエラー:', expect.any(Error));
  });
});

describe('making the part', () => {
  it('takes the file name without extension, the default folder empty, and the colour field', async () => {
    const model = (await readModelFile(cubeFile, 'box.v2.stl'))!;
    const part = partFromModel(model, { ...form, remarks: '  ', color: '#ff8000' }, new Date('2026-12-18T00:00:00Z'));
    expect(part).toMatchObject({ label: 'box.v2', category: '', sourceFormat: 'stl', sourceFileName: 'box.v2.stl', createdAt: '2026-12-18T00:00:00.000Z' });
    expect(part.remarks).toBeUndefined();
    expect(part.mesh.color).toEqual({ r: 1, g: 128 / 255, b: 0 });
    expect(part.id).toMatch(/^up_[0-9a-z]+_[0-9a-z]+$/);
    // the translated default folder is stored as the default folder
    expect(partFromModel(model, { ...form, folder: 'User added' }).category).toBe('');
  });

  it('saves, lists and announces the part with its size in centimetres', async () => {
    const model = (await readModelFile(cubeFile, 'box.stl'))!;
    const part = await importPart(model, { ...form, name: ' Crate ', folder: 'Boxes' }, async () => 'data:image/png;base64,AAAA');
    expect(part?.label).toBe('Crate');
    expect(userPartsStore.getState().parts).toEqual([part]);
    expect(await loadUserParts()).toEqual([part]);
    expect(messages()).toEqual([['success', 'Imported part "Crate" (10.0 × 5.0 × 2.0 cm)', 3500]]);
  });

  it('keeps the part for this run and warns when it cannot be saved', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(fs, 'writeFile').mockRejectedValue(new Error('disk full'));
    const model = (await readModelFile(cubeFile, 'box.stl'))!;
    const part = await importPart(model, form, async () => '');
    expect(userPartsStore.getState().parts.map((p) => p.id)).toEqual([part?.id]);
    expect(messages()).toEqual([
      ['warning', 'Failed to save part (it may disappear after a restart)', 6000],
      ['success', 'Imported part "box" (10.0 × 5.0 × 2.0 cm)', 3500],
    ]);
    expect(console.error).toHaveBeenCalledWith('[ImportPartDialog] saveUserPart failed:', expect.any(Error));
  });

  it('ends any other failure in the import-failed toast, listing nothing', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const model = (await readModelFile(cubeFile, 'box.stl'))!;
    expect(await importPart(model, form, () => Promise.reject(new Error('no canvas')))).toBeNull();
    expect(userPartsStore.getState().parts).toEqual([]);
    expect(messages()).toEqual([['error', 'Import failed: no canvas', 6000]]);
  });
});

describe('panel texts and choices', () => {
  it.each([[null, 480], ['900', 720], ['100', 360], ['512.4', 512], ['wide', 480], ['', 480]])('stored width %j opens at %i px', (stored, width) => {
    expect(panelWidthFromPreference(stored)).toBe(width);
  });

  it.each([[0, '0 B'], [1023, '1023 B'], [1024, '1.0 KB'], [1536, '1.5 KB'], [1024 * 1024, '1.0 MB'], [5.25 * 1024 * 1024, '5.3 MB']])('%i bytes read %s', (size, text) => {
    expect(byteSizeText(size)).toBe(text);
  });

  it('sums texture sizes only when there are textures', () => {
    expect(materialSummary([{ baseColor: { r: 1, g: 1, b: 1 } }])).toBeNull();
    expect(materialSummary([{ baseColorTextureDataUrl: 'data:image/png;base64,AAAA', normalMapDataUrl: 'data:image/png;base64,BB' }, {}])).toEqual({ matCount: 2, texCount: 2, bytes: 50 });
  });

  it('writes the box and reads colours', () => {
    expect(aabbText({ x: 12, y: 3.45, z: 0.04 })).toBe('12.0 × 3.5 × 0.0 cm');
    expect([colorFromHex('#B5B5BB'), colorFromHex('red'), colorFromHex('#12345')]).toEqual([
      { r: 181 / 255, g: 181 / 255, b: 187 / 255 }, { r: 0.7, g: 0.7, b: 0.7 }, { r: 0.7, g: 0.7, b: 0.7 },
    ]);
  });

  it('offers each named folder once, trimmed and in locale order, without the default', () => {
    expect(folderChoices([' Shelf', 'User Added', 'ユーザー追加', '', 'brackets'], ['Shelf', 'Äpfel', 'zz'], 'en')).toEqual(['Äpfel', 'brackets', 'Shelf', 'zz']);
  });
});
