// The legacy import built on its own as one classic script (global `legacyImport`), for pages
// that do not load it themselves (Chromium, the real host's web view), and a small thumbnail.
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'fflate';
import { build } from 'vite';

export const uiRoot = fileURLToPath(new URL('..', import.meta.url));

export async function buildLegacyImportBundle() {
  const output = await build({
    configFile: false,
    root: uiRoot,
    logLevel: 'silent',
    build: {
      write: false,
      minify: false,
      lib: { entry: `${uiRoot}project/legacyImport.ts`, formats: ['iife'], name: 'legacyImport' },
    },
  });
  return (Array.isArray(output) ? output[0] : output).output[0].code;
}

/** A 16 x 8 bitmap, left half red and right half blue, 24 bits, raw-deflated and in base64. */
export function thumbnailBase64() {
  const width = 16;
  const height = 8;
  const stride = width * 3;
  const bytes = new Uint8Array(54 + stride * height);
  const view = new DataView(bytes.buffer);
  bytes.set([0x42, 0x4d]);
  view.setUint32(2, bytes.length, true);
  view.setUint32(10, 54, true);
  view.setUint32(14, 40, true);
  view.setInt32(18, width, true);
  view.setInt32(22, height, true);
  view.setUint16(26, 1, true);
  view.setUint16(28, 24, true);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) bytes.set(x < width / 2 ? [0, 0, 255] : [255, 0, 0], 54 + y * stride + x * 3);
  }
  return Buffer.from(deflateSync(bytes)).toString('base64');
}
