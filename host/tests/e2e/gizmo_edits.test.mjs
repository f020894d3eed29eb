// The handle and edge-tool edits of ui/e2e/gizmoEdits.mjs in the host's own web view, by real
// pointer, wheel and key events through WebDriver, one after another in one host: each starts
// on an empty document, is checked in the parts' records and is taken back by one Ctrl+Z.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';

import { EDGE_TOOL_EDITS, emptyDocument, HANDLE_EDITS } from '../../../ui/e2e/gizmoEdits.mjs';
import { startEditorHost } from './editorHost.mjs';

describe('edits with the handles in the host', { timeout: 600000 }, () => {
  let editor;

  before(async () => {
    editor = await startEditorHost('varnel-gizmo-e2e-');
  });

  after(async () => {
    await editor?.close();
  });

  for (const [name, edit] of [...HANDLE_EDITS, ...EDGE_TOOL_EDITS]) {
    it(`${name}; one Ctrl+Z takes it back`, async () => {
      await emptyDocument(editor);
      await edit(editor);
      assert.deepEqual(await editor.driver.pageErrors(), []);
    });
  }
});
