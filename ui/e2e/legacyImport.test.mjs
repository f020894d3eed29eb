// The legacy import on Chromium's own XML parser and canvas: the parse error sits inside the
// partly parsed tree, and the thumbnail goes through a real canvas.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser } from './browser.mjs';
import { buildLegacyImportBundle, thumbnailBase64, uiRoot } from './legacyBundle.mjs';
import { startStaticServer } from './staticServer.mjs';

let browser = null;
let server = null;
let folder = '';

before(async () => {
  // Served from 127.0.0.1, a secure context as in the application (random UUIDs, canvas).
  folder = await mkdtemp(join(tmpdir(), 'varnel-legacy-'));
  await writeFile(join(folder, 'legacyImport.js'), await buildLegacyImportBundle());
  await writeFile(join(folder, 'index.html'), '<!doctype html><meta charset="utf-8"><script src="legacyImport.js"></script>');
  server = await startStaticServer(folder);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (folder) await rm(folder, { recursive: true, force: true });
});

async function pageWithImport() {
  const page = await browser.newPage();
  await page.goto(`${server.url}/index.html`);
  return page;
}

test('a malformed file fails with the parser message, a good one imports', async () => {
  const page = await pageWithImport();
  const outcome = await page.evaluate(() => {
    const { parseLegacyProjectXml } = globalThis.legacyImport;
    const options = { dmeshResolver: () => null, randomUUID: () => 'id' };
    let message = '';
    try {
      parseLegacyProjectXml('<_2xModel><_2xObject><_2xLumber></_2xObject></_2xModel>', options);
    } catch (err) {
      message = err.message;
    }
    const good = parseLegacyProjectXml(
      '<?xml version="1.0"?><_2xModel><_2xObject><_2xLumber><Location>0,0,0</Location><Size>0.089,0.038,1.82</Size><CutValue>30,0,0,0,0,0,0,0</CutValue></_2xLumber></_2xObject></_2xModel>',
      options,
    );
    return { message, types: good.project.objects.map((o) => o.type), edges: good.project.objects[0].edgeCuts.map((c) => c.edgeIndex) };
  });
  assert.match(outcome.message, /^XMLの解析に失敗しました: error on line 1 at column 44: \S/);
  assert.doesNotMatch(outcome.message, /This page contains/);
  assert.deepEqual(outcome.types, ['lumber']);
  assert.deepEqual(outcome.edges, [4]);
  await page.close();
});

test('the thumbnail becomes an image data URL drawn from the bitmap', async () => {
  const page = await pageWithImport();
  const url = await page.evaluate((base64) => globalThis.legacyImport.legacyThumbnailToWebp(base64), thumbnailBase64());
  assert.match(url, /^data:image\/(webp|png);base64,/);
  const pixels = await page.evaluate(async (src) => {
    const img = new Image();
    img.src = src;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.width;
    canvas.height = img.height;
    const g = canvas.getContext('2d');
    g.drawImage(img, 0, 0);
    return { size: [img.width, img.height], data: [...g.getImageData(2, 4, 1, 1).data, ...g.getImageData(13, 4, 1, 1).data] };
  }, url);
  assert.deepEqual(pixels.size, [16, 8]);
  // WebP at quality 0.9 is lossy: the colours stay close.
  const [r0, g0, b0, , r1, g1, b1] = pixels.data;
  assert.ok(r0 > 200 && g0 < 60 && b0 < 60, `left pixel red: ${pixels.data}`);
  assert.ok(r1 < 60 && g1 < 60 && b1 > 200, `right pixel blue: ${pixels.data}`);
  await page.close();
});

test('the sample project imports with the built-in mesh library, thumbnail and warnings', async () => {
  const page = await pageWithImport();
  const text = await readFile(join(uiRoot, 'project', 'fixtures', 'sample.tarvo'), 'utf8');
  const loaded = await page.evaluate(async (source) => {
    const { importLegacyProject, legacyToLoadedProject } = globalThis.legacyImport;
    return legacyToLoadedProject(importLegacyProject(source), 'sample.tarvo', 'Untitled');
  }, text);
  assert.equal(loaded.rootName, 'sample');
  assert.equal(loaded.project.objects.length, 9);
  assert.match(loaded.project.thumbnail, /^data:image\/(webp|png);base64,/);
  assert.equal(loaded.warnings.length, 3);
  assert.deepEqual(loaded.project.cutList.layouts.map((l) => l.partsId), ['legacy-P1']);
  await page.close();
});
