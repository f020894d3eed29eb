// The text of a picked standard-set file: UTF-8 JSON or XML as it stands, or a legacy file that
// is a raw deflate stream of UTF-16LE text.
import { Inflate } from 'fflate';
import { MAX_STANDARD_SET_FILE_BYTES } from './standardTypes';

export const STANDARD_SET_TOO_LARGE = 'ファイルが大きすぎます (上限 20 MB)';
const INFLATE_FAILED = 'ファイルの展開に失敗しました (対応形式: .tarvo_std.json / 旧版 .tarvo_std / .stdtarvo)';

// UTF-16 text takes two bytes a character: the inflated form of a file within the cap.
const MAX_INFLATED_BYTES = 2 * MAX_STANDARD_SET_FILE_BYTES;
const CHUNK = 64 * 1024;

function inflateCapped(bytes: Uint8Array): Uint8Array {
  const parts: Uint8Array[] = [];
  let total = 0;
  let tooLarge = false;
  const inflater = new Inflate((chunk) => {
    total += chunk.length;
    if (total > MAX_INFLATED_BYTES) {
      tooLarge = true;
      throw new Error(STANDARD_SET_TOO_LARGE);
    }
    parts.push(chunk);
  });
  try {
    if (bytes.length === 0) throw new Error('empty');
    for (let at = 0; at < bytes.length; at += CHUNK) {
      inflater.push(bytes.subarray(at, Math.min(bytes.length, at + CHUNK)), at + CHUNK >= bytes.length);
    }
  } catch (error) {
    if (tooLarge) throw new Error(STANDARD_SET_TOO_LARGE, { cause: error });
    throw new Error(INFLATE_FAILED, { cause: error });
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

function isSpace(byte: number): boolean {
  return byte === 9 || byte === 10 || byte === 13 || byte === 32;
}

/** The text of a standard-set file's bytes; throws a message for the user on failure. */
export function decodeStandardSetFileBytes(bytes: Uint8Array): string {
  if (bytes.length > MAX_STANDARD_SET_FILE_BYTES) throw new Error(STANDARD_SET_TOO_LARGE);
  // a UTF-16LE byte-order mark: uncompressed UTF-16 text
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder('utf-16le').decode(bytes);
  let at = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
  while (at < bytes.length && isSpace(bytes[at])) at++;
  const first = bytes[at];
  if (first === 0x3c /* < */ || first === 0x7b /* { */) return new TextDecoder('utf-8').decode(bytes);
  return new TextDecoder('utf-16le').decode(inflateCapped(bytes));
}
