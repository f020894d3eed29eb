// Reading a project from its text: a .tarvo4 document, or a legacy XML project imported.
import { t } from '../foundation/i18n';
import { findStandardBySize } from '../catalog/standardLookup';
import { importLegacyProject, isLegacyProjectText, legacyToLoadedProject } from './legacyImport';
import { parseProject } from './projectFile';
import type { LoadedProject } from './projectTypes';

function alertImportWarnings(warnings: readonly string[]): void {
  if (warnings.length === 0 || typeof window === 'undefined' || typeof window.alert !== 'function') return;
  window.alert(t('notify.importWarnings', { warnings: warnings.join('\n') }));
}

/**
 * The project of a file's text. A legacy project is imported and its warnings shown once in a
 * blocking message; a .tarvo4 text is read and checked. Fails with the reader's message.
 */
export async function parseProjectText(text: string, fileName: string): Promise<LoadedProject> {
  if (!isLegacyProjectText(fileName, text)) return { project: parseProject(text) };
  // sizes of the old file's stock are matched against the active standard set
  const result = importLegacyProject(text, findStandardBySize);
  alertImportWarnings(result.warnings);
  return legacyToLoadedProject(result, fileName, t('common.untitled'));
}

/** A file handed over by the web view (a drop); its warnings were shown while reading. */
export async function readProjectFile(file: File): Promise<LoadedProject> {
  const loaded = await parseProjectText(await file.text(), file.name);
  return { ...loaded, warnings: [] };
}
