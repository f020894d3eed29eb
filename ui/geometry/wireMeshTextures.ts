import { ImageLoader, RepeatWrapping, SRGBColorSpace, Texture } from 'three';

type AnisotropySource = { capabilities: { getMaxAnisotropy(): number } };

const images = new Map<string, Promise<HTMLImageElement>>();

export function wireMeshTexturePath(subType: string): string {
  const name = subType === 'square' || subType === 'diamond' ? subType : 'hex';
  return `/textures/wire_mesh_${name}.png`;
}

function loadImage(subType: string): Promise<HTMLImageElement> {
  let p = images.get(subType);
  if (!p) {
    p = new ImageLoader().loadAsync(wireMeshTexturePath(subType));
    images.set(subType, p);
    // A failed load is not cached, so a later call may try again.
    p.catch(() => images.delete(subType));
  }
  return p;
}

/** A new repeating texture over the pattern's shared image. */
export function loadWireMeshTexture(subType: string, renderer?: AnisotropySource | null): Texture {
  const texture = new Texture();
  texture.wrapS = RepeatWrapping;
  texture.wrapT = RepeatWrapping;
  texture.anisotropy = renderer ? renderer.capabilities.getMaxAnisotropy() : 16;
  texture.colorSpace = SRGBColorSpace;
  // Without a document (tests, workers) there is no image to load.
  if (typeof document === 'undefined') return texture;
  loadImage(subType).then(
    (img) => {
      texture.image = img;
      texture.needsUpdate = true;
    },
    (err) => console.error(`[wireMeshTextures] failed to load ${subType}:`, err),
  );
  return texture;
}
