// Host file dialogs. (Being built: the signatures others code against.)

export interface OpenedFile {
  text: string;
  /** The name without folder. */
  fileName: string;
  path: string;
}

const notBuilt = (name: string): Promise<never> => Promise.reject(new Error(`${name} is not available in this build`));

/** Asks where to save a project named `title`; null when cancelled. */
export function showSaveProjectDialog(title: string): Promise<string | null> {
  return notBuilt(`showSaveProjectDialog(${title})`);
}

export function openProjectDialog(): Promise<OpenedFile | null> {
  return notBuilt('openProjectDialog');
}

export function writeProjectFile(path: string, text: string): Promise<void> {
  return notBuilt(`writeProjectFile(${path}, ${text.length})`);
}

/** The file at `path`, or null when it does not exist or cannot be read. */
export function readProjectFileAtPath(path: string): Promise<OpenedFile | null> {
  return notBuilt(`readProjectFileAtPath(${path})`);
}
