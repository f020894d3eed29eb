// The edge tools in the browser: a board edge chamfered and a tube end cut, by a dragged
// cone and by a typed value, each taken back by one Ctrl+Z.
import { EDGE_TOOL_EDITS } from './gizmoEdits.mjs';
import { testEditsInBrowser } from './browserEdits.mjs';

testEditsInBrowser(EDGE_TOOL_EDITS);
