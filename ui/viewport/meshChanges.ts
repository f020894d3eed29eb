// Which part of an object's mesh a change of its record reaches. Visibility and
// folder tint are brought in line after every change anyway.
import { deepEqualPlain } from '../model/plainDiff';
import type { ObjectPlain } from '../model/types';

/** `none`: the mesh stays as it is; `placement`: it moves or turns; `resize`: its shape takes another size; `rebuild`: it is built anew. */
export type MeshChange = 'none' | 'placement' | 'resize' | 'rebuild';

// Fields no mesh shows (labels and lists read them from the model).
const UNSHOWN = new Set([
  'name', 'partName', 'displayId', 'visible', 'locked', 'groupId', 'layerId', 'noAggregated',
  'standardRef', 'unitPrice', 'brandName', 'remarks',
]);
const PLACEMENT = new Set(['position', 'quaternion']);

export function meshChangeOf(before: ObjectPlain, after: ObjectPlain): MeshChange {
  if (before === after) return 'none';
  if (before.type !== after.type) return 'rebuild';
  const a = before as unknown as Record<string, unknown>;
  const b = after as unknown as Record<string, unknown>;
  let placement = false;
  let size = false;
  for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
    if (a[key] === b[key] || UNSHOWN.has(key) || deepEqualPlain(a[key], b[key])) continue;
    // A merged part's sources move and turn with it; its mesh does not show them.
    if (PLACEMENT.has(key) || (key === 'originalModels' && after.type === 'merged')) placement = true;
    else if (key === 'size') size = true;
    else return 'rebuild';
  }
  if (size) return 'resize';
  // A comment's arrow is drawn from its text position to its arrow point.
  if (placement) return after.type === 'comment' ? 'rebuild' : 'placement';
  return 'none';
}
