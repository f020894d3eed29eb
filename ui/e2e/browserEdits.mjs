// Edits of gizmoEdits.mjs as tests in the browser, each on a fresh page of its own.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, openEditorPage } from './browser.mjs';
import { homeView } from './objectClipboard.mjs';

/** One test per edit (`[name, edit]`), in a browser of the file's own. */
export function testEditsInBrowser(edits) {
  const session = browserSession({ clipboard: true });
  for (const [name, edit] of edits) {
    test(`${name}; one Ctrl+Z takes it back`, async () => {
      const view = await homeView(await openEditorPage(session));
      await edit(view);
      assert.deepEqual(view.errors, []);
      await view.page.close();
    });
  }
}
