// The hover highlight: a dot on a hovered point, a thick screen-space line
// along a hovered edge (the whole rim of a round part), and for a hovered face
// either the model's rectangle outline or the model's own hovered look.
import {
  BufferAttribute,
  BufferGeometry,
  Color,
  Group,
  LineBasicMaterial,
  LineLoop,
  Points,
  PointsMaterial,
  Vector3,
  type Camera,
  type Material,
  type Object3D,
} from 'three';
import { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import { LineSegmentsGeometry } from 'three/examples/jsm/lines/LineSegmentsGeometry.js';
import type { HoverRect } from '../model/modelBase';
import { HOVER_COLOR } from '../viewport/viewSelection';
import type { HoverTarget } from './pickHover';
import { snapDotTexture } from './snapDotTexture';

export const HOVER_VERTEX_SIZE_PX = 14;
export const HOVER_LINE_WIDTH_PX = 4;
export const HOVER_RENDER_ORDER = 999;
const RIM_SEGMENTS = 64;
const ROUND_TYPES = new Set(['cylinder', 'roundBoard']);

/** What the highlight asks of a model. */
export interface HoverModel {
  readonly type: string;
  readonly groupId: number;
  readonly size: { x: number; y: number; z: number };
  getHoverRect(mesh: Object3D | null): HoverRect | null;
  setHovered(on: boolean): void;
}

/** The meshes and models by object id (the engine's mesh registry). */
export interface HoverRegistry {
  get(id: string): Object3D | null;
  modelOf(id: string): HoverModel | null;
  modelIndex(): Map<string, HoverModel>;
}

type Segment = [Vector3, Vector3];

interface TintedMaterial extends Material {
  color?: Color;
}

export class HoverRenderer {
  readonly group = new Group();
  readonly marker: Points<BufferGeometry, PointsMaterial>;
  readonly line: LineSegments2;
  readonly rect: LineLoop<BufferGeometry, LineBasicMaterial>;
  private lineSegmentCount = -1;
  /** Objects wearing the hovered look (by id: an edit replaces the model instance). */
  private hoveredIds: string[] = [];
  private hoveredIn: HoverRegistry | null = null;
  /** The annotation handle wearing the hover colour, with its own colour to give back. */
  private tintedHandle: { object: Object3D; colors: [Color, Color][] } | null = null;

  constructor(private readonly parent: Object3D) {
    this.group.name = 'hover';
    const markerGeometry = new BufferGeometry();
    markerGeometry.setAttribute('position', new BufferAttribute(new Float32Array(3), 3));
    this.marker = new Points(
      markerGeometry,
      new PointsMaterial({
        size: HOVER_VERTEX_SIZE_PX,
        sizeAttenuation: false,
        map: snapDotTexture(),
        color: HOVER_COLOR,
        transparent: true,
        depthTest: false,
        depthWrite: false,
      }),
    );
    this.marker.renderOrder = HOVER_RENDER_ORDER;

    this.line = new LineSegments2(
      new LineSegmentsGeometry(),
      new LineMaterial({ color: HOVER_COLOR, linewidth: HOVER_LINE_WIDTH_PX, transparent: true, opacity: 0.95, depthTest: false, depthWrite: false }),
    );
    this.line.renderOrder = HOVER_RENDER_ORDER;

    const square = new BufferGeometry();
    square.setAttribute('position', new BufferAttribute(new Float32Array([-0.5, 0, -0.5, 0.5, 0, -0.5, 0.5, 0, 0.5, -0.5, 0, 0.5]), 3));
    this.rect = new LineLoop(square, new LineBasicMaterial({ color: HOVER_COLOR, transparent: true, opacity: 0.9, depthTest: false, depthWrite: false }));
    this.rect.renderOrder = HOVER_RENDER_ORDER;

    for (const o of [this.marker, this.line, this.rect]) {
      o.visible = false;
      o.frustumCulled = false;
      o.raycast = () => {};
      this.group.add(o);
    }
    parent.add(this.group);
  }

  /** Shows the highlight of a hover target, or none. */
  update(target: HoverTarget | null, registry: HoverRegistry): void {
    this.marker.visible = false;
    this.line.visible = false;
    if (target?.kind !== 'face') this.clearFaceHover();
    if (!target) return;
    if (target.kind === 'vertex') {
      const attr = this.marker.geometry.getAttribute('position') as BufferAttribute;
      attr.setXYZ(0, target.position.x, target.position.y, target.position.z);
      attr.needsUpdate = true;
      this.marker.geometry.computeBoundingSphere();
      this.marker.visible = true;
      return;
    }
    if (target.kind === 'edge') {
      const rim = this.rimOf(target.objectId, target.point, registry);
      this.showEdgeSegmentsWorld(rim ?? [[target.start, target.end]]);
      return;
    }
    this.showFace(target, registry);
  }

  /** Segments given in a mesh's own frame (the edge tool's face-edge preview). */
  showEdgeSegments(mesh: Object3D, segments: readonly Segment[]): void {
    mesh.updateWorldMatrix(true, false);
    this.showEdgeSegmentsWorld(segments.map(([a, b]): Segment => [a.clone().applyMatrix4(mesh.matrixWorld), b.clone().applyMatrix4(mesh.matrixWorld)]));
  }

  showEdgeSegmentsWorld(segments: readonly Segment[]): void {
    if (segments.length === 0) {
      this.line.visible = false;
      return;
    }
    const geometry = this.line.geometry;
    const start = geometry.getAttribute('instanceStart') as { data?: { array: Float32Array; needsUpdate: boolean } } | undefined;
    if (segments.length === this.lineSegmentCount && start?.data) {
      // Same count: write into the buffer in place.
      const array = start.data.array;
      segments.forEach(([a, b], i) => {
        a.toArray(array, i * 6);
        b.toArray(array, i * 6 + 3);
      });
      start.data.needsUpdate = true;
    } else {
      const array = new Float32Array(segments.length * 6);
      segments.forEach(([a, b], i) => {
        a.toArray(array, i * 6);
        b.toArray(array, i * 6 + 3);
      });
      geometry.setPositions(array);
      this.lineSegmentCount = segments.length;
    }
    geometry.computeBoundingBox();
    geometry.computeBoundingSphere();
    this.line.visible = true;
  }

  hide(): void {
    this.marker.visible = false;
    this.line.visible = false;
    this.clearFaceHover();
  }

  /** Ends a face highlight: the rectangle, the models' hovered look and a tinted handle. */
  clearFaceHover(): void {
    this.rect.visible = false;
    for (const id of this.hoveredIds) this.hoveredIn?.modelOf(id)?.setHovered(false);
    this.hoveredIds = [];
    this.hoveredIn = null;
    this.restoreHandle();
  }

  /** Keeps the line's width in pixels for the canvas size. */
  updateScale(_camera: Camera, width: number, height: number): void {
    if (width > 0 && height > 0) this.line.material.resolution.set(width, height);
  }

  dispose(): void {
    this.hide();
    this.parent.remove(this.group);
    this.marker.geometry.dispose();
    this.marker.material.dispose();
    this.line.geometry.dispose();
    this.line.material.dispose();
    this.rect.geometry.dispose();
    this.rect.material.dispose();
  }

  /** The 64-segment rim of a round part on the end nearer the hovered point, or null. */
  private rimOf(id: string, point: Vector3, registry: HoverRegistry): Segment[] | null {
    const model = registry.modelOf(id);
    const mesh = registry.get(id);
    if (!model || !mesh || !ROUND_TYPES.has(model.type)) return null;
    mesh.updateWorldMatrix(true, false);
    const local = mesh.worldToLocal(point.clone());
    const z = (local.z >= 0 ? 1 : -1) * (model.size.z / 2);
    const r = model.size.x / 2;
    const at = (k: number) => {
      const a = (k / RIM_SEGMENTS) * Math.PI * 2;
      return new Vector3(r * Math.cos(a), r * Math.sin(a), z).applyMatrix4(mesh.matrixWorld);
    };
    const out: Segment[] = [];
    for (let k = 0; k < RIM_SEGMENTS; k++) out.push([at(k), at(k + 1)]);
    return out;
  }

  private showFace(target: Extract<HoverTarget, { kind: 'face' }>, registry: HoverRegistry): void {
    const model = registry.modelOf(target.objectId);
    const mesh = registry.get(target.objectId);
    const rect = model?.getHoverRect(mesh) ?? null;
    const hovered: string[] = [];
    if (rect) {
      this.rect.position.copy(rect.center);
      this.rect.quaternion.copy(rect.quaternion);
      this.rect.scale.set(rect.width, 1, rect.height);
      this.rect.updateMatrixWorld();
      this.rect.visible = true;
    } else {
      this.rect.visible = false;
      if (model && model.groupId !== 0) {
        for (const [id, m] of registry.modelIndex()) if (m.groupId === model.groupId) hovered.push(id);
      } else if (model) {
        hovered.push(target.objectId);
      }
    }
    for (const id of this.hoveredIds) if (!hovered.includes(id)) this.hoveredIn?.modelOf(id)?.setHovered(false);
    for (const id of hovered) registry.modelOf(id)?.setHovered(true);
    this.hoveredIds = hovered;
    this.hoveredIn = registry;
    const handle = target.isAnnotationHandle ? target.annotationHandleObject : null;
    if (handle !== this.tintedHandle?.object) {
      this.restoreHandle();
      if (handle) this.tintHandle(handle);
    }
  }

  private tintHandle(object: Object3D): void {
    const colors: [Color, Color][] = [];
    object.traverse((o) => {
      const material = (o as Object3D & { material?: TintedMaterial | TintedMaterial[] }).material;
      for (const m of Array.isArray(material) ? material : material ? [material] : []) {
        if (!m.color) continue;
        colors.push([m.color, m.color.clone()]);
        m.color.set(HOVER_COLOR);
      }
    });
    this.tintedHandle = { object, colors };
  }

  private restoreHandle(): void {
    for (const [color, own] of this.tintedHandle?.colors ?? []) color.copy(own);
    this.tintedHandle = null;
  }
}
