import { deflateSync, unzlibSync, zlibSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { base64ToBytes, bytesToBase64 } from '../platform/bytes';
import { inflateCapped, legacyImageMimeType, reencodeLegacyImage } from './legacyPictures';

const IMAGE = new Uint8Array(50_000).map((_, i) => (i * 31) % 256);

describe('legacy picture bytes', () => {
  it('re-encodes raw-deflated bytes as zlib bytes of the same image', () => {
    const out = reencodeLegacyImage(bytesToBase64(deflateSync(IMAGE)))!;
    expect(unzlibSync(base64ToBytes(out))).toEqual(IMAGE);
  });

  it('keeps zlib bytes as they are', () => {
    const zlib = bytesToBase64(zlibSync(IMAGE));
    expect(reencodeLegacyImage(zlib)).toBe(zlib);
  });

  it.each([
    ['empty', ''],
    ['not base64', '***'],
    ['not compressed', bytesToBase64(IMAGE.subarray(0, 100))],
    ['truncated', bytesToBase64(deflateSync(IMAGE).subarray(0, 200))],
  ])('refuses %s data', (_name, base64) => {
    expect(reencodeLegacyImage(base64)).toBeNull();
  });

  it('stops inflating past the limit', () => {
    const raw = deflateSync(IMAGE);
    expect(inflateCapped(raw, false, IMAGE.length)).toEqual(IMAGE);
    expect(inflateCapped(raw, false, IMAGE.length - 1)).toBeNull();
    expect(reencodeLegacyImage(bytesToBase64(raw), 1000)).toBeNull();
  });

  it('refuses a picture inflating past 64 MB', () => {
    const bomb = deflateSync(new Uint8Array(64 * 1024 * 1024 + 1));
    expect(reencodeLegacyImage(bytesToBase64(bomb))).toBeNull();
  }, 30_000);

  it.each([
    ['C:\\images\\photo.PNG', 'image/png'],
    ['a.jpg', 'image/jpeg'],
    ['a.jpeg', 'image/jpeg'],
    ['dir.v2/a.gif', 'image/gif'],
    ['a.bmp', 'image/bmp'],
    ['a.webp', 'image/webp'],
    ['a.svg', 'image/png'],
    ['a.tiff', 'image/png'],
    ['noext', 'image/png'],
    [null, 'image/png'],
  ])('takes the type of %s as %s', (path, type) => {
    expect(legacyImageMimeType(path)).toBe(type);
  });
});
