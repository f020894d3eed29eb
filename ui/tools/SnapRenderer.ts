// The white dots at the points a drag snapped to: one point cloud, allocated
// once, drawn over everything at a fixed pixel size.
import { BufferAttribute, BufferGeometry, Points, PointsMaterial, type Object3D } from 'three';
import { snapDotTexture } from './snapDotTexture';
import type { SnapPairs } from './snapPoints';

export const SNAP_DOT_MAX = 256;
export const SNAP_DOT_SIZE_PX = 10;
export const SNAP_DOT_RENDER_ORDER = 9999;

export class SnapRenderer {
  readonly points: Points<BufferGeometry, PointsMaterial>;
  private readonly positions = new Float32Array(SNAP_DOT_MAX * 3);

  constructor(private readonly parent: Object3D) {
    const geometry = new BufferGeometry();
    geometry.setAttribute('position', new BufferAttribute(this.positions, 3));
    geometry.setDrawRange(0, 0);
    const material = new PointsMaterial({
      size: SNAP_DOT_SIZE_PX,
      sizeAttenuation: false,
      map: snapDotTexture(),
      color: 0xffffff,
      transparent: true,
      depthTest: false,
      depthWrite: false,
    });
    this.points = new Points(geometry, material);
    this.points.renderOrder = SNAP_DOT_RENDER_ORDER;
    this.points.frustumCulled = false;
    this.points.visible = false;
    this.points.raycast = () => {};
    parent.add(this.points);
  }

  /** Dots at the first 256 destination points of a snap. */
  showSnap(result: SnapPairs): void {
    const count = Math.min(result.dstVertices.length, SNAP_DOT_MAX);
    for (let i = 0; i < count; i++) result.dstVertices[i].position.toArray(this.positions, i * 3);
    const geometry = this.points.geometry;
    (geometry.getAttribute('position') as BufferAttribute).needsUpdate = true;
    geometry.setDrawRange(0, count);
    this.points.visible = count > 0;
  }

  hide(): void {
    this.points.geometry.setDrawRange(0, 0);
    this.points.visible = false;
  }

  dispose(): void {
    this.parent.remove(this.points);
    this.points.geometry.dispose();
    // The dot image is shared; only the material goes.
    this.points.material.dispose();
  }
}
