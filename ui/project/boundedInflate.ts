// Inflating compressed bytes from files without trusting their size: the output is counted as
// it grows and the work stops once it would pass a limit.
import { Inflate, Unzlib, type FlateStreamHandler } from 'fflate';

export class InflateLimitError extends Error {
  constructor(readonly limit: number) {
    super(`the data inflates beyond ${limit} bytes`);
    this.name = 'InflateLimitError';
  }
}

// Input is fed in small steps so that no single step can inflate to more than a few MB
// (deflate expands at most about 1032:1); the total is checked after each step.
const STEP = 4096;

/** The inflated bytes of a zlib stream or of raw deflate; fails once they would pass `limit`. */
export function inflateBounded(compressed: Uint8Array, format: 'zlib' | 'raw', limit: number): Uint8Array {
  const chunks: Uint8Array[] = [];
  let total = 0;
  let ended = false;
  const collect: FlateStreamHandler = (chunk, final) => {
    total += chunk.length;
    if (total > limit) throw new InflateLimitError(limit);
    chunks.push(chunk);
    if (final) ended = true;
  };
  const stream = format === 'zlib' ? new Unzlib(collect) : new Inflate(collect);
  for (let at = 0; at < compressed.length; at += STEP) {
    const end = Math.min(compressed.length, at + STEP);
    stream.push(compressed.subarray(at, end), end === compressed.length);
  }
  if (!ended) throw new Error('the compressed data ends early');
  const out = new Uint8Array(total);
  let offset = 0;
  for (const chunk of chunks) {
    out.set(chunk, offset);
    offset += chunk.length;
  }
  return out;
}
