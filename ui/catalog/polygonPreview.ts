// The placement preview of a mesh part (built-in or the user's): its main mesh with its
// sub-parts at their offsets, lifted so the lowest point of the set stands on the floor.
import { Box3 } from 'three';
import type { DmeshData } from '../geometry/dmesh';
import { links } from '../model/linkHooks';
import type { Vec3 } from '../model/types';
import type { PolygonPreview } from '../viewport/previewSpace';
import { createPartObject } from './partMesh';

function lowestY(mesh: DmeshData): number {
  let min = Infinity;
  for (const v of mesh.vertices) if (v.y < min) min = v.y;
  return Number.isFinite(min) ? min * 0.01 : 0;
}

/** The preview of a model name, or null when the name resolves to nothing. */
export function buildPolygonPreview(modelName: string): PolygonPreview | null {
  const source = links.polygonSource;
  const main = source?.resolve(modelName) ?? null;
  if (!main) return null;
  const mesh = createPartObject(main, { modelName });
  let lowest = lowestY(main);
  const subParts: { mesh: ReturnType<typeof createPartObject>; offset: Vec3 }[] = [];
  const slash = modelName.lastIndexOf('/');
  const folder = slash >= 0 ? modelName.slice(0, slash) : '';
  const mainOffset = main.offset ?? { x: 0, y: 0, z: 0 };
  for (const name of main.subPartsNames ?? []) {
    const sub = source?.resolve(folder ? `${folder}/SubParts/${name}.dmesh` : `SubParts/${name}.dmesh`) ?? null;
    if (!sub) continue;
    const so = sub.offset ?? { x: 0, y: 0, z: 0 };
    const offset = { x: so.x - mainOffset.x, y: so.y - mainOffset.y, z: so.z - mainOffset.z };
    subParts.push({ mesh: createPartObject(sub, { modelName }), offset });
    lowest = Math.min(lowest, lowestY(sub) + offset.y);
  }
  // an empty mesh stands where it is
  if (new Box3().setFromObject(mesh).isEmpty()) lowest = 0;
  return { mesh, subParts, floorY: -lowest };
}
