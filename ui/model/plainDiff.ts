import type { Patch } from 'immer';
import type { ObjectPlain } from './types';

/** Structural equality of plain data: NaN equals NaN, +0 and -0 differ, absent keys are ignored. */
export function deepEqualPlain(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  const aList = Array.isArray(a);
  if (aList !== Array.isArray(b)) return false;
  if (aList) {
    const x = a as unknown[];
    const y = b as unknown[];
    if (x.length !== y.length) return false;
    for (let i = 0; i < x.length; i++) if (!deepEqualPlain(x[i], y[i])) return false;
    return true;
  }
  const x = a as Record<string, unknown>;
  const y = b as Record<string, unknown>;
  let count = 0;
  for (const key in x) {
    if (x[key] === undefined) continue;
    count++;
    if (y[key] === undefined || !deepEqualPlain(x[key], y[key])) return false;
  }
  for (const key in y) if (y[key] !== undefined) count--;
  return count === 0;
}

/** Index-wise diff over whole records: replaces, then adds or removes at the end. */
export function diffObjectPlains(before: readonly ObjectPlain[], after: readonly ObjectPlain[]): { patches: Patch[]; inversePatches: Patch[] } {
  const patches: Patch[] = [];
  const inversePatches: Patch[] = [];
  const common = Math.min(before.length, after.length);
  for (let i = 0; i < common; i++) {
    if (before[i] === after[i] || deepEqualPlain(before[i], after[i])) continue;
    patches.push({ op: 'replace', path: ['objects', i], value: after[i] });
    inversePatches.push({ op: 'replace', path: ['objects', i], value: before[i] });
  }
  if (after.length > before.length) {
    for (let i = before.length; i < after.length; i++) patches.push({ op: 'add', path: ['objects', i], value: after[i] });
    for (let i = after.length - 1; i >= before.length; i--) inversePatches.push({ op: 'remove', path: ['objects', i] });
  } else if (after.length < before.length) {
    for (let i = before.length - 1; i >= after.length; i--) patches.push({ op: 'remove', path: ['objects', i] });
    for (let i = after.length; i < before.length; i++) inversePatches.push({ op: 'add', path: ['objects', i], value: before[i] });
  }
  return { patches, inversePatches };
}

/**
 * Applies whole-record patches to a list of slots without copying untouched
 * ones. `make` turns a patched record into a slot.
 */
export function applyPlainPatches<S>(slots: S[], patches: readonly Patch[], make: (plain: ObjectPlain) => S): S[] {
  const out = slots.slice();
  for (const p of patches) {
    const index = p.path[1];
    if (p.path[0] !== 'objects' || typeof index !== 'number') continue;
    if (p.op === 'replace') {
      if (index >= 0 && index < out.length) out[index] = make(p.value as ObjectPlain);
    } else if (p.op === 'add') {
      out.splice(Math.max(0, Math.min(index, out.length)), 0, make(p.value as ObjectPlain));
    } else if (p.op === 'remove') {
      if (index >= 0 && index < out.length) out.splice(index, 1);
    }
  }
  return out;
}
