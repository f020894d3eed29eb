// @vitest-environment happy-dom
import * as nodeFs from 'node:fs';
import * as nodePath from 'node:path';
import { unzlibSync, zlibSync } from 'fflate';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { base64ToBytes, bytesToBase64 } from '../platform/bytes';
import {
  encodePicture,
  inflatePictureBytes,
  mimeFromFileName,
  MAX_PICTURE_BYTES,
  pickPicture,
  pictureDataUrl,
  pictureFromDialog,
  pictureFromFile,
  type ImageSizeDecoder,
} from './pictureData';
import { InflateLimitError } from './boundedInflate';
import { installTestHost, type TestHost } from './testHost';

// The page decodes with an image element, which Node lacks; this reads a PNG's header as the
// page's decoder would see the image, and fails for anything that is not a PNG.
const readPngHeader: ImageSizeDecoder = async (dataUrl) => {
  const bytes = base64ToBytes(dataUrl.slice(dataUrl.indexOf(',') + 1));
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!dataUrl.startsWith('data:image/png;base64,') || signature.some((b, i) => bytes[i] !== b)) throw new Error('not a PNG');
  const view = new DataView(bytes.buffer, bytes.byteOffset);
  return { width: view.getUint32(16), height: view.getUint32(20) };
};

function pngHeader(width: number, height: number): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(33);
  bytes.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 0x49, 0x48, 0x44, 0x52]);
  const view = new DataView(bytes.buffer);
  view.setUint32(16, width);
  view.setUint32(20, height);
  return bytes;
}

let host: TestHost | null = null;
afterEach(() => {
  host?.dispose();
  host = null;
  vi.restoreAllMocks();
});

describe('mimeFromFileName', () => {
  it.each([
    ['a.png', 'image/png'],
    ['photo.JPG', 'image/jpeg'],
    ['x.y.Jpeg', 'image/jpeg'],
    ['anim.gif', 'image/gif'],
    ['old.BMP', 'image/bmp'],
    ['new.webp', 'image/webp'],
    ['no extension', 'image/png'],
    ['vector.svg', 'image/png'],
    ['trailing.', 'image/png'],
    ['x.constructor', 'image/png'],
  ])('%s -> %s', (name, mime) => expect(mimeFromFileName(name)).toBe(mime));
});

describe('encodePicture', () => {
  it('keeps the bytes zlib-compressed in padded base64 with the natural size', async () => {
    const bytes = pngHeader(400, 300);
    const picture = await encodePicture(bytes, 'image/png', readPngHeader);
    expect(picture).toMatchObject({ imageMimeType: 'image/png', naturalWidth: 400, naturalHeight: 300, aspectRatio: 4 / 3 });
    expect(picture.imageBase64.length % 4).toBe(0);
    const stream = base64ToBytes(picture.imageBase64);
    expect(stream[0]).toBe(0x78); // a zlib header, not raw deflate
    expect([...unzlibSync(stream)]).toEqual([...bytes]);
  });

  it.each([
    ['an empty file', new Uint8Array(0), '画像ファイルが空です'],
    ['text named .png', new TextEncoder().encode('just text'), '画像のデコードに失敗しました'],
  ])('refuses %s', async (_, bytes, message) => {
    await expect(encodePicture(bytes, 'image/png', readPngHeader)).rejects.toThrow(message);
  });

  it('gives aspect ratio 1 to a picture of no height', async () => {
    expect((await encodePicture(pngHeader(400, 0), 'image/png', readPngHeader)).aspectRatio).toBe(1);
  });
});

describe('pictures from files', () => {
  it('take the file type when it is one of the five, else the type by the name', async () => {
    const seen: string[] = [];
    const decode: ImageSizeDecoder = async (url) => {
      seen.push(url.slice(0, url.indexOf(';')));
      return { width: 2, height: 1 };
    };
    const bytes = pngHeader(2, 1);
    const table: [File, string][] = [
      [new File([bytes], 'a.png', { type: 'image/webp' }), 'image/webp'],
      [new File([bytes], 'b.jpg'), 'image/jpeg'],
      [new File([bytes], 'c.svg', { type: 'image/svg+xml' }), 'image/png'],
      [new File([bytes], 'd.gif', { type: 'text/html' }), 'image/gif'],
    ];
    for (const [file, mime] of table) {
      const picture = await pictureFromFile(file, decode);
      expect([picture.imageMimeType, picture.originalFileName]).toEqual([mime, file.name]);
    }
    expect(seen).toEqual(['data:image/webp', 'data:image/jpeg', 'data:image/png', 'data:image/gif']);
  });

  it('come from the host dialog inside the host', async () => {
    host = installTestHost();
    const path = nodePath.join(host.root, 'Photo.PNG');
    nodeFs.writeFileSync(path, pngHeader(30, 10));
    host.answer(path, null);
    expect(await pictureFromDialog(readPngHeader)).toMatchObject({ originalFileName: 'Photo.PNG', imageMimeType: 'image/png', aspectRatio: 3 });
    expect(await pictureFromDialog(readPngHeader)).toBeNull();
  });

  it('pickPicture uses the handed file only outside the host', async () => {
    expect(await pickPicture()).toBeNull();
    host = installTestHost();
    host.answer(null);
    expect(await pickPicture(new File([pngHeader(1, 1)], 'x.png'))).toBeNull();
    expect(host.dialogCalls).toHaveLength(1);
  });
});

describe('pictureDataUrl', () => {
  const stored = (bytes: Uint8Array) => bytesToBase64(zlibSync(bytes));

  it('gives the inflated bytes as a data address, "" for no image', () => {
    expect(pictureDataUrl(stored(new Uint8Array([1, 2, 3])), 'image/gif')).toBe('data:image/gif;base64,AQID');
    expect(pictureDataUrl('', 'image/png')).toBe('');
  });

  it('shows no picture of another type', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(pictureDataUrl(stored(new Uint8Array([1])), 'text/html')).toBe('');
    expect(warn).toHaveBeenCalledOnce();
  });

  it('stops inflating at the limit and treats the picture as unreadable', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const bomb = zlibSync(new Uint8Array(5 * 1024 * 1024)); // about 5 KB inflating to 5 MB
    expect(pictureDataUrl(bytesToBase64(bomb), 'image/png', 1024 * 1024)).toBe('');
    expect(warn).toHaveBeenCalledOnce();
    expect(() => inflatePictureBytes(bomb, 1024 * 1024)).toThrow(InflateLimitError);
    expect(inflatePictureBytes(bomb, 5 * 1024 * 1024)).toHaveLength(5 * 1024 * 1024);
    expect(MAX_PICTURE_BYTES).toBe(64 * 1024 * 1024);
  });

  it('fails for a broken or cut stream', () => {
    const whole = zlibSync(new Uint8Array(100_000).map((_, i) => (i * 7919) % 251));
    expect(() => inflatePictureBytes(whole.subarray(0, whole.length / 2))).toThrow();
    expect(() => pictureDataUrl(bytesToBase64(new Uint8Array([1, 2, 3, 4, 5])), 'image/png')).toThrow();
  });
});
