// The folder of a user part. The default folder is stored as an empty name and shown in the
// interface language, so it stays one folder whatever language the part was made in.
import { i18n, SUPPORTED_LANGUAGES, t } from '../foundation/i18n';

const MAX_FOLDER_CHARS = 2000;

// Earlier versions stored the default folder as its translated name, in whichever language
// was on; these names all mean the default folder (stored as empty).
let defaultNames: Set<string> | null = null;
function defaultFolderNames(): Set<string> {
  if (defaultNames) return defaultNames;
  const names = new Set<string>();
  for (const lng of SUPPORTED_LANGUAGES) {
    for (const key of ['import.folderDefault', 'parts.userCategory']) {
      const text: unknown = i18n.t(key, { lng });
      if (typeof text === 'string' && text !== key) names.add(text.trim());
    }
  }
  defaultNames = names;
  return names;
}

/** The stored folder of a part: trimmed, and empty for the default folder. */
export function normalizeUserCategory(category: unknown): string {
  if (typeof category !== 'string') return '';
  const trimmed = category.trim().slice(0, MAX_FOLDER_CHARS);
  return defaultFolderNames().has(trimmed) ? '' : trimmed;
}

/** The name a folder is shown by: the default folder in the current language. */
export function userCategoryLabel(category: string | undefined): string {
  const folder = normalizeUserCategory(category);
  return folder === '' ? t('parts.userCategory') : folder;
}
