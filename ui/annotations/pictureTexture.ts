// The image of a picture as a texture: decoded from the stored data, or, for
// an empty or undecodable image, the white logo letterboxed into a transparent
// canvas of the quad's proportions.
import { ClampToEdgeWrapping, LinearFilter, SRGBColorSpace, Texture } from 'three';
import { pictureDataUrl } from '../project/pictureData';
import { quarterTurnsOf } from './quadGeometry';

export const EMPTY_PICTURE_LOGO = '/v4-main-logo-w.png';

export interface LetterboxLayout {
  canvasWidth: number;
  canvasHeight: number;
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * The canvas for an image of imageW × imageH on a quad of quadW × quadD (already
 * turned): the quad's proportions with its longer side the image's longer side,
 * and the image drawn centred with its own proportions inside it.
 */
export function letterboxLayout(imageW: number, imageH: number, quadW: number, quadD: number): LetterboxLayout {
  const long = Math.max(1, Math.round(Math.max(imageW, imageH)));
  const ratio = quadW > 0 && quadD > 0 ? quadW / quadD : 1;
  const canvasWidth = ratio >= 1 ? long : Math.max(1, Math.round(long * ratio));
  const canvasHeight = ratio >= 1 ? Math.max(1, Math.round(long / ratio)) : long;
  const scale = Math.min(canvasWidth / Math.max(imageW, 1), canvasHeight / Math.max(imageH, 1));
  const width = imageW * scale;
  const height = imageH * scale;
  return { canvasWidth, canvasHeight, x: (canvasWidth - width) / 2, y: (canvasHeight - height) / 2, width, height };
}

function settle(texture: Texture): void {
  texture.colorSpace = SRGBColorSpace;
  texture.minFilter = LinearFilter;
  texture.magFilter = LinearFilter;
  texture.generateMipmaps = false;
  texture.wrapS = ClampToEdgeWrapping;
  texture.wrapT = ClampToEdgeWrapping;
}

function loadImage(src: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('image decoding failed'));
    image.src = src;
  });
}

/** The logo letterboxed into a canvas of the quad's proportions (the turned quad for 90° and 270°). */
function drawLogo(texture: Texture, width: number, depth: number, rotationDeg: number): void {
  const turned = quarterTurnsOf(rotationDeg) % 2 === 1;
  loadImage(EMPTY_PICTURE_LOGO)
    .then((logo) => {
      const layout = letterboxLayout(logo.naturalWidth, logo.naturalHeight, turned ? depth : width, turned ? width : depth);
      const canvas = document.createElement('canvas');
      canvas.width = layout.canvasWidth;
      canvas.height = layout.canvasHeight;
      canvas.getContext('2d')?.drawImage(logo, layout.x, layout.y, layout.width, layout.height);
      texture.image = canvas;
      texture.needsUpdate = true;
    })
    .catch((error: unknown) => console.warn('[picture] placeholder image not shown', error));
}

/** The data address of a stored image, or '' when it cannot be read (the record stays as it is). */
export function pictureSource(imageBase64: string, mimeType: string): string {
  if (!imageBase64) return '';
  try {
    return pictureDataUrl(imageBase64, mimeType || 'image/png');
  } catch (error) {
    console.warn('[picture] stored image could not be read; the placeholder shows instead', error);
    return '';
  }
}

/** A texture that fills in once the image (or the placeholder) has loaded. */
export function createPictureTexture(imageBase64: string, mimeType: string, width: number, depth: number, rotationDeg = 0): Texture {
  const texture = new Texture();
  settle(texture);
  if (typeof document === 'undefined' || typeof Image === 'undefined') return texture;
  const source = pictureSource(imageBase64, mimeType);
  if (!source) {
    drawLogo(texture, width, depth, rotationDeg);
    return texture;
  }
  loadImage(source)
    .then((image) => {
      texture.image = image;
      texture.needsUpdate = true;
    })
    .catch(() => {
      console.warn('[picture] image could not be decoded; the placeholder shows instead');
      drawLogo(texture, width, depth, rotationDeg);
    });
  return texture;
}
