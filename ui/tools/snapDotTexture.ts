// The dot drawn at snap points and at a hovered point: one image, loaded once
// and shared for the life of the page (meshes never dispose it).
import { ImageLoader, SRGBColorSpace, Texture } from 'three';
import { markSharedTexture } from '../viewport/textures';

export const SNAP_DOT_TEXTURE_URL = '/textures/snap_dot.png';

let shared: Texture | null = null;

/** The dot texture; without a document (tests) it stays without an image. */
export function snapDotTexture(): Texture {
  if (shared) return shared;
  const texture = new Texture();
  texture.name = SNAP_DOT_TEXTURE_URL;
  texture.colorSpace = SRGBColorSpace;
  markSharedTexture(texture);
  shared = texture;
  if (typeof document !== 'undefined') {
    new ImageLoader().load(
      SNAP_DOT_TEXTURE_URL,
      (image) => {
        texture.image = image;
        texture.needsUpdate = true;
      },
      undefined,
      (error) => console.warn(`texture ${SNAP_DOT_TEXTURE_URL} could not be loaded`, error),
    );
  }
  return texture;
}
