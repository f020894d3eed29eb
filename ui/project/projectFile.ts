// The .tarvo4 writer and reader. (Being built: the signatures others code against.)
import type { ObjectPlain } from '../model/types';
import type { ProjectCamera, ProjectFile, ProjectOrthoState } from './projectTypes';

/** A live object as the file needs it. */
export interface PlainSource {
  toPlain(): ObjectPlain;
}

const notBuilt = (name: string): never => {
  throw new Error(`${name} is not available in this build`);
};

export function stringifyProject(project: ProjectFile): string {
  return JSON.stringify(project);
}

export function parseProject(text: string): ProjectFile {
  return notBuilt(`parseProject(${text.length})`);
}

export function validateProject(value: unknown): ProjectFile {
  return notBuilt(`validateProject(${typeof value})`);
}

export function buildProjectRecord(models: readonly PlainSource[], thumbnail: string, camera: ProjectCamera & { ortho?: ProjectOrthoState }): ProjectFile {
  return notBuilt(`buildProjectRecord(${models.length}, ${thumbnail.length}, ${camera.position.x})`);
}

/** The document as saved: the project text and the thumbnail it holds ("" when none). */
export function serializeProjectWithThumbnail(models: readonly PlainSource[]): { json: string; thumbnail: string } {
  return notBuilt(`serializeProjectWithThumbnail(${models.length})`);
}

/** The document without thumbnail and view: equal texts mean nothing changed. */
export function projectFingerprint(models: readonly PlainSource[]): string {
  return notBuilt(`projectFingerprint(${models.length})`);
}

/** The folder "varnel-v4" in the user's documents, or null outside the desktop host. */
export async function userDocumentsDir(): Promise<string | null> {
  return Promise.resolve(null);
}
