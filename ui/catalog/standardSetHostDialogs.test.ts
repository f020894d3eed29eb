import { deflateSync } from 'fflate';
import { describe, expect, it, vi } from 'vitest';
import { HOST_STANDARD_SET_DIALOGS } from './standardSetActions';

const picked = vi.hoisted(() => ({ bytes: new Uint8Array(0) }));
vi.mock('../project/fileDialogs', () => ({
  importStandardSetDialog: (decode: (bytes: Uint8Array, fileName: string) => string) =>
    Promise.resolve({ text: decode(picked.bytes, 'old.tarvo_std'), fileName: 'old.tarvo_std', path: '/x/old.tarvo_std' }),
  exportStandardSetDialog: () => Promise.resolve(null),
}));

describe('the host set dialogs', () => {
  it('decode a picked legacy file (raw-deflated UTF-16LE)', async () => {
    const text = '<_2xStandardFile/>';
    const utf16 = new Uint8Array(text.length * 2);
    for (let i = 0; i < text.length; i++) utf16[2 * i] = text.charCodeAt(i);
    picked.bytes = deflateSync(utf16);
    expect((await HOST_STANDARD_SET_DIALOGS.importStandardSetDialog())?.text).toBe(text);
  });
});
