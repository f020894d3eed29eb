// Benchmark page: the standard editor on a 5,000-standard set. The runner
// (runStandardEditor.mjs) drives it in Chromium and reads the figures.
import { measureStandardEditor, type StandardEditorFigures } from './standardEditorScene';

declare global {
  interface Window {
    benchStandardEditor(): Promise<StandardEditorFigures>;
  }
}

window.benchStandardEditor = () => measureStandardEditor('Chromium');
