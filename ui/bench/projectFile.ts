// Benchmark page: the project file's writer, reader and fingerprint over a 5,000-object
// document. The runner (runProjectFile.mjs) drives it in Chromium and reads the figures.
import { measureProjectFile, setUpProjectFileRuns, type ProjectFileFigures } from './projectFileScene';

declare global {
  interface Window {
    benchProjectFile(): ProjectFileFigures;
  }
}

window.benchProjectFile = () => measureProjectFile(setUpProjectFileRuns(), 'Chromium');
