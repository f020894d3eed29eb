// The application's folder in the user's documents ("varnel-v4"), inside the desktop host only.
import { isDesktopHost } from '../platform/desktopHost';
import { exists, mkdir } from '../platform/fs';
import { documentDir, join } from '../platform/path';

export const DOCUMENTS_FOLDER_NAME = 'varnel-v4';

/** The folder "varnel-v4" in the user's documents, or null outside the desktop host. */
export async function userDocumentsDir(): Promise<string | null> {
  if (!isDesktopHost()) return null;
  try {
    return await join(await documentDir(), DOCUMENTS_FOLDER_NAME);
  } catch (error) {
    console.warn('[userDocumentsDir] documentDir / join に失敗:', error);
    return null;
  }
}

/** The documents folder, made with its missing parents when absent; null when it cannot be. */
export async function ensureUserDocumentsDir(): Promise<string | null> {
  const dir = await userDocumentsDir();
  if (dir === null) return null;
  try {
    if (!(await exists(dir))) await mkdir(dir, { recursive: true });
    return dir;
  } catch (error) {
    console.warn('[userDocumentsDir] mkdir に失敗:', error);
    return null;
  }
}
