import { deflateSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { bytesToBase64 } from '../platform/bytes';
import { bmpFile, rawDeflateBase64 } from './fixtures/legacyFixtures';
import { decodeBmp, legacyThumbnailToWebp, type RgbaImage } from './legacyThumbnail';

const RED = [255, 0, 0, 255];
const GREEN = [0, 255, 0, 255];
const BLUE = [0, 0, 255, 255];
const WHITE = [255, 255, 255, 255];
// Three pixels wide: 24-bit rows need padding.
const ROWS = [
  [RED, GREEN, BLUE],
  [WHITE, RED, GREEN],
];
const flat = (rows: number[][][]) => [...rows.flat().flat()];

describe('bitmap decoding', () => {
  it.each([
    ['24-bit bottom-up', bmpFile(ROWS, 24)],
    ['24-bit top-down', bmpFile(ROWS, 24, true)],
    ['32-bit bottom-up', bmpFile(ROWS, 32)],
  ])('decodes a %s bitmap top row first', (_name, bytes) => {
    const image = decodeBmp(bytes)!;
    expect([image.width, image.height]).toEqual([3, 2]);
    expect([...image.data]).toEqual(flat(ROWS));
  });

  it('reads a 32-bit bitmap with all fourth bytes 0 as opaque, and keeps real alpha', () => {
    const zeroAlpha = decodeBmp(bmpFile([[[10, 20, 30, 0]]], 32))!;
    expect([...zeroAlpha.data]).toEqual([10, 20, 30, 255]);
    const alpha = decodeBmp(bmpFile([[[10, 20, 30, 128], [1, 2, 3, 0]]], 32))!;
    expect([...alpha.data]).toEqual([10, 20, 30, 128, 1, 2, 3, 0]);
  });

  it.each([
    ['too short', () => new Uint8Array(10)],
    ['not a bitmap', () => new Uint8Array(60).fill(1)],
    ['8-bit', () => {
      const b = bmpFile(ROWS, 24);
      b[28] = 8;
      return b;
    }],
    ['compressed', () => {
      const b = bmpFile(ROWS, 24);
      b[30] = 1;
      return b;
    }],
    ['truncated pixels', () => bmpFile(ROWS, 24).subarray(0, 60)],
  ])('refuses a bitmap that is %s', (_name, make) => {
    expect(decodeBmp(make())).toBeNull();
  });
});

describe('legacy thumbnail conversion', () => {
  const seen: RgbaImage[] = [];
  const encoder = (result: string) => (image: RgbaImage) => {
    seen.push(image);
    return result;
  };

  it('inflates, decodes and encodes the bitmap', async () => {
    const url = await legacyThumbnailToWebp(rawDeflateBase64(bmpFile(ROWS, 24)), encoder('data:image/webp;base64,AAAA'));
    expect(url).toBe('data:image/webp;base64,AAAA');
    expect([...seen[seen.length - 1].data]).toEqual(flat(ROWS));
  });

  it('accepts any image data URL (the web view may give PNG)', async () => {
    expect(await legacyThumbnailToWebp(rawDeflateBase64(bmpFile(ROWS, 24)), encoder('data:image/png;base64,AAAA'))).toBe('data:image/png;base64,AAAA');
  });

  it.each([
    ['empty text', ''],
    ['no base64', '%%%'],
    ['no deflate data', bytesToBase64(new Uint8Array([1, 2, 3, 4]))],
    ['deflated nothing', bytesToBase64(deflateSync(new Uint8Array(0)))],
    ['a deflated non-bitmap', rawDeflateBase64(new Uint8Array(100).fill(7))],
  ])('gives an empty text for %s', async (_name, base64) => {
    expect(await legacyThumbnailToWebp(base64, encoder('data:image/webp;base64,AAAA'))).toBe('');
  });

  it('gives an empty text when the encoder fails or gives no image', async () => {
    const base64 = rawDeflateBase64(bmpFile(ROWS, 24));
    expect(await legacyThumbnailToWebp(base64, () => 'data:,')).toBe('');
    expect(await legacyThumbnailToWebp(base64, () => Promise.reject(new Error('no canvas')))).toBe('');
    // Node has no canvas: the default encoder fails and the result is empty.
    expect(await legacyThumbnailToWebp(base64)).toBe('');
  });
});
