import type { FieldSpec } from './plainFields';
import { TYPE_FIELDS } from './plainFields';
import type { ColorRGB, ObjectPlain, ObjectType, Quat, Vec3 } from './types';

/** Freezes a value and everything below it that is not frozen yet. */
export function deepFreeze<T>(value: T): T {
  if (value === null || typeof value !== 'object' || Object.isFrozen(value)) return value;
  Object.freeze(value);
  for (const key of Object.keys(value as object)) deepFreeze((value as Record<string, unknown>)[key]);
  return value;
}

/** Deep copy of JSON-like data; frozen parts are shared (they never change). */
export function cloneData<T>(value: T): T {
  if (value === null || typeof value !== 'object' || Object.isFrozen(value)) return value;
  if (Array.isArray(value)) return value.map(cloneData) as T;
  const out: Record<string, unknown> = {};
  for (const [key, v] of Object.entries(value as object)) if (v !== undefined) out[key] = cloneData(v);
  return out as T;
}

export const vec3 = (v: Vec3): Vec3 => ({ x: v.x, y: v.y, z: v.z });
export const quat = (q: Quat): Quat => ({ x: q.x, y: q.y, z: q.z, w: q.w });
export const rgb = (c: ColorRGB): ColorRGB => ({ r: c.r, g: c.g, b: c.b });

/** Exactly eight angles; a missing or non-finite entry reads as 0. */
export function normalizeCutAngles(value: unknown): number[] {
  const list: unknown[] = Array.isArray(value) ? value : [];
  const out: number[] = [];
  for (let i = 0; i < 8; i++) {
    const a = list[i];
    out.push(typeof a === 'number' && Number.isFinite(a) ? a : 0);
  }
  return out;
}

function writeTypeField(out: Record<string, unknown>, spec: FieldSpec, value: unknown): void {
  if (spec.kind.k === 'cutAngles') {
    out[spec.name] = normalizeCutAngles(value);
    return;
  }
  if (value === undefined || value === null) return;
  switch (spec.presence) {
    case 'nonEmpty':
      if (!Array.isArray(value) || value.length === 0) return;
      break;
    case 'below1':
      if (typeof value !== 'number' || !(value < 1)) return;
      break;
    default:
      break;
  }
  out[spec.name] = cloneData(value);
}

/**
 * Writes a record in its fixed key order from any object carrying its fields
 * (a model or a record). Absent optional fields stay absent; the result is frozen.
 */
export function writePlain(src: ObjectPlain | Record<string, unknown>, options: { freeze?: boolean } = {}): ObjectPlain {
  const s = src as Record<string, unknown> & ObjectPlain;
  const type = s.type as ObjectType;
  const out: Record<string, unknown> = {
    id: s.id,
    name: s.name,
    position: vec3(s.position),
    quaternion: quat(s.quaternion),
    size: vec3(s.size),
    visible: s.visible,
    locked: s.locked,
    groupId: s.groupId,
  };
  if (s.defaultPaintId !== undefined && s.defaultPaintId !== null) out.defaultPaintId = s.defaultPaintId;
  if ((type === 'lumber' || type === 'board') && s.faceOverrides) out.faceOverrides = { ...s.faceOverrides };
  out.layerId = s.layerId;
  out.color = rgb(s.color);
  out.textureId = s.textureId;
  if (s.noAggregated === true) out.noAggregated = true;
  if (s.dummy === true) out.dummy = true;
  if (s.displayId !== undefined && s.displayId !== null) out.displayId = s.displayId;
  if (s.partName !== undefined && s.partName !== null) out.partName = s.partName;
  out.type = type;
  for (const spec of TYPE_FIELDS[type] ?? []) writeTypeField(out, spec, s[spec.name]);
  return (options.freeze === false ? out : deepFreeze(out)) as unknown as ObjectPlain;
}
