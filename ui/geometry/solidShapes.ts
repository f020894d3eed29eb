import type { BufferGeometry, Mesh } from 'three';
import { withinPlainBounds } from '../model/plainBounds';
import type { MergedPlain, ObjectPlain, SteelProfilePlain, TubePlain, WaveBoardPlain } from '../model/types';
import { createMeshForPlain, createSteelProfileGeometry, mergedGeometryOf } from './meshFactory';
import { buildTubeSolidGeometry } from './tubeGeometry';
import { buildWaveSheetSolidGeometry } from './waveSheet';

/**
 * The closed shape of a record in its local frame. Parts drawn inside a box (tubes,
 * sheets, sections) give their real wall, not the box, so a merged pipe stays a pipe.
 */
export function solidGeometryForPlain(record: ObjectPlain): BufferGeometry {
  const plain = withinPlainBounds(record);
  switch (plain.type) {
    case 'merged':
      return mergedGeometryOf(plain as MergedPlain);
    case 'tube':
      return buildTubeSolidGeometry(plain as TubePlain);
    case 'waveBoard':
      return buildWaveSheetSolidGeometry(plain as WaveBoardPlain);
    case 'steelProfile':
      return createSteelProfileGeometry(plain as SteelProfilePlain);
    default: {
      const mesh = createMeshForPlain(plain) as Mesh;
      const g = mesh.geometry.clone();
      mesh.traverse((o) => {
        const m = o as Mesh;
        if (m.isMesh || (o as { isLine?: boolean }).isLine) {
          if (m.geometry !== g) m.geometry?.dispose();
        }
      });
      return g;
    }
  }
}
