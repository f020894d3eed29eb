// What the object store and the model classes look up outside the model: the mesh
// parts of the built-in and user libraries, and the size of a catalogue standard.
import { createPartMeshResolver, findPartsCatalogEntry } from '../catalog/partLibrary';
import type { DmeshData } from '../geometry/dmesh';
import type { DmeshResolver } from '../geometry/dmeshResolver';
import type { Vec3 } from './types';

export interface PolygonSource {
  resolve(modelName: string): DmeshData | null;
  /** The catalogue label of a model name, when it has one. */
  labelOf?(modelName: string): string | null;
}

/** Finds a catalogue standard's size. */
export type StandardSizeResolver = (setId: string, standardId: string) => Vec3 | null;

// The built-in library is parsed on the first lookup; user parts are looked up each time.
let resolver: DmeshResolver | null = null;
const meshLibrary: PolygonSource = {
  resolve: (name) => (resolver ??= createPartMeshResolver())(name),
  labelOf: (name) => findPartsCatalogEntry(name)?.label ?? null,
};

export const links: {
  polygonSource: PolygonSource | null;
  standardSizeResolver: StandardSizeResolver | null;
} = { polygonSource: meshLibrary, standardSizeResolver: null };

/** Puts another mesh source in place of the library (tests); null restores the library. */
export function setPolygonSource(source: PolygonSource | null): void {
  links.polygonSource = source ?? meshLibrary;
}

/** The standard-set store's size lookup; set once by the page at start-up. */
export function setStandardSizeResolver(resolver: StandardSizeResolver | null): void {
  links.standardSizeResolver = resolver;
}
