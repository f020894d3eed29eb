// Thumbnails of parts: one offscreen renderer, made on first use and kept (rebuilt only when
// its context is lost), draws a part from above the front-right corner.
import { Box3, Color, DirectionalLight, HemisphereLight, PerspectiveCamera, Scene, Vector3, WebGLRenderer, type Object3D } from 'three';
import type { DmeshData } from '../geometry/dmesh';
import type { ColorRGB } from '../model/types';
import { disposeObjectTree } from '../viewport/meshDisposal';
import { meshBounds } from './meshImport';
import { createPartObject, DEFAULT_PART_COLOR, texturesSettled } from './partMesh';

export interface ThumbnailOptions {
  width?: number;
  height?: number;
  /** Clear colour ("#rrggbb" or a number) and its alpha; transparent without one. */
  background?: { color: string | number; alpha?: number };
}

/** The part of a renderer a thumbnail needs. */
export interface ThumbnailRenderer {
  domElement: HTMLCanvasElement;
  setPixelRatio(ratio: number): void;
  setSize(width: number, height: number, updateStyle?: boolean): void;
  setClearColor(color: Color, alpha: number): void;
  clear(): void;
  render(scene: Object3D, camera: PerspectiveCamera): void;
  dispose(): void;
}

type RendererFactory = () => ThumbnailRenderer;

const webglFactory: RendererFactory = () =>
  new WebGLRenderer({ antialias: true, alpha: true, preserveDrawingBuffer: true }) as unknown as ThumbnailRenderer;

let factory: RendererFactory = webglFactory;
let shared: ThumbnailRenderer | null = null;

/** Puts another renderer maker in place (tests); null restores WebGL. */
export function setThumbnailRendererFactory(next: RendererFactory | null): void {
  shared?.dispose();
  shared = null;
  factory = next ?? webglFactory;
}

function renderer(): ThumbnailRenderer | null {
  if (shared) return shared;
  try {
    const made = factory();
    made.setPixelRatio(1);
    made.domElement.addEventListener?.('webglcontextlost', () => {
      if (shared === made) shared = null;
      made.dispose();
    });
    shared = made;
    return made;
  } catch (error) {
    console.warn('[partThumbnail] no renderer for thumbnails:', error);
    return null;
  }
}

/** The camera for a part whose box has the half diagonal `halfDiagonalM` (metres). */
export function thumbnailCamera(halfDiagonalM: number, width: number, height: number): PerspectiveCamera {
  const camera = new PerspectiveCamera(30, width / height, 0.01, 1000);
  const distance = (Math.max(halfDiagonalM, 0.05) / Math.sin((15 * Math.PI) / 180)) * 1.4;
  camera.position.copy(new Vector3(1, 0.7, 1).normalize().multiplyScalar(distance));
  camera.lookAt(0, 0, 0);
  camera.updateMatrixWorld(true);
  return camera;
}

/**
 * Draws an object centred on the origin (metres) and returns the PNG data address, or empty
 * text without a renderer. The object is not disposed.
 */
export async function renderObjectThumbnail(object: Object3D, options: ThumbnailOptions = {}): Promise<string> {
  const width = options.width ?? 128;
  const height = options.height ?? 128;
  const r = renderer();
  if (!r) return '';
  await texturesSettled(object);
  const box = new Box3().setFromObject(object);
  const halfDiagonal = box.isEmpty() ? 0 : box.getSize(new Vector3()).length() / 2;
  const scene = new Scene();
  scene.add(new HemisphereLight(0xffffff, 0x444444, 1));
  const sun = new DirectionalLight(0xffffff, 1.2);
  sun.position.set(1, 2, 1);
  scene.add(sun);
  scene.add(object);
  try {
    r.setSize(width, height, false);
    if (options.background) r.setClearColor(new Color(options.background.color), options.background.alpha ?? 1);
    else r.setClearColor(new Color(0x000000), 0);
    r.clear();
    r.render(scene, thumbnailCamera(halfDiagonal, width, height));
    return r.domElement.toDataURL('image/png');
  } catch (error) {
    console.warn('[partThumbnail] thumbnail failed:', error);
    return '';
  } finally {
    scene.remove(object);
  }
}

/** The thumbnail of a part's mesh (centimetres) in `color`, as a PNG data address or empty text. */
export async function renderPartThumbnail(mesh: DmeshData, color: ColorRGB = DEFAULT_PART_COLOR, options: ThumbnailOptions = {}): Promise<string> {
  if (!renderer()) return '';
  const object = createPartObject(mesh, { color, position: centreOffsetM(mesh) });
  try {
    return await renderObjectThumbnail(object, options);
  } finally {
    disposeObjectTree(object);
  }
}

/** The shift (metres) that puts the middle of a mesh's box (centimetres) on the origin. */
function centreOffsetM(mesh: Pick<DmeshData, 'vertices'>): { x: number; y: number; z: number } {
  if (mesh.vertices.length === 0) return { x: 0, y: 0, z: 0 };
  const size = meshBounds(mesh);
  const min = { x: Infinity, y: Infinity, z: Infinity };
  for (const v of mesh.vertices) {
    if (v.x < min.x) min.x = v.x;
    if (v.y < min.y) min.y = v.y;
    if (v.z < min.z) min.z = v.z;
  }
  return { x: -(min.x + size.x / 2) * 0.01, y: -(min.y + size.y / 2) * 0.01, z: -(min.z + size.z / 2) * 0.01 };
}
