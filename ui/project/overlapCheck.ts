// The overlap check: identical parts lying exactly on each other (left by copy and paste or
// repeated drops) double the cut list without showing. They are found, taken out of their
// groups and selected, never deleted.
import { confirmDialog } from '../foundation/confirmDialog';
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { editorStore } from '../model/editorStore';
import { layerStore } from '../model/layerStore';
import { effectiveLayerFlag, findLayer } from '../model/layerTree';
import { objectStore } from '../model/objectStore';
import { SOLID_PART_TYPES, type LayerRecord, type ObjectType, type Quat, type Vec3 } from '../model/types';

export const POSITION_TOLERANCE_M = 1e-4;
export const SIZE_TOLERANCE_M = 1e-4;
export const QUATERNION_TOLERANCE = 1e-5;


/** What the check reads of an object. */
export interface OverlapCandidate {
  id: string;
  type: string;
  position: Vec3;
  quaternion: Quat;
  size: Vec3;
  visible: boolean;
  locked: boolean;
  layerId: number;
  groupId: number;
}

// A tiny slack keeps differences equal to a tolerance accepted despite rounding.
const within = (difference: number, tolerance: number) => Math.abs(difference) <= tolerance * (1 + 1e-9);

function sameSpot(a: OverlapCandidate, b: OverlapCandidate): boolean {
  const dx = a.position.x - b.position.x;
  const dy = a.position.y - b.position.y;
  const dz = a.position.z - b.position.z;
  if (!within(Math.sqrt(dx * dx + dy * dy + dz * dz), POSITION_TOLERANCE_M)) return false;
  const qa = a.quaternion;
  const qb = b.quaternion;
  if (!(qa.x === qb.x && qa.y === qb.y && qa.z === qb.z && qa.w === qb.w)) {
    const q = QUATERNION_TOLERANCE;
    if (!(within(qa.x - qb.x, q) && within(qa.y - qb.y, q) && within(qa.z - qb.z, q) && within(qa.w - qb.w, q))) return false;
  }
  return within(a.size.x - b.size.x, SIZE_TOLERANCE_M) && within(a.size.y - b.size.y, SIZE_TOLERANCE_M) && within(a.size.z - b.size.z, SIZE_TOLERANCE_M);
}

/** Flags of each folder, computed once per check; an unknown folder is visible and unlocked. */
function folderAccess(layers: readonly LayerRecord[]): (layerId: number) => boolean {
  const cache = new Map<number, boolean>();
  return (layerId) => {
    let open = cache.get(layerId);
    if (open === undefined) {
      open = !findLayer(layers, layerId) || (effectiveLayerFlag(layers, layerId, 'visible') && !effectiveLayerFlag(layers, layerId, 'locked'));
      cache.set(layerId, open);
    }
    return open;
  };
}

/** The duplicates among the objects, in the order found: only parts, only of the same type. */
export function findOverlappingObjects<T extends OverlapCandidate>(objects: readonly T[], layers: readonly LayerRecord[]): T[] {
  const folderOpen = folderAccess(layers);
  const taking = objects.filter((o) => SOLID_PART_TYPES.has(o.type as ObjectType) && o.visible && !o.locked && folderOpen(o.layerId));
  const reported = new Set<T>();
  const found: T[] = [];
  for (let i = 0; i < taking.length; i++) {
    const a = taking[i];
    if (reported.has(a)) continue;
    for (let j = i + 1; j < taking.length; j++) {
      const b = taking[j];
      if (a.type !== b.type || !sameSpot(a, b)) continue;
      if (a.groupId === 0 && b.groupId !== 0) {
        // the loose copy goes, the grouped one stays
        reported.add(a);
        found.push(a);
        break;
      }
      if (!reported.has(b)) {
        reported.add(b);
        found.push(b);
      }
    }
  }
  return found;
}

/**
 * Finds duplicates, takes them out of their groups and selects them as one undo step (committed
 * here, so a save that runs the check writes a finished step); resolves with their number once
 * the result was acknowledged.
 */
export async function checkOverlap(options: { silentWhenNone: boolean }): Promise<number> {
  const store = objectStore.getState();
  const duplicates = findOverlappingObjects(store.objects, layerStore.getState().layers);
  if (duplicates.length === 0) {
    if (!options.silentWhenNone) notify(t('notify.overlapNoneMsg'), { severity: 'info', duration: 2000 });
    return 0;
  }
  const ids = new Set(duplicates.map((d) => d.id));
  const remaining = new Map<number, string[]>();
  const touched = new Set<number>();
  for (const o of store.objects) {
    if (o.groupId === 0) continue;
    if (ids.has(o.id)) touched.add(o.groupId);
    else remaining.set(o.groupId, [...(remaining.get(o.groupId) ?? []), o.id]);
  }
  store.saveSnapshot();
  for (const d of duplicates) if (d.groupId !== 0) store.updateObject(d.id, { groupId: 0 });
  for (const groupId of touched) {
    const left = remaining.get(groupId) ?? [];
    if (left.length === 1) store.updateObject(left[0], { groupId: 0 });
  }
  const editor = editorStore.getState();
  editor.selectObjects(duplicates.map((d) => d.id));
  editor.setToolMode('move');
  objectStore.getState().commitPendingSnapshot();
  await confirmDialog({
    title: t('notify.overlapTitle'),
    message: t('notify.overlapDetectedMsg', { count: duplicates.length }),
    confirmLabel: t('common.ok'),
    cancelLabel: null,
  });
  return duplicates.length;
}
