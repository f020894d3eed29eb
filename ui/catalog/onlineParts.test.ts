// The catalogue's feeds, downloads, part loading and storing against a stand-in data host.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { json, startCatalogServer, type CatalogTestServer } from './catalogTestServer';
import { asciiStl, boxTriangles, glbFile, gltfParts, gltfText, objFile, type Triangle } from './testMeshFiles';

// the data host is a build setting: the modules are loaded afresh with it pointing here
let server: CatalogTestServer;
let op: typeof import('./onlineParts');
let store: typeof import('./userPartsStore');
let fs: typeof import('../platform/fs');
let persistence: typeof import('./userPartsPersistence');
let thumbnails: typeof import('./partThumbnail');

beforeAll(async () => {
  server = await startCatalogServer();
  vi.stubEnv('VITE_ASSETS_BASE_URL', server.base);
  vi.resetModules();
  op = await import('./onlineParts');
  store = await import('./userPartsStore');
  fs = await import('../platform/fs');
  persistence = await import('./userPartsPersistence');
  thumbnails = await import('./partThumbnail');
  // loading the module graph afresh takes a while
}, 60_000);
afterAll(async () => {
  vi.unstubAllEnvs();
  await server.close();
});
beforeEach(() => {
  server.routes.clear();
  fs.resetMemoryStore();
  // no WebGL in Node: rendered thumbnails come out empty
  thumbnails.setThumbnailRendererFactory(() => {
    throw new Error('no WebGL in tests');
  });
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  store.userPartsStore.getState().restoreParts([]);
  thumbnails.setThumbnailRendererFactory(null);
  vi.restoreAllMocks();
});

const FEED = '/data/parts/by-category/hardware.json';
const name = (ja: string, en?: string) => (en ? { ja, en } : { ja });
const detail = (id: string, files: { fileUrl: string; name?: string; thumbnailUrl?: string }[], extra: Record<string, unknown> = {}) => ({
  id,
  name: name(`${id}-ja`),
  thumbnailUrl: `thumbs/${id}.png`,
  files: files.map((f) => ({ fileUrl: f.fileUrl, name: name(f.name ?? ''), ...(f.thumbnailUrl ? { thumbnailUrl: f.thumbnailUrl } : {}) })),
  ...extra,
});
const boxObj = (x0: number, x1: number) => {
  const tris: Triangle[] = boxTriangles([x0, 0, 0], [x1, 10, 10]);
  const points = tris.flat();
  return objFile([...points.map((p) => `v ${p.join(' ')}`), ...tris.map((_, i) => `f ${i * 3 + 1} ${i * 3 + 2} ${i * 3 + 3}`)].join('\n'));
};
const MQO = ['Metasequoia Document', 'Format Text Ver 1.0', 'Object "o" {', '\tvertex 3 {', '\t\t0 0 0', '\t\t4 0 0', '\t\t0 2 0', '\t}', '\tface 1 {', '\t\t3 V(0 1 2)', '\t}', '}', 'Eof'].join('\n');
const DMESH = 'Vertex {\n0 0 0\n6 0 0\n0 6 0\n}\nFace {\n0 1 2\n}\n';
// float32 files give values a few parts in 10^8 off
const range = (values: number[]) => [Math.min(...values), Math.max(...values)].map((v) => Math.round(v * 1e6) / 1e6);

/** A GLB whose one triangle is drawn twice, once in each of two materials. */
function twoMaterialGlb(): Uint8Array {
  const { json: model, bin } = gltfParts([0, 0, 0, 0.1, 0, 0, 0, 0.1, 0], { pbrMetallicRoughness: { baseColorFactor: [1, 0, 0, 1] } });
  model.materials = [{ pbrMetallicRoughness: { baseColorFactor: [1, 0, 0, 1] } }, { pbrMetallicRoughness: { baseColorFactor: [0, 0, 1, 1] } }];
  model.meshes = [{ primitives: [{ attributes: { POSITION: 0 }, material: 0 }, { attributes: { POSITION: 0 }, material: 1, mode: 4 }] }];
  return glbFile(model, bin);
}

describe('the feeds', { timeout: 30_000 }, () => {
  it('skips bad items, reads addresses against the feed and drops addresses that may not be fetched', async () => {
    server.routes.set('/data/parts/index.json', json({
      categories: [{ id: 'hw', order: 2, name: name('金具', 'Hardware') }, { id: 'bad', order: 'x', name: name('x') }],
      items: [
        { id: 'a', categoryId: 'hw', name: name('蝶番'), thumbnailUrl: 'thumbs/a.png', kind: 'single', fileCount: 1 },
        { id: 'b', categoryId: 'hw', name: name('b'), thumbnailUrl: 'http://elsewhere.example/b.png', kind: 'variant', fileCount: 2 },
        { id: 'c', categoryId: 'hw', name: 'not a name', thumbnailUrl: '', kind: 'single', fileCount: 1 },
        null,
      ],
    }));
    const index = await op.fetchPartsIndex();
    expect(index.categories.map((c) => c.id)).toEqual(['hw']);
    expect(index.items.map((i) => [i.id, i.thumbnailUrl])).toEqual([['a', `${server.base}/data/parts/thumbs/a.png`], ['b', '']]);
    expect(console.warn).toHaveBeenCalledTimes(3);
  });

  it.each([
    ['items that are not a list', { categories: [], items: {} }],
    ['no categories', { items: [] }],
    ['a list instead of a record', []],
  ])('fails a feed with %s as a whole', async (_, body) => {
    server.routes.set('/data/parts/index.json', json(body));
    await expect(op.fetchPartsIndex()).rejects.toThrow('catalog feed unreadable');
  });

  it('fails on an error status', async () => {
    server.routes.set('/data/parts/index.json', { status: 503, body: 'down' });
    await expect(op.fetchPartsIndex()).rejects.toMatchObject({ status: 503 });
  });

  it('keeps only parts whose every file may be fetched, with the addresses made whole', async () => {
    server.routes.set(FEED, json({
      items: [
        detail('ok', [{ fileUrl: '../models/ok.stl', thumbnailUrl: 'http://elsewhere.example/t.png' }, { fileUrl: 'https://cdn.example.org/ok.obj' }]),
        detail('outside', [{ fileUrl: 'http://elsewhere.example/x.stl' }]),
        detail('data', [{ fileUrl: 'data:model/stl;base64,AAAA' }]),
        detail('none', []),
      ],
    }));
    const feed = await op.fetchPartsCategory('hardware');
    expect(feed.items.map((d) => d.id)).toEqual(['ok']);
    expect(feed.items[0].files.map((f) => [f.fileUrl, f.thumbnailUrl])).toEqual([
      [`${server.base}/data/parts/models/ok.stl`, ''],
      ['https://cdn.example.org/ok.obj', undefined],
    ]);
    expect(feed.items[0].thumbnailUrl).toBe(`${server.base}/data/parts/by-category/thumbs/ok.png`);
  });
});

describe('the downloads', { timeout: 30_000 }, () => {
  it('gives text without its byte-order mark and names the address and status of a failure', async () => {
    server.routes.set('/t.txt', { body: '\uFEFFhello' });
    expect(await op.fetchCatalogText(`${server.base}/t.txt`)).toBe('hello');
    await expect(op.fetchCatalogBytes(`${server.base}/missing`)).rejects.toThrow(`fetch failed: ${server.base}/missing (status 404)`);
  });

  it('stops reading past 50 MB, with or without a declared length', async () => {
    const mb = new Uint8Array(1024 * 1024);
    server.routes.set('/big', (_req, res) => {
      res.writeHead(200);
      let sent = 0;
      const more = () => {
        while (sent < 51 && res.write(mb)) sent++;
        if (sent < 51) res.once('drain', more);
        else res.end();
      };
      more();
    });
    server.routes.set('/declared', (_req, res) => {
      res.writeHead(200, { 'content-length': String(60 * 1024 * 1024) });
      res.write(mb);
    });
    await expect(op.fetchCatalogBytes(`${server.base}/big`)).rejects.toThrow('download larger than 50 MB');
    await expect(op.fetchCatalogBytes(`${server.base}/declared`)).rejects.toThrow('download larger than 50 MB');
  });

  it('refuses addresses off the data host unless https, before fetching', async () => {
    await expect(op.fetchCatalogBytes('http://elsewhere.example/x.stl')).rejects.toThrow('catalog address not allowed');
    await expect(op.loadCatalogPartFile({ fileUrl: 'file:///etc/passwd.stl', name: name('x') })).rejects.toThrow('catalog address not allowed');
  });

  it('never labels bytes that are not an image as a PNG thumbnail', async () => {
    server.routes.set('/t.png', { body: '<svg onload="alert(1)"/>', type: 'image/png' });
    expect(await op.fetchCatalogThumbnail(`${server.base}/t.png`)).toBe('');
    expect(console.warn).toHaveBeenCalledWith('[partsCatalog] thumbnail fetch failed:', `${server.base}/t.png`, expect.any(Error));
  });
});

describe('loading a part', { timeout: 30_000 }, () => {
  it('reads an STL spanning 0..50 mm as a 5 cm part centred on the origin', async () => {
    server.routes.set('/m/box.stl', { body: asciiStl(boxTriangles([0, 0, 0], [50, 50, 50])) });
    const part = await op.loadCatalogPart(detail('box', [{ fileUrl: `${server.base}/m/box.stl` }]));
    expect(part.kind).toBe('single');
    expect(part.loaded.map((l) => l.format)).toEqual(['stl']);
    expect(part.previewMesh).toBe(part.loaded[0].dmesh);
    for (const axis of ['x', 'y', 'z'] as const) expect(range(part.previewMesh.vertices.map((v) => v[axis]))).toEqual([-2.5, 2.5]);
    expect(part.serverThumb).toBe('');
  });

  it('shows two OBJ files without a combine mode side by side, 2 cm apart, each centred', async () => {
    server.routes.set('/m/a.obj', { body: boxObj(0, 10) });
    server.routes.set('/m/b.obj', { body: boxObj(100, 130) });
    const part = await op.loadCatalogPart(detail('pair', [{ fileUrl: `${server.base}/m/a.obj` }, { fileUrl: `${server.base}/m/b.obj` }]));
    expect(part.kind).toBe('variant');
    expect(part.loaded.map((l) => range(l.dmesh.vertices.map((v) => v.x)))).toEqual([[-0.5, 0.5], [-1.5, 1.5]]);
    // 1 cm, a 2 cm gap, 3 cm: the row spans 6 cm
    const xs = part.previewMesh.vertices.map((v) => v.x);
    expect(range(xs)).toEqual([-3, 3]);
    expect(xs.filter((x) => x > -2 && x < 0)).toEqual([]);
  });

  it('merges files with combine mode "merged": the first file keeps its material indices, the second carries none', async () => {
    server.routes.set('/m/two.glb', { body: twoMaterialGlb() });
    server.routes.set('/m/plain.MQO?v=2', { body: MQO });
    const part = await op.loadCatalogPart(detail('set', [{ fileUrl: `${server.base}/m/two.glb` }, { fileUrl: `${server.base}/m/plain.MQO?v=2` }], { combineMode: 'merged' }));
    expect(part.kind).toBe('merged');
    expect(part.loaded.map((l) => l.format)).toEqual(['gltf', 'mqo']);
    expect(part.previewMesh.faces.map((f) => f.materialIndex)).toEqual([0, 1, undefined]);
    expect(part.previewMesh.materials).toHaveLength(2);
    // the glTF is in metres (10 cm), the Metasequoia file in centimetres as it stands
    expect(range(part.loaded[0].dmesh.vertices.map((v) => v.x))).toEqual([-5, 5]);
    expect(range(part.loaded[1].dmesh.vertices.map((v) => v.x))).toEqual([0, 4]);
    expect(range(part.previewMesh.vertices.map((v) => v.x))).toEqual([-5, 5]);
  });

  it('reads .dmesh text and a transparent glTF without outlines', async () => {
    server.routes.set('/m/p.dmesh', { body: DMESH });
    const { json: model, bin } = gltfParts([0, 0, 0, 1, 0, 0, 0, 1, 0], { alphaMode: 'BLEND', pbrMetallicRoughness: { baseColorFactor: [1, 1, 1, 0.5] } });
    server.routes.set('/m/glass.glb', { body: glbFile(model, bin) });
    const dmesh = await op.loadCatalogPartFile({ fileUrl: `${server.base}/m/p.dmesh`, name: name('p') });
    expect(dmesh.format).toBe('dmesh');
    expect(dmesh.dmesh.vertices).toHaveLength(3);
    expect((await op.loadCatalogPartFile({ fileUrl: `${server.base}/m/glass.glb`, name: name('g') })).dmesh.noOutline).toBe(true);
  });

  it.each([
    ['a sidecar buffer', 'model.bin'],
    ['an address elsewhere', 'https://elsewhere.example/model.bin'],
    ['a path on the data host', '/m/model.bin'],
  ])('refuses a catalogue glTF referring to %s, without fetching it', async (_, uri) => {
    const { json: model, bin } = gltfParts([0, 0, 0, 1, 0, 0, 0, 1, 0], {});
    model.buffers = [{ byteLength: bin.length, uri }];
    server.routes.set('/m/split.gltf', { body: gltfText(model) });
    server.routes.set('/m/model.bin', { body: bin });
    await expect(op.loadCatalogPartFile({ fileUrl: `${server.base}/m/split.gltf`, name: name('s') })).rejects.toThrow(`catalog glTF refers to files outside it: ${uri}`);
    expect(server.requests).not.toContain('/m/model.bin');
  });

  it('fails on an unknown ending and on an unreadable file', async () => {
    server.routes.set('/m/bad.mqo', { body: 'Metasequoia Document\nEof' });
    await expect(op.loadCatalogPartFile({ fileUrl: `${server.base}/m/x.fbx?y.stl`, name: name('x') })).rejects.toThrow(`unsupported part format: ${server.base}/m/x.fbx?y.stl`);
    await expect(op.loadCatalogPart(detail('bad', [{ fileUrl: `${server.base}/m/bad.mqo` }]))).rejects.toThrow('parseMqo');
  });
});

describe('storing a part', { timeout: 30_000 }, () => {
  it('stores a single part in the chosen folder, saved so it reopens', async () => {
    server.routes.set('/m/box.stl?v=1', { body: asciiStl(boxTriangles([0, 0, 0], [50, 50, 50])) });
    const loaded = await op.loadCatalogPart(detail('box', [{ fileUrl: `${server.base}/m/box.stl?v=1` }], { description: { ja: '説明' } }));
    const result = await op.commitCatalogPart(loaded, '  Hinges ');
    expect(result).toMatchObject({ kind: 'single', name: 'box-ja', unsaved: 0 });
    expect(result.parts).toHaveLength(1);
    expect(result.parts[0]).toMatchObject({ label: 'box-ja', category: 'Hinges', remarks: '説明', sourceFormat: 'stl', sourceFileName: 'box.stl', thumbnailDataUrl: '' });
    const reopened = await persistence.loadUserParts();
    expect(reopened.map((p) => [p.id, p.label, p.mesh.faces.length])).toEqual([[result.parts[0].id, 'box-ja', 12]]);
    expect(store.userPartsStore.getState().parts.map((p) => p.id)).toEqual([result.parts[0].id]);
  });

  it('stores the default folder as empty and a merged part from its preview', async () => {
    server.routes.set('/m/a.obj', { body: boxObj(0, 10) });
    server.routes.set('/m/b.obj', { body: boxObj(100, 130) });
    const loaded = await op.loadCatalogPart(detail('m', [{ fileUrl: `${server.base}/m/a.obj` }, { fileUrl: `${server.base}/m/b.obj` }], { combineMode: 'merged' }));
    const { parts } = await op.commitCatalogPart(loaded, ' ');
    expect(parts).toHaveLength(1);
    expect(parts[0]).toMatchObject({ category: '', sourceFileName: 'a.obj', sourceFormat: 'obj' });
    expect(parts[0].mesh).toBe(loaded.previewMesh);
  });

  it('stores variants one part per file, in a folder named after the part, labelled by file', async () => {
    server.routes.set('/m/a.obj', { body: boxObj(0, 10) });
    server.routes.set('/m/b.obj', { body: boxObj(0, 30) });
    const loaded = await op.loadCatalogPart(detail('pair', [{ fileUrl: `${server.base}/m/a.obj`, name: '小' }, { fileUrl: `${server.base}/m/b.obj` }], { description: { ja: 'x' } }));
    const result = await op.commitCatalogPart(loaded, 'Chosen');
    expect(result.kind).toBe('variant');
    expect(result.parts.map((p) => [p.label, p.category, p.remarks])).toEqual([['小', 'pair-ja', undefined], ['b.obj', 'pair-ja', undefined]]);
  });

  it('keeps parts that could not be saved listed and counts them', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    server.routes.set('/m/p.dmesh', { body: DMESH });
    const loaded = await op.loadCatalogPart(detail('p', [{ fileUrl: `${server.base}/m/p.dmesh` }]));
    vi.spyOn(fs, 'writeFile').mockRejectedValue(new Error('disk full'));
    const result = await op.commitCatalogPart(loaded, '');
    expect(result.unsaved).toBe(1);
    expect(store.userPartsStore.getState().parts).toHaveLength(1);
    expect(console.error).toHaveBeenCalledWith('[partsCatalog] saveUserPart failed:', expect.any(Error));
  });
});

describe('the thumbnail run', { timeout: 30_000 }, () => {
  it('walks every part of every category in order, skipping a category that fails', async () => {
    server.routes.set('/data/parts/index.json', json({
      categories: [{ id: 'hardware', order: 1, name: name('金具') }, { id: 'gone', order: 2, name: name('x') }],
      items: [],
    }));
    server.routes.set(FEED, json({ items: [detail('p', [{ fileUrl: '/m/p.dmesh' }]), detail('q', [{ fileUrl: '/m/missing.dmesh' }], { thumbnailUrl: '' })] }));
    server.routes.set('/m/p.dmesh', { body: DMESH });
    const seen: [number, number, string][] = [];
    const total = await op.generateCatalogPartThumbnails((done, all, r) => seen.push([done, all, r.id]));
    expect(total).toBe(2);
    expect(seen).toEqual([[1, 2, 'p'], [2, 2, 'q']]);
    expect(console.warn).toHaveBeenCalledWith('[partsCatalog] category fetch failed:', 'gone', expect.any(Error));
    expect(console.warn).toHaveBeenCalledWith('[partsCatalog] thumbnail gen failed:', 'q', expect.any(Error));
  });
});
