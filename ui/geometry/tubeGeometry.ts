import { BufferGeometry, CylinderGeometry, RingGeometry } from 'three';
import { mergeGeometries } from 'three/examples/jsm/utils/BufferGeometryUtils.js';
import type { TubePlain } from '../model/types';
import { applySlantCutsToGeometry, clampSlantCuts } from './endCuts';

export const TUBE_SEGMENTS = 32;

export interface TubeGeometries {
  hollow: boolean;
  /** The outer wall, or the whole closed cylinder of a solid tube. */
  outer: BufferGeometry;
  inner?: BufferGeometry;
  frontRing?: BufferGeometry;
  backRing?: BufferGeometry;
}

type TubeInput = Pick<TubePlain, 'size' | 'thickness' | 'slantCuts'>;

function zCylinder(r: number, length: number, openEnded: boolean): BufferGeometry {
  const g = new CylinderGeometry(r, r, length, TUBE_SEGMENTS, 1, openEnded);
  g.rotateX(Math.PI / 2);
  return g;
}

export function tubeRadii(plain: TubeInput): { r: number; inner: number; hollow: boolean } {
  const r = plain.size.x / 2;
  const t = Math.max(0, Number.isFinite(plain.thickness) ? plain.thickness : 0);
  const hollow = t > 1e-6 && t < r - 1e-6;
  return { r, inner: hollow ? r - t : 0, hollow };
}

export function buildTubeGeometries(plain: TubeInput): TubeGeometries {
  const { r, inner, hollow } = tubeRadii(plain);
  const L = plain.size.z;
  const cuts = clampSlantCuts(plain.slantCuts, plain.size);
  if (!hollow) {
    return { hollow: false, outer: applySlantCutsToGeometry(zCylinder(r, L, false), plain.size, cuts, true) };
  }
  const outer = applySlantCutsToGeometry(zCylinder(r, L, true), plain.size, cuts, false);
  const innerWall = applySlantCutsToGeometry(zCylinder(inner, L, true), plain.size, cuts, false);
  const front = new RingGeometry(inner, r, TUBE_SEGMENTS);
  front.translate(0, 0, L / 2);
  const back = new RingGeometry(inner, r, TUBE_SEGMENTS);
  back.rotateY(Math.PI);
  back.translate(0, 0, -L / 2);
  return {
    hollow: true,
    outer,
    inner: innerWall,
    frontRing: applySlantCutsToGeometry(front, plain.size, cuts, true),
    backRing: applySlantCutsToGeometry(back, plain.size, cuts, true),
  };
}

/** Reverses the winding of an indexed or non-indexed triangle geometry in place. */
export function flipWinding(g: BufferGeometry): BufferGeometry {
  const index = g.index;
  if (index) {
    for (let i = 0; i + 2 < index.count; i += 3) {
      const b = index.getX(i + 1);
      index.setX(i + 1, index.getX(i + 2));
      index.setX(i + 2, b);
    }
    index.needsUpdate = true;
  } else {
    for (const name of Object.keys(g.attributes)) {
      const attr = g.getAttribute(name);
      for (let i = 0; i + 2 < attr.count; i += 3) {
        for (let k = 0; k < attr.itemSize; k++) {
          const v = attr.getComponent(i + 1, k);
          attr.setComponent(i + 1, k, attr.getComponent(i + 2, k));
          attr.setComponent(i + 2, k, v);
        }
      }
      attr.needsUpdate = true;
    }
  }
  const n = g.getAttribute('normal');
  if (n) {
    for (let i = 0; i < n.count; i++) n.setXYZ(i, -n.getX(i), -n.getY(i), -n.getZ(i));
    n.needsUpdate = true;
  }
  return g;
}

/** The tube as one closed solid (the pipe wall, not its box), for solid operations. */
export function buildTubeSolidGeometry(plain: TubeInput): BufferGeometry {
  const parts = buildTubeGeometries(plain);
  if (!parts.hollow) return parts.outer;
  const pieces = [parts.outer, flipWinding(parts.inner!), parts.frontRing!, parts.backRing!].map((g) => {
    const p = new BufferGeometry();
    p.setAttribute('position', g.getAttribute('position'));
    if (g.index) p.setIndex(g.index);
    return p.index ? p.toNonIndexed() : p;
  });
  const merged = mergeGeometries(pieces, false)!;
  merged.computeVertexNormals();
  return merged;
}
