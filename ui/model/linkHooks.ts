// Links that other subsystems set when they load (the geometry subsystem's mesh
// library and text measurer, the standard-set store). Kept in a module of its own
// without imports so they can be set while the stores are still loading.
import type { ObjectPlain, PlainOf, Vec3 } from './types';

/** A mesh part as the mesh resolver gives it (the .dmesh record). */
export interface DmeshLike {
  vertices: Vec3[];
  faces: { indices: number[]; materialIndex?: number; uvs?: { u: number; v: number }[] }[];
  color?: { r: number; g: number; b: number };
  weight?: number;
  price?: number;
  snapVertices?: Vec3[];
  subPartsNames?: string[];
  offset?: Vec3;
  materials?: unknown[];
  noOutline?: boolean;
}

export interface PolygonSource {
  resolve(modelName: string): DmeshLike | null;
  /** The catalogue label of a model name, when it has one. */
  labelOf?(modelName: string): string | null;
}

/** Measures a text part's aspect ratio with the current font. */
export type TextAspectMeasurer = (plain: PlainOf<'extrude'>) => { aspect: number; fallback: boolean } | null;

/** Finds a catalogue standard's size. */
export type StandardSizeResolver = (setId: string, standardId: string) => Vec3 | null;

export const links: {
  polygonSource: PolygonSource | null;
  textAspectMeasurer: TextAspectMeasurer | null;
  standardSizeResolver: StandardSizeResolver | null;
} = { polygonSource: null, textAspectMeasurer: null, standardSizeResolver: null };

/** The mesh resolver and catalogue labels used by `addPolygon` (registered by the mesh library). */
export function setPolygonSource(source: PolygonSource | null): void {
  links.polygonSource = source;
}

export function setTextAspectMeasurer(measurer: TextAspectMeasurer | null): void {
  links.textAspectMeasurer = measurer;
}

export function setStandardSizeResolver(resolver: StandardSizeResolver | null): void {
  links.standardSizeResolver = resolver;
}

export type { ObjectPlain };
