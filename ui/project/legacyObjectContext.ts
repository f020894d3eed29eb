// What every legacy object reader shares: the maps and tables of the file, the counts for the
// warnings, and the fields common to all objects.
import type { DmeshResolver } from '../geometry/dmeshResolver';
import type { ColorRGB, Quat, StandardLike, Vec3 } from '../model/types';
import type { LegacyMesh } from './legacyMeshes';
import { mapLayerId } from './legacyLayers';
import { childText, isTrue, readDiffuse, readInteger, readQuat, readVec3, trimmedText } from './legacyXml';

export type LegacyStandardCategory = 'lumber' | 'board' | 'cylinder';

/** The first standard of the category in the active set whose size matches, or null. */
export type LegacyStandardFinder = (category: LegacyStandardCategory, sizeM: Vec3) => { setId: string; standard: StandardLike } | null;

export interface LegacyReadContext {
  layerMap: Map<number, number>;
  paintMap: Map<number, string>;
  booleanMeshes: Map<string, LegacyMesh>;
  pictureImages: Map<string, string>;
  dmeshResolver: DmeshResolver;
  findStandard?: LegacyStandardFinder;
  /** Skipped objects by name (tag without "_2x"). */
  skipped: Map<string, number>;
  unresolvedModels: string[];
  picturesSkipped: number;
}

export function countSkipped(ctx: LegacyReadContext, name: string): void {
  ctx.skipped.set(name, (ctx.skipped.get(name) ?? 0) + 1);
}

/** Position, rotation, size, visibility, group, folder, paint, id and flags of an object element. */
export interface LegacyPlacement {
  id?: string;
  position: Vec3;
  quaternion: Quat;
  size: Vec3;
  visible: boolean;
  groupId: number;
  layerId: number;
  defaultPaintId?: string;
  noAggregated?: true;
  dummy?: true;
}

const IDENTITY: Quat = { x: 0, y: 0, z: 0, w: 1 };

/** The placement of an object element, or null when it has no readable `Location` or `Size`. */
export function readPlacement(el: Element, ctx: LegacyReadContext, needsSize = true): LegacyPlacement | null {
  const position = readVec3(el, 'Location');
  const size = readVec3(el, 'Size') ?? (needsSize ? null : { x: 0, y: 0, z: 0 });
  if (!position || !size) return null;
  const uniqueId = trimmedText(el, 'UniqueID');
  const paintId = readInteger(el, 'PaintID');
  const defaultPaintId = paintId === null ? undefined : ctx.paintMap.get(paintId);
  return {
    ...(uniqueId !== '' ? { id: `legacy-${uniqueId}` } : {}),
    position,
    quaternion: readQuat(el, 'Quaternion') ?? { ...IDENTITY },
    size,
    visible: !isTrue(el, 'Hide'),
    groupId: readInteger(el, 'GroupID') ?? 0,
    layerId: mapLayerId(ctx.layerMap, readInteger(el, 'Layer')),
    ...(defaultPaintId !== undefined ? { defaultPaintId } : {}),
    ...(isTrue(el, 'NoAggregated') ? { noAggregated: true as const } : {}),
    ...(isTrue(el, 'Dummy') ? { dummy: true as const } : {}),
  };
}

/** `CommentText` as the name (an empty text stays empty); the fallback when the element is missing. */
export function nameOrDefault(el: Element, fallback: string): string {
  return childText(el, 'CommentText') ?? fallback;
}

/** `CommentText` when not empty, else the fallback. */
export function nonEmptyName(el: Element, fallback: string): string {
  const text = childText(el, 'CommentText');
  return text !== null && text !== '' ? text : fallback;
}

export function diffuseOr(el: Element, fallback: ColorRGB): ColorRGB {
  const d = readDiffuse(el);
  return d ? { r: d.r, g: d.g, b: d.b } : { ...fallback };
}

/** The `Diffuse` alpha when below 1 (at least 0). */
export function diffuseOpacity(el: Element): number | undefined {
  const d = readDiffuse(el);
  return d && d.a < 1 ? Math.max(0, d.a) : undefined;
}

/** `Texture` when a positive integer, else 0. */
export function textureIdOf(el: Element): number {
  const v = readInteger(el, 'Texture');
  return v !== null && v > 0 ? v : 0;
}
