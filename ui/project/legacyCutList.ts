// Cut-list runs of a legacy project: custom stock lengths and placed parts per stock run.
import type { Vec3 } from '../model/types';
import type { LegacyBaseOverride, LegacyPartsPlacement } from './projectTypes';
import { child, childrenNamed, elements, nameOf, parseDecimalList, readVec3, trimmedText } from './legacyXml';

export interface LegacyCutList {
  baseOverrides: LegacyBaseOverride[];
  placements: LegacyPartsPlacement[];
}

interface Run {
  partsName: string;
  standardSizeM: Vec3;
  modelType: string;
  baseId: number;
}

/** How far a stock length must differ from its run's standard length to count as custom. */
const CUSTOM_LENGTH_TOLERANCE_M = 0.0005;

export function readLegacyCutList(model: Element): LegacyCutList {
  const baseOverrides: LegacyBaseOverride[] = [];
  const placements: LegacyPartsPlacement[] = [];
  let run: Run | null = null;
  for (const el of elements(child(model, 'CutList'))) {
    const name = nameOf(el);
    if (name === 'CutListPartsSeparator') {
      const size = readVec3(el, 'Size');
      const title = trimmedText(el, 'Title');
      run = size && title !== '' ? { partsName: title, standardSizeM: size, modelType: trimmedText(el, 'ModleType'), baseId: 0 } : null;
      continue;
    }
    if (name !== 'CutListPartsBase' || !run) continue;
    const size = readVec3(el, 'Size');
    if (size && size.z > 0 && Math.abs(size.z - run.standardSizeM.z) >= CUSTOM_LENGTH_TOLERANCE_M) {
      baseOverrides.push({
        partsName: run.partsName,
        standardSizeM: { ...run.standardSizeM },
        modelType: run.modelType,
        baseId: run.baseId,
        customLengthMm: Math.round(size.z * 1000),
      });
    }
    for (const part of childrenNamed(child(el, 'Parts'), 'CutParts')) {
      const cutId = trimmedText(part, 'CutID');
      if (cutId === '') continue;
      const at = parseDecimalList(trimmedText(part, 'Location'));
      placements.push({
        partsName: run.partsName,
        standardSizeM: { ...run.standardSizeM },
        baseId: run.baseId,
        partsId: `legacy-${cutId}`,
        x: at?.[0] ?? 0,
        z: at?.[1] ?? 0,
        ...(trimmedText(part, 'ArrangeTB') === 'partsArrangeBottom' ? { reverseTB: true as const } : {}),
        ...(trimmedText(part, 'ArrangeLR') === 'partsArrangeRight' ? { reverseLR: true as const } : {}),
      });
    }
    run.baseId++;
  }
  return { baseOverrides, placements };
}
