// Silhouette outline: wide lines of every outlined mesh's edges, drawn only
// where a stencil mask of all outlined meshes is not set, so only the contour
// outside the silhouettes shows.
import {
  AlwaysStencilFunc,
  DoubleSide,
  EdgesGeometry,
  EqualStencilFunc,
  KeepStencilOp,
  LessEqualDepth,
  Mesh,
  MeshBasicMaterial,
  ReplaceStencilOp,
  Scene,
  type BufferGeometry,
  type Camera,
  type Object3D,
} from 'three';
import { LineMaterial } from 'three/examples/jsm/lines/LineMaterial.js';
import { LineSegments2 } from 'three/examples/jsm/lines/LineSegments2.js';
import { LineSegmentsGeometry } from 'three/examples/jsm/lines/LineSegmentsGeometry.js';

const NO_OUTLINE_TYPES = new Set(['dimension', 'protractor', 'comment', 'screw', 'picture', 'textBoard', 'movable']);

export interface OutlineTarget {
  render(scene: Object3D, camera: Camera): void;
  autoClear: boolean;
  clearStencil(): void;
}

interface Entry {
  line: LineSegments2;
  geometry: LineSegmentsGeometry;
  mask: Mesh;
}

export class OutlineRenderer {
  private enabled = false;
  private linewidth: number;
  readonly maskScene = new Scene();
  readonly outlineScene = new Scene();
  private readonly entries = new Map<Object3D, Entry>();
  private readonly lineMaterial: LineMaterial;
  private readonly maskMaterial = new MeshBasicMaterial({
    colorWrite: false,
    depthWrite: false,
    depthTest: false,
    side: DoubleSide,
    stencilWrite: true,
    stencilRef: 1,
    stencilFunc: AlwaysStencilFunc,
    stencilZPass: ReplaceStencilOp,
    stencilFail: ReplaceStencilOp,
    stencilZFail: ReplaceStencilOp,
  });

  constructor(linewidth = 4, color = 0x333333, private readonly thresholdDeg = 1) {
    this.linewidth = linewidth;
    this.lineMaterial = new LineMaterial({
      color,
      linewidth,
      worldUnits: false,
      depthTest: true,
      depthWrite: false,
      depthFunc: LessEqualDepth,
      stencilWrite: true,
      stencilRef: 0,
      stencilFunc: EqualStencilFunc,
      stencilFail: KeepStencilOp,
      stencilZFail: KeepStencilOp,
      stencilZPass: KeepStencilOp,
    });
    this.maskScene.matrixWorldAutoUpdate = false;
    this.outlineScene.matrixWorldAutoUpdate = false;
  }

  setEnabled(on: boolean): void {
    this.enabled = on;
  }
  isEnabled(): boolean {
    return this.enabled;
  }
  get size(): number {
    return this.entries.size;
  }
  has(mesh: Object3D): boolean {
    return this.entries.has(mesh);
  }

  setLinewidth(width: number): void {
    this.linewidth = width;
    this.lineMaterial.linewidth = width;
  }
  getLinewidth(): number {
    return this.linewidth;
  }
  /** A temporary width; returns the step that restores the old one. */
  overrideLinewidth(width: number): () => void {
    const previous = this.linewidth;
    this.setLinewidth(width);
    return () => this.setLinewidth(previous);
  }

  setSize(width: number, height: number): void {
    this.lineMaterial.resolution.set(Math.max(1, width), Math.max(1, height));
  }

  add(mesh: Object3D, type: string): void {
    if (NO_OUTLINE_TYPES.has(type) || mesh.userData.skipOutline) return;
    const source = (mesh.userData.outlineGeometry ?? (mesh as Mesh).geometry) as BufferGeometry | undefined;
    if (!source || !source.getAttribute?.('position')) return;
    this.remove(mesh);
    const edges = new EdgesGeometry(source, this.thresholdDeg);
    const geometry = new LineSegmentsGeometry().fromEdgesGeometry(edges);
    edges.dispose();
    const line = new LineSegments2(geometry, this.lineMaterial);
    line.matrixAutoUpdate = false;
    const mask = new Mesh(source, this.maskMaterial);
    mask.matrixAutoUpdate = false;
    this.outlineScene.add(line);
    this.maskScene.add(mask);
    this.entries.set(mesh, { line, geometry, mask });
    this.syncOne(mesh);
  }

  remove(mesh: Object3D): void {
    const entry = this.entries.get(mesh);
    if (!entry) return;
    this.outlineScene.remove(entry.line);
    this.maskScene.remove(entry.mask);
    entry.geometry.dispose();
    this.entries.delete(mesh);
  }

  refresh(mesh: Object3D, type: string): void {
    this.remove(mesh);
    this.add(mesh, type);
  }

  private syncOne(mesh: Object3D): void {
    const entry = this.entries.get(mesh);
    if (!entry) return;
    mesh.updateWorldMatrix(true, false);
    entry.line.matrixWorld.copy(mesh.matrixWorld);
    entry.mask.matrixWorld.copy(mesh.matrixWorld);
    let visible = true;
    for (let o: Object3D | null = mesh; o; o = o.parent) {
      if (!o.visible) {
        visible = false;
        break;
      }
    }
    entry.line.visible = visible;
    entry.mask.visible = visible;
  }

  /** Copies transforms and visibility of the outlined meshes. */
  syncTransforms(meshes?: Iterable<Object3D>): void {
    if (meshes) {
      for (const mesh of meshes) this.syncOne(mesh);
      return;
    }
    // runs every frame: a held callback, no iterator
    this.entries.forEach(this.syncEntry);
  }
  private readonly syncEntry = (_entry: Entry, mesh: Object3D): void => this.syncOne(mesh);

  renderOutline(camera: Camera, renderer: OutlineTarget): void {
    if (!this.enabled || this.entries.size === 0) return;
    const autoClear = renderer.autoClear;
    renderer.autoClear = false;
    renderer.clearStencil();
    renderer.render(this.maskScene, camera);
    renderer.render(this.outlineScene, camera);
    renderer.autoClear = autoClear;
  }

  dispose(): void {
    for (const mesh of [...this.entries.keys()]) this.remove(mesh);
    this.lineMaterial.dispose();
    this.maskMaterial.dispose();
  }
}
