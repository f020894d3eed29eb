import { deflateSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { decodeStandardSetFileBytes } from './standardSetBytes';
import { MAX_STANDARD_SET_FILE_BYTES } from './standardTypes';

const XML = '<?xml version="1.0"?><_2xStandardFile><FileSetName>木材</FileSetName></_2xStandardFile>';

function utf16le(text: string, bom = false): Uint8Array {
  const out = new Uint8Array((bom ? 2 : 0) + text.length * 2);
  let at = 0;
  if (bom) {
    out[0] = 0xff;
    out[1] = 0xfe;
    at = 2;
  }
  for (let i = 0; i < text.length; i++, at += 2) {
    out[at] = text.charCodeAt(i) & 0xff;
    out[at + 1] = text.charCodeAt(i) >> 8;
  }
  return out;
}

const utf8 = (text: string) => new TextEncoder().encode(text);
const concat = (...parts: Uint8Array[]) => {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
};

describe('decodeStandardSetFileBytes', () => {
  it.each<[string, Uint8Array, string]>([
    ['UTF-8 XML', utf8(XML), XML],
    ['UTF-8 JSON after white space', utf8(' \r\n\t{"a":"規格"}'), ' \r\n\t{"a":"規格"}'],
    ['a UTF-8 mark, then XML', concat(new Uint8Array([0xef, 0xbb, 0xbf]), utf8(XML)), XML],
    ['a UTF-8 mark and white space, then JSON', concat(new Uint8Array([0xef, 0xbb, 0xbf, 0x20, 0x0a]), utf8('{}')), ' \n{}'],
    ['raw-deflated UTF-16LE', deflateSync(utf16le(XML)), XML],
    ['raw-deflated UTF-16LE with a byte-order mark', deflateSync(utf16le(XML, true)), XML],
    ['plain UTF-16LE with a byte-order mark', utf16le(XML, true), XML],
  ])('reads %s', (_, bytes, text) => {
    expect(decodeStandardSetFileBytes(bytes)).toBe(text);
  });

  it.each<[string, Uint8Array]>([
    ['bytes that are no deflate stream', new Uint8Array([0x07, 0xff, 0xff, 0xff, 0x00, 0x13])],
    ['a truncated deflate stream', deflateSync(utf16le(XML.repeat(50))).subarray(0, 40)],
    ['an empty file', new Uint8Array(0)],
  ])('fails with the unpacking message for %s', (_, bytes) => {
    expect(() => decodeStandardSetFileBytes(bytes)).toThrow('ファイルの展開に失敗しました');
  });

  it('refuses a file above 20 MB and a deflate stream that unpacks beyond the cap', () => {
    expect(() => decodeStandardSetFileBytes(new Uint8Array(MAX_STANDARD_SET_FILE_BYTES + 1))).toThrow('ファイルが大きすぎます');
    const bomb = deflateSync(new Uint8Array(2 * MAX_STANDARD_SET_FILE_BYTES + 2));
    expect(bomb.length).toBeLessThan(MAX_STANDARD_SET_FILE_BYTES);
    expect(() => decodeStandardSetFileBytes(bomb)).toThrow('ファイルが大きすぎます');
  });
});
