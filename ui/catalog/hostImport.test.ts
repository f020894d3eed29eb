// @vitest-environment happy-dom
import * as nodeFs from 'node:fs';
import * as nodePath from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestHost, type TestHost } from '../project/testHost';
import { chooseModelFile } from './modelFileChoice';
import { deleteUserPart, loadUserParts, saveUserPart } from './userPartsPersistence';
import type { UserPart } from './userPartsStore';
import { gltfParts, gltfText } from './testMeshFiles';

let host: TestHost;
beforeEach(() => {
  host = installTestHost();
});
afterEach(() => {
  host.dispose();
  vi.restoreAllMocks();
});

describe('in the desktop host', () => {
  it('offers the chosen glTF with a reader of the files beside it', async () => {
    const folder = nodePath.join(host.documentDir, 'models');
    nodeFs.mkdirSync(folder);
    const { json, bin } = gltfParts([0, 0, 0, 30, 0, 0, 0, 40, 0], { pbrMetallicRoughness: { baseColorFactor: [0, 0, 1, 1] } });
    nodeFs.writeFileSync(nodePath.join(folder, 'bracket.gltf'), gltfText(json));
    nodeFs.writeFileSync(nodePath.join(folder, 'model.bin'), bin);
    host.answer(nodePath.join(folder, 'bracket.gltf'));
    const chosen = await chooseModelFile();
    expect(chosen?.fileName).toBe('bracket.gltf');
    // (reading through it is tested in Node, whose fetch serves the temporary addresses)
    expect(await chosen!.sidecarResolver!('model.bin')).toEqual(new Uint8Array(bin));
    expect(await chosen!.sidecarResolver!('textures/model.bin')).toEqual(new Uint8Array(bin));
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await chosen!.sidecarResolver!('missing.png')).toBeNull();
  });

  it('gives nothing when the dialog is cancelled', async () => {
    host.answer(null);
    expect(await chooseModelFile()).toBeNull();
  });

  it('keeps parts in the app-data folder "parts" across loads', async () => {
    const part: UserPart = {
      id: 'up_host_1',
      label: 'Hook',
      category: 'Hooks',
      sourceFormat: 'obj',
      sourceFileName: 'hook.obj',
      createdAt: '2026-12-18T02:00:00.000Z',
      mesh: { vertices: [{ x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 }, { x: 0, y: 1, z: 0 }], faces: [{ indices: [0, 1, 2] }] },
      thumbnailDataUrl: '',
    };
    const path = await saveUserPart(part);
    expect(path).toBe(nodePath.join(host.appDataDir, 'parts', 'up_host_1.json'));
    expect(await loadUserParts()).toEqual([part]);
    await deleteUserPart('up_host_1');
    expect(nodeFs.existsSync(path)).toBe(false);
  });
});
