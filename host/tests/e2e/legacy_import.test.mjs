// The legacy import in the application's own web view (WebKitGTK): its XML parser keeps the root
// of a malformed file and nests the error inside, and its canvas gives PNG where WebP is asked.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { before, describe, it } from 'node:test';

import { buildLegacyImportBundle, thumbnailBase64, uiRoot } from '../../../ui/e2e/legacyBundle.mjs';
import { hostForSuite } from './harness.mjs';

describe('legacy import in the web view', { timeout: 180000 }, () => {
  const host = hostForSuite();
  let bundle = '';
  let sample = '';

  before(async () => {
    bundle = await buildLegacyImportBundle();
    sample = await readFile(join(uiRoot, 'project', 'fixtures', 'sample.tarvo'), 'utf8');
  });

  // The bundle defines `legacyImport` in the script's own scope; the check runs right after it.
  const run = (check, ...args) => host.executeAsync(`${bundle}\n;(${check})(legacyImport, ...arguments);`, args);

  it('fails on a malformed file with the parser message found inside the tree', async () => {
    const outcome = await run(
      `function (api, text, done) {
        let message = '';
        try {
          api.parseLegacyProjectXml(text, { dmeshResolver: () => null });
        } catch (err) {
          message = err.message;
        }
        const root = new DOMParser().parseFromString(text, 'application/xml').documentElement.nodeName;
        done({ message, root });
      }`,
      '<_2xModel><_2xObject><_2xLumber></_2xObject></_2xModel>',
    );
    assert.equal(outcome.root, '_2xModel', 'the web view keeps the root of a malformed file');
    assert.match(outcome.message, /^XMLの解析に失敗しました: error on line 1 at column \d+: \S/);
    assert.doesNotMatch(outcome.message, /This page contains/);
  });

  it('imports the sample project with its thumbnail', async () => {
    const loaded = await run(
      `function (api, text, done) {
        api.legacyToLoadedProject(api.importLegacyProject(text), 'sample.tarvo', 'Untitled').then(done, (err) => done({ error: String(err) }));
      }`,
      sample,
    );
    assert.equal(loaded.error, undefined);
    assert.equal(loaded.rootName, 'sample');
    assert.equal(loaded.project.objects.length, 9);
    assert.match(loaded.project.thumbnail, /^data:image\/(webp|png);base64,/);
    assert.equal(loaded.warnings.length, 3);
  });

  it('draws the thumbnail bitmap the right way up', async () => {
    const pixels = await run(
      `function (api, base64, done) {
        api.legacyThumbnailToWebp(base64).then(async (url) => {
          const img = new Image();
          img.src = url;
          await img.decode();
          const canvas = document.createElement('canvas');
          canvas.width = img.width;
          canvas.height = img.height;
          const g = canvas.getContext('2d');
          g.drawImage(img, 0, 0);
          done({ url: url.slice(0, 15), size: [img.width, img.height], left: [...g.getImageData(2, 4, 1, 1).data], right: [...g.getImageData(13, 4, 1, 1).data] });
        }, (err) => done({ error: String(err) }));
      }`,
      thumbnailBase64(),
    );
    assert.match(pixels.url, /^data:image\//);
    assert.deepEqual(pixels.size, [16, 8]);
    assert.ok(pixels.left[0] > 200 && pixels.left[2] < 60, `left red: ${pixels.left}`);
    assert.ok(pixels.right[2] > 200 && pixels.right[0] < 60, `right blue: ${pixels.right}`);
  });
});
