import { BufferAttribute, BufferGeometry, BufferGeometryLoader } from 'three';
import type { MeshGeometryJSON } from '../model/types';

/** Reads a geometry stored in the renderer's JSON form; empty for a missing or broken one. */
export function geometryFromJSON(json: MeshGeometryJSON | undefined | null): BufferGeometry {
  const empty = () => {
    const g = new BufferGeometry();
    g.setAttribute('position', new BufferAttribute(new Float32Array(0), 3));
    g.setAttribute('normal', new BufferAttribute(new Float32Array(0), 3));
    return g;
  };
  if (!json || typeof json !== 'object' || !json.data) return empty();
  try {
    const g = new BufferGeometryLoader().parse(json as unknown as Parameters<BufferGeometryLoader['parse']>[0]);
    return g.getAttribute('position') ? g : empty();
  } catch {
    return empty();
  }
}

