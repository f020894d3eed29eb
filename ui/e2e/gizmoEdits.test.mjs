// The selection's handles in the browser: moves, a quarter turn and a resize by handle,
// typed value and wheel on pasted parts, each taken back by one Ctrl+Z.
import { testEditsInBrowser } from './browserEdits.mjs';
import { HANDLE_EDITS } from './gizmoEdits.mjs';

testEditsInBrowser(HANDLE_EDITS);
