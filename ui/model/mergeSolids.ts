// Building a merged object from source records through the solid operations of
// the geometry subsystem (its solid library loads on first use).
import { t } from '../foundation/i18n';
import { solidOperation } from '../geometry/solidOps';
import { newObjectId } from './records';
import type { MergeOperation, ObjectPlain } from './types';

const SUFFIX_KEYS: Record<MergeOperation, string> = {
  union: 'objects.mergedSuffixUnion',
  difference: 'objects.mergedSuffixDifference',
  intersection: 'objects.mergedSuffixIntersection',
};

/** The merged record of the sources (the base at baseIndex). */
export async function mergePlains(plains: readonly ObjectPlain[], baseIndex: number, operation: MergeOperation): Promise<ObjectPlain> {
  if (plains.length < 2) throw new Error('MergedModel.mergeFromPlains: at least 2 models required');
  const base = plains[baseIndex] ?? plains[0];
  const ordered = [base, ...plains.filter((_, i) => i !== baseIndex)];
  const result = await solidOperation(ordered, operation);
  result.geometry.dispose();

  const originals: ObjectPlain[] = [];
  let baseMaterialIndex = 0;
  plains.forEach((plain, i) => {
    if (plain.type === 'merged') {
      const inner = plain.originalModels ?? [];
      if (i === baseIndex) baseMaterialIndex = originals.length + (inner[plain.baseMaterialIndex] ? plain.baseMaterialIndex : 0);
      originals.push(...inner);
    } else {
      if (i === baseIndex) baseMaterialIndex = originals.length;
      originals.push(plain);
    }
  });
  const baseRecord: ObjectPlain = originals[baseMaterialIndex] ?? base;

  const record: ObjectPlain = {
    id: newObjectId(),
    name: t('objects.mergedNameTpl', { base: baseRecord.name, op: t(SUFFIX_KEYS[operation]) }),
    position: { ...result.position },
    quaternion: { ...result.quaternion },
    size: { ...result.size },
    visible: base.visible,
    locked: false,
    groupId: 0,
    // Folder, paint and visibility follow the base as it is now; colour and
    // texture come from the base part itself.
    defaultPaintId: base.defaultPaintId,
    layerId: base.layerId ?? 0,
    color: baseRecord.color ? { ...baseRecord.color } : { r: 0.5, g: 0.5, b: 0.5 },
    textureId: baseRecord.textureId ?? 0,
    type: 'merged',
    operation,
    originalModels: originals,
    baseMaterialIndex,
    mergedGeometry: { meshGeometry: result.meshGeometry },
  };
  return record;
}
