// The project thumbnail: the editor's scene seen through its active camera, drawn square into a
// renderer of its own so the viewport is not disturbed.
import { Color, OrthographicCamera, PerspectiveCamera, WebGLRenderer, type Camera, type Object3D } from 'three';
import { EditorEngine } from '../viewport/EditorEngine';

export const THUMBNAIL_SIZE_PX = 512;

/** What the thumbnail needs of a renderer. */
export interface ThumbnailRenderer {
  domElement: { toDataURL(type?: string, quality?: number): string };
  render(scene: Object3D, camera: Camera): void;
}

function createWebGlRenderer(): ThumbnailRenderer {
  const canvas = document.createElement('canvas');
  canvas.width = THUMBNAIL_SIZE_PX;
  canvas.height = THUMBNAIL_SIZE_PX;
  const renderer = new WebGLRenderer({ canvas, antialias: true, alpha: false, preserveDrawingBuffer: true });
  renderer.setPixelRatio(1);
  renderer.setSize(THUMBNAIL_SIZE_PX, THUMBNAIL_SIZE_PX, false);
  renderer.setClearColor(new Color(0xffffff), 1);
  return renderer;
}

let createRenderer: () => ThumbnailRenderer = createWebGlRenderer;
let renderer: ThumbnailRenderer | null = null;
// A renderer that could not be made is not tried again until the page is reloaded.
let creationFailed = false;

/** Replaces how the renderer is made (tests); forgets the one made before. */
export function setThumbnailRendererFactory(factory: (() => ThumbnailRenderer) | null): void {
  createRenderer = factory ?? createWebGlRenderer;
  renderer = null;
  creationFailed = false;
}

function thumbnailRenderer(): ThumbnailRenderer | null {
  if (renderer || creationFailed) return renderer;
  try {
    renderer = createRenderer();
  } catch (error) {
    creationFailed = true;
    console.warn('[thumbnail] renderer creation failed:', error);
  }
  return renderer;
}

/** Makes the camera's view square; returns how to undo it. */
function squareView(camera: Camera): () => void {
  if (camera instanceof PerspectiveCamera) {
    const aspect = camera.aspect;
    camera.aspect = 1;
    camera.updateProjectionMatrix();
    return () => {
      camera.aspect = aspect;
      camera.updateProjectionMatrix();
    };
  }
  if (camera instanceof OrthographicCamera) {
    const { left, right } = camera;
    const centre = (left + right) / 2;
    const half = (camera.top - camera.bottom) / 2;
    camera.left = centre - half;
    camera.right = centre + half;
    camera.updateProjectionMatrix();
    return () => {
      camera.left = left;
      camera.right = right;
      camera.updateProjectionMatrix();
    };
  }
  return () => {};
}

/**
 * The current view as a 512 × 512 data URL, or "" when it cannot be made. Some web views give
 * PNG for WebP, so any image data URL is taken.
 */
export function renderProjectThumbnail(mime = 'image/webp', quality = 0.9): string {
  let restore: (() => void) | null = null;
  try {
    const target = thumbnailRenderer();
    if (!target) return '';
    const engine = EditorEngine.getInstance();
    const scene = engine.getScene();
    const camera = engine.getActiveCamera();
    restore = squareView(camera);
    target.render(scene, camera);
    const url = target.domElement.toDataURL(mime, quality);
    return typeof url === 'string' && url.startsWith('data:image/') ? url : '';
  } catch (error) {
    console.warn('[thumbnail] rendering failed:', error);
    return '';
  } finally {
    restore?.();
  }
}
