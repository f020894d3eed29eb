// The edits of gizmoEdits.mjs in the browser, each on a fresh page: moves, turns and
// resizes by handle, typed value and wheel, chamfers and end cuts, each one Ctrl+Z.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { browserSession, openEditorPage } from './browser.mjs';
import { GIZMO_EDITS } from './gizmoEdits.mjs';
import { homeView } from './objectClipboard.mjs';

const session = browserSession({ clipboard: true });

for (const [name, edit] of GIZMO_EDITS) {
  test(`${name}; one Ctrl+Z takes it back`, async () => {
    const view = await homeView(await openEditorPage(session));
    await edit(view);
    assert.deepEqual(view.errors, []);
    await view.page.close();
  });
}
