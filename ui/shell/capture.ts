// Copies a rectangle of the 3D view to the clipboard as a PNG stamped with the product logo.
import { isDesktopHost } from '../platform/desktopHost';
import { EditorEngine } from '../viewport/EditorEngine';
import { writeClipboardPicture } from './hostWindow';

export const CAPTURE_MIN_SIZE_PX = 8;
export const LOGO_FOR_LIGHT = '/v4-main-logo-w.png';
export const LOGO_FOR_DARK = '/v4-main-logo-b.png';

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Crop {
  sx: number;
  sy: number;
  sw: number;
  sh: number;
}

/** The device-pixel crop of the canvas for a rectangle in CSS pixels relative to the canvas. */
export function captureCrop(rect: Rect, cssWidth: number, cssHeight: number, pixelWidth: number, pixelHeight: number): Crop | null {
  if (cssWidth <= 0 || cssHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return null;
  const a = pixelWidth / cssWidth;
  const b = pixelHeight / cssHeight;
  const sx = Math.max(0, Math.round(rect.left * a));
  const sy = Math.max(0, Math.round(rect.top * b));
  const ex = Math.min(pixelWidth, Math.round((rect.left + rect.width) * a));
  const ey = Math.min(pixelHeight, Math.round((rect.top + rect.height) * b));
  const sw = ex - sx;
  const sh = ey - sy;
  if (sw < 1 || sh < 1) return null;
  return { sx, sy, sw, sh };
}

export interface LogoPlace {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Bottom-right logo rectangle for a W x H picture, or null when the logo would not fit. */
export function logoPlacement(W: number, H: number, naturalWidth: number, naturalHeight: number): LogoPlace | null {
  if (naturalWidth <= 0 || naturalHeight <= 0) return null;
  let lw = Math.min(Math.max(0.22 * W, 96), 320);
  lw = Math.min(lw, 0.5 * W);
  if (lw < 48) return null;
  const lh = (naturalHeight / naturalWidth) * lw;
  if (lh > 0.5 * H) return null;
  const margin = Math.max(6, Math.round(0.05 * lw));
  return { x: Math.round(W - lw - margin), y: Math.round(H - lh - margin), width: Math.round(lw), height: Math.round(lh) };
}

/** Mean luminance of every fourth pixel; 255 when nothing was sampled. */
export function meanLuminance(rgba: ArrayLike<number>): number {
  let sum = 0;
  let count = 0;
  for (let i = 0; i + 2 < rgba.length; i += 16) {
    sum += 0.2126 * rgba[i] + 0.7152 * rgba[i + 1] + 0.0722 * rgba[i + 2];
    count++;
  }
  return count === 0 ? 255 : sum / count;
}

/** The logo to stamp over an area of this luminance. */
export function logoForLuminance(luminance: number): string {
  return luminance >= 128 ? LOGO_FOR_LIGHT : LOGO_FOR_DARK;
}

const logoLoads = new Map<string, Promise<HTMLImageElement>>();

function loadLogo(path: string): Promise<HTMLImageElement> {
  let pending = logoLoads.get(path);
  if (!pending) {
    pending = new Promise<HTMLImageElement>((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = () => reject(new Error(`logo load failed: ${path}`));
      image.src = path;
    });
    logoLoads.set(path, pending);
  }
  return pending;
}

async function stampLogo(canvas: HTMLCanvasElement, context: CanvasRenderingContext2D): Promise<void> {
  const light = await loadLogo(LOGO_FOR_LIGHT);
  const place = logoPlacement(canvas.width, canvas.height, light.naturalWidth, light.naturalHeight);
  if (!place) return;
  const under = context.getImageData(place.x, place.y, Math.max(1, place.width), Math.max(1, place.height)).data;
  const path = logoForLuminance(meanLuminance(under));
  const logo = path === LOGO_FOR_LIGHT ? light : await loadLogo(path);
  context.save();
  context.globalAlpha = 0.9;
  context.drawImage(logo, place.x, place.y, place.width, place.height);
  context.restore();
}

function canvasToPng(canvas: HTMLCanvasElement): Promise<Blob> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('png encode failed'))), 'image/png');
  });
}

/** Renders the view afresh, crops the rectangle (page coordinates), stamps the logo and copies it. */
export async function captureImage(rect: Rect): Promise<void> {
  const engine = EditorEngine.getInstance();
  const source = engine.renderer?.domElement;
  if (!source) throw new Error('renderer not ready');
  const box = source.getBoundingClientRect();
  const crop = captureCrop(
    { left: rect.left - box.left, top: rect.top - box.top, width: rect.width, height: rect.height },
    box.width,
    box.height,
    source.width,
    source.height,
  );
  if (!crop) throw new Error('empty capture area');
  engine.renderOnce();
  const canvas = document.createElement('canvas');
  canvas.width = crop.sw;
  canvas.height = crop.sh;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('2d context unavailable');
  context.drawImage(source, crop.sx, crop.sy, crop.sw, crop.sh, 0, 0, crop.sw, crop.sh);
  try {
    await stampLogo(canvas, context);
  } catch (error) {
    console.warn('[captureImage] logo compose skipped:', error);
  }
  if (isDesktopHost()) {
    const pixels = context.getImageData(0, 0, crop.sw, crop.sh);
    await writeClipboardPicture(pixels.data, crop.sw, crop.sh);
    return;
  }
  const png = await canvasToPng(canvas);
  await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
}
