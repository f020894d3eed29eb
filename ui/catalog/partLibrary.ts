// The mesh parts the user can place: the built-in library and catalogue of the
// geometry subsystem, with the user's own imported parts added.
import type { DmeshData } from '../geometry/dmesh';
import { createDmeshResolver, type DmeshResolver } from '../geometry/dmeshResolver';
import {
  findBuiltinPartsCatalogEntry, getPartsCatalog, type BuiltinPartsCatalog, type PartsCatalogEntry,
} from '../geometry/partsCatalog';
import { normalizeUserCategory, userCategoryLabel } from './userCategory';
import { isUserModelName, userModelName, userPartIdFromModelName, userPartsStore, type UserPart } from './userPartsStore';

/** Resolves user parts at call time, everything else from the built-in library. */
export function createPartMeshResolver(): DmeshResolver {
  const builtin = createDmeshResolver();
  return (modelName: string): DmeshData | null => {
    if (isUserModelName(modelName)) {
      const id = userPartIdFromModelName(modelName);
      if (!id) return null;
      const part = userPartsStore.getState().getPart(id);
      if (!part) return null;
      return part.noOutline ? { ...part.mesh, noOutline: true } : part.mesh;
    }
    return builtin(modelName);
  };
}

const userPartLabel = (part: UserPart) => (part.label ? part.label : part.sourceFileName);

export function getPartsCatalogWithUserParts(): BuiltinPartsCatalog {
  const base = getPartsCatalog();
  const parts = userPartsStore.getState().parts;
  if (parts.length === 0) return base;
  // one folder per stored name; the default folder (empty) is shown in the current language
  const groups = new Map<string, PartsCatalogEntry[]>();
  for (const part of parts) {
    const folder = normalizeUserCategory(part.category);
    let list = groups.get(folder);
    if (!list) groups.set(folder, (list = []));
    list.push({ modelName: userModelName(part.id), label: userPartLabel(part) });
  }
  return {
    ...base,
    categories: [
      ...base.categories,
      ...[...groups].map(([folder, entries]) => ({ id: `user:${folder}`, label: userCategoryLabel(folder), entries })),
    ],
  };
}

/** The catalogue entry of a model name: a user part's label, else the built-in entry. */
export function findPartsCatalogEntry(modelName: string): PartsCatalogEntry | undefined {
  const userId = /^User\/(.*)\.dmesh$/.exec(modelName)?.[1];
  if (userId !== undefined) {
    const part = userPartsStore.getState().getPart(userId);
    if (part) return { modelName, label: userPartLabel(part) };
  }
  return findBuiltinPartsCatalogEntry(modelName);
}
