import { deflateSync, zlibSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { inflateBounded, InflateLimitError } from './boundedInflate';

const data = new Uint8Array(200_000).map((_, i) => (i * 7919) % 251);

describe('inflateBounded', () => {
  it.each([
    ['zlib', zlibSync(data)],
    ['raw', deflateSync(data)],
  ] as const)('inflates %s streams whole', (format, compressed) => {
    expect(inflateBounded(compressed, format, data.length)).toEqual(data);
  });

  it('stops at the limit instead of inflating a bomb', () => {
    const bomb = deflateSync(new Uint8Array(20 * 1024 * 1024)); // about 20 KB
    expect(bomb.length).toBeLessThan(64 * 1024);
    expect(() => inflateBounded(bomb, 'raw', 1024 * 1024)).toThrow(InflateLimitError);
  });

  it('fails for cut or empty input', () => {
    const compressed = zlibSync(data);
    expect(() => inflateBounded(compressed.subarray(0, compressed.length >> 1), 'zlib', 1e9)).toThrow();
    expect(() => inflateBounded(new Uint8Array(0), 'zlib', 1e9)).toThrow();
  });
});
