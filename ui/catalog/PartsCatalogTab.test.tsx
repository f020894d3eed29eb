// @vitest-environment happy-dom
// The catalogue tab as a user meets it, against a stand-in data host on 127.0.0.1.
import { act } from 'react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { json, startCatalogServer, type CatalogTestServer } from './catalogTestServer';
import { asciiStl, boxTriangles, objFile } from './testMeshFiles';

// the data host is a build setting: the modules are loaded afresh with it pointing here
let server: CatalogTestServer;
let tab: typeof import('./PartsCatalogTab');
let ui: typeof import('../foundation/testUtils');
let i18n: typeof import('../foundation/i18n');
let notify: typeof import('../foundation/notify');
let engines: typeof import('../viewport/EditorEngine');
let testEngine: typeof import('../viewport/testEngine');
let fs: typeof import('../platform/fs');
let store: typeof import('./userPartsStore');
let thumbnails: typeof import('./partThumbnail');
let dialog: typeof import('./ImportPartDialog');
let panel: typeof import('./importPanelStore');
let toasts: import('../foundation/notify').ToastStore;
let unregister: () => void;

beforeAll(async () => {
  server = await startCatalogServer();
  vi.stubEnv('VITE_ASSETS_BASE_URL', server.base);
  vi.resetModules();
  tab = await import('./PartsCatalogTab');
  ui = await import('../foundation/testUtils');
  i18n = await import('../foundation/i18n');
  notify = await import('../foundation/notify');
  engines = await import('../viewport/EditorEngine');
  testEngine = await import('../viewport/testEngine');
  fs = await import('../platform/fs');
  store = await import('./userPartsStore');
  thumbnails = await import('./partThumbnail');
  dialog = await import('./ImportPartDialog');
  panel = await import('./importPanelStore');
  // loading the module graph afresh takes a while
}, 60_000);
afterAll(async () => {
  vi.unstubAllEnvs();
  await server.close();
});
beforeEach(() => {
  testEngine.freshEngine();
  fs.resetMemoryStore();
  i18n.setUiLanguage('en');
  toasts = notify.createToastStore();
  unregister = notify.registerToastStore(toasts);
  thumbnails.setThumbnailRendererFactory(() => {
    throw new Error('no WebGL in tests');
  });
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  server.routes.clear();
  serveCatalog();
});
afterEach(() => {
  ui.unmountAll();
  unregister();
  store.userPartsStore.getState().restoreParts([]);
  thumbnails.setThumbnailRendererFactory(null);
  engines.EditorEngine.resetInstance();
  i18n.setUiLanguage('ja');
  vi.restoreAllMocks();
});

const name = (ja: string, en?: string) => (en ? { ja, en } : { ja });
const boxObj = (x1: number) => {
  const tris = boxTriangles([0, 0, 0], [x1, 10, 10]);
  return objFile([...tris.flat().map((p) => `v ${p.join(' ')}`), ...tris.map((_, i) => `f ${i * 3 + 1} ${i * 3 + 2} ${i * 3 + 3}`)].join('\n'));
};

function serveCatalog(): void {
  server.routes.set('/data/parts/index.json', json({
    categories: [{ id: 'rack', order: 2, name: name('ラック') }, { id: 'hw', order: 1, name: name('金具', 'Hardware') }],
    items: [
      { id: 'box', categoryId: 'hw', name: name('箱', 'Box'), thumbnailUrl: '/thumbs/box.png', kind: 'single', fileCount: 1 },
      { id: 'pair', categoryId: 'rack', name: name('<img src=x onerror=alert(1)>'), thumbnailUrl: 'javascript:alert(1)', kind: 'variant', fileCount: 2 },
      { id: 'lost', categoryId: 'hw', name: name('失われた'), thumbnailUrl: '', kind: 'single', fileCount: 1 },
    ],
  }));
  server.routes.set('/data/parts/by-category/hw.json', json({
    items: [{ id: 'box', name: name('箱'), thumbnailUrl: '', files: [{ fileUrl: '../../../models/box.stl', name: name('箱') }] }],
  }));
  server.routes.set('/data/parts/by-category/rack.json', json({
    items: [{ id: 'pair', name: name('棚'), thumbnailUrl: '', files: [{ fileUrl: '/models/a.obj', name: name('小') }, { fileUrl: '/models/b.obj', name: name('大') }] }],
  }));
  server.routes.set('/models/box.stl', { body: asciiStl(boxTriangles([0, 0, 0], [50, 50, 50])) });
  server.routes.set('/models/a.obj', { body: boxObj(10) });
  server.routes.set('/models/b.obj', { body: boxObj(30) });
}

async function until(check: () => boolean, what: string): Promise<void> {
  // generous: the machines running the tests may be busy
  for (let i = 0; i < 2000; i++) {
    if (check()) return;
    await act(async () => new Promise((resolve) => setTimeout(resolve, 10)));
  }
  throw new Error(`never happened: ${what}`);
}

const messages = () => toasts.getState().items.map((i) => [i.severity, i.message]);
const preview = () => engines.EditorEngine.getInstance().scene.children.find((c) => c.userData.isImportPreviewMesh === true);
const item = (root: HTMLElement, id: string) => root.querySelector<HTMLButtonElement>(`[data-item-id="${id}"]`)!;
const names = (root: HTMLElement) => [...root.querySelectorAll('.vs-parts-catalog__name')].map((n) => n.textContent);
const chosen = (root: HTMLElement) => root.querySelector('[data-testid="parts-catalog-chosen"]')!.textContent;
const commitButton = (root: HTMLElement) => root.querySelector<HTMLButtonElement>('[data-testid="parts-catalog-commit"]')!;

describe('the catalogue tab', { timeout: 60_000 }, () => {
  it('lists categories in order and items as text, in the interface language where the feed has it', async () => {
    const { container } = ui.mount(<tab.PartsCatalogTab />);
    expect(container.textContent).toContain('Loading catalog...');
    await until(() => container.querySelector('[data-testid="parts-catalog"]') !== null, 'the catalogue');
    const categories = [...container.querySelectorAll('.vs-parts-catalog__categories button')].map((b) => b.textContent);
    expect(categories).toEqual(['All', 'Hardware', 'ラック']);
    expect(names(container)).toEqual(['Box', '<img src=x onerror=alert(1)>', '失われた']);
    expect(item(container, 'pair').textContent).toContain('2 items');
    // only the allowed thumbnail is shown; names never become markup
    expect([...container.querySelectorAll('img')].map((img) => img.getAttribute('src'))).toEqual([`${server.base}/thumbs/box.png`]);
    expect(container.textContent).toContain('● Will be filed under a folder named after the set');
    ui.click(container.querySelectorAll('.vs-parts-catalog__categories button')[1]);
    expect(names(container)).toEqual(['Box', '失われた']);
    expect(container.textContent).not.toContain('●');
    expect(commitButton(container).disabled).toBe(true);
    expect(chosen(container)).toBe('Choose a part');
  });

  it('previews a part in the view, clears it on a second click, and imports it into the chosen folder', async () => {
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const stl = asciiStl(boxTriangles([0, 0, 0], [50, 50, 50]));
    server.routes.set('/models/box.stl', (_req, res) => {
      void held.then(() => res.writeHead(200).end(stl));
    });
    const { container } = ui.mount(<tab.PartsCatalogTab />);
    await until(() => item(container, 'box') !== null, 'the items');
    ui.click(item(container, 'box'));
    // while it loads, the other items wait
    await until(() => item(container, 'box').getAttribute('aria-busy') === 'true', 'the spinner');
    expect(item(container, 'pair').disabled).toBe(true);
    release();
    await until(() => preview() !== undefined, 'the preview');
    expect(chosen(container)).toBe('Box');
    expect(item(container, 'pair').disabled).toBe(false);

    ui.click(item(container, 'box'));
    expect(preview()).toBeUndefined();
    expect(chosen(container)).toBe('Choose a part');

    ui.click(item(container, 'box'));
    await until(() => !commitButton(container).disabled, 'the import button');
    ui.click(commitButton(container));
    await until(() => store.userPartsStore.getState().parts.length === 1, 'the stored part');
    await until(() => preview() === undefined, 'the preview cleared');
    expect(store.userPartsStore.getState().parts[0]).toMatchObject({ label: '箱', category: '', sourceFileName: 'box.stl' });
    expect(messages()).toEqual([['success', 'Imported "箱"']]);
    expect(chosen(container)).toBe('Choose a part');
  });

  it('imports variants as a set and warns when the parts could not be saved', async () => {
    const { container } = ui.mount(<tab.PartsCatalogTab />);
    await until(() => item(container, 'pair') !== null, 'the items');
    ui.click(item(container, 'pair'));
    await until(() => !commitButton(container).disabled, 'the import button');
    vi.spyOn(fs, 'writeFile').mockRejectedValue(new Error('disk full'));
    ui.click(commitButton(container));
    await until(() => toasts.getState().items.length === 2, 'the toasts');
    expect(messages()).toEqual([
      ['success', 'Imported "棚" (2 items)'],
      ['warning', 'Failed to save part (it may disappear after a restart)'],
    ]);
    expect(store.userPartsStore.getState().parts.map((p) => [p.label, p.category])).toEqual([['小', '棚'], ['大', '棚']]);
  });

  it('says which part a category feed lacks, and why a part failed to load', async () => {
    const { container } = ui.mount(<tab.PartsCatalogTab />);
    await until(() => item(container, 'lost') !== null, 'the items');
    ui.click(item(container, 'lost'));
    await until(() => toasts.getState().items.length === 1, 'the toast');
    expect(messages()).toEqual([['error', 'Import failed: lost']]);
    server.routes.delete('/models/box.stl');
    ui.click(item(container, 'box'));
    await until(() => toasts.getState().items.length === 2, 'the second toast');
    expect(messages()[1]).toEqual(['error', `Import failed: fetch failed: ${server.base}/models/box.stl (status 404)`]);
    expect(preview()).toBeUndefined();
  });

  it('shows the error state for an index feed of the wrong shape', async () => {
    server.routes.set('/data/parts/index.json', json({ categories: 'none', items: [] }));
    const { container } = ui.mount(<tab.PartsCatalogTab />);
    await until(() => container.querySelector('[data-testid="parts-catalog-retry"]') !== null, 'the error state');
    expect(container.textContent).toContain('Check your network connection and try again.');
  });

  it('offers Retry while the data host is down, and lists the catalogue once it is back', async () => {
    const port = Number(new URL(server.base).port);
    await server.close();
    const { container } = ui.mount(<tab.PartsCatalogTab />);
    await until(() => container.querySelector('[data-testid="parts-catalog-retry"]') !== null, 'the error state');
    expect(container.textContent).toContain('Could not load catalog');
    expect(console.error).toHaveBeenCalledWith('[PartsCatalogTab] fetchPartsIndex failed:', expect.anything());
    server = await startCatalogServer(port);
    serveCatalog();
    ui.click(container.querySelector('[data-testid="parts-catalog-retry"]'));
    await until(() => names(container).length === 3, 'the items after retry');
  });

  it('is the import panel\'s first tab once plugged in; leaving it takes its part out of the view', async () => {
    dialog.setImportCatalogTab(tab.PartsCatalogTab);
    try {
      panel.importPanelStore.getState().openPanel();
      const { container } = ui.mount(<dialog.ImportPartDialog />);
      const tabs = () => [...container.querySelectorAll<HTMLButtonElement>('[role="tab"]')];
      expect(tabs().map((t) => [t.textContent, t.getAttribute('aria-selected')])).toEqual([['Online catalog', 'true'], ['From file', 'false']]);
      await until(() => item(container, 'box') !== null, 'the items');
      ui.click(item(container, 'box'));
      await until(() => preview() !== undefined, 'the preview');
      ui.click(tabs()[1]);
      expect(preview()).toBeUndefined();
      expect(container.querySelector('[data-testid="import-choose-file"]')).not.toBeNull();
    } finally {
      dialog.setImportCatalogTab(null);
      panel.importPanelStore.getState().closePanel();
    }
  });
});
