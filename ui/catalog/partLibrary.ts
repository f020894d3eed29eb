// The mesh parts the user can place: the built-in library and catalogue of the
// geometry subsystem, with the user's own imported parts added.
import { t } from '../foundation/i18n';
import type { DmeshData } from '../geometry/dmesh';
import { createDmeshResolver, type DmeshResolver } from '../geometry/dmeshResolver';
import {
  findBuiltinPartsCatalogEntry, getPartsCatalog, type BuiltinPartsCatalog, type PartsCatalogEntry,
} from '../geometry/partsCatalog';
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

const userCategoryLabel = () => t('parts.userCategory');

const userPartLabel = (part: UserPart) => (part.label ? part.label : part.sourceFileName);

export function getPartsCatalogWithUserParts(): BuiltinPartsCatalog {
  const base = getPartsCatalog();
  const parts = userPartsStore.getState().parts;
  if (parts.length === 0) return base;
  const groups = new Map<string, PartsCatalogEntry[]>();
  for (const part of parts) {
    const name = (part.category ?? '').trim() || userCategoryLabel();
    let list = groups.get(name);
    if (!list) groups.set(name, (list = []));
    list.push({ modelName: userModelName(part.id), label: userPartLabel(part) });
  }
  return {
    ...base,
    categories: [
      ...base.categories,
      ...[...groups].map(([name, entries]) => ({ id: `user:${name}`, label: name, entries })),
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
