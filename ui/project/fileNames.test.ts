import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { dirnameLocal, joinLocal } from '../platform/path';
import { fileStem, sanitizeFileName } from './fileNames';

describe('file names', () => {
  it.each([
    ['Shelf', 'Shelf'],
    ['a/b\\c:d*e?f"g<h>i|j', 'a_b_c_d_e_f_g_h_i_j'],
    ['tab\there\u0000nul\u007fdel', 'tab_here_nul_del'],
    ['  .. Shelf v2 ..  ', 'Shelf v2'],
    ['..', 'untitled'],
    ['...', 'untitled'],
    ['   ', 'untitled'],
    ['', 'untitled'],
    ['../../etc/passwd', '_.._etc_passwd'],
    ['棚 (大)', '棚 (大)'],
  ])('sanitizeFileName(%j) is %j', (name, expected) => {
    expect(sanitizeFileName(name, 'untitled')).toBe(expected);
  });

  it.each([
    ['/home/u/Shelf.tarvo4', 'Shelf'],
    ['C:\\Users\\u\\Desk.v2.tarvo', 'Desk.v2'],
    ['/home/u/.hidden', '.hidden'],
    ['/home/u/noext', 'noext'],
    ['/home/u/', 'fallback'],
    ['', 'fallback'],
    ['.tarvo4', '.tarvo4'],
  ])('fileStem(%j) is %j', (path, expected) => {
    expect(fileStem(path, 'fallback')).toBe(expected);
  });

  it('keeps any sanitised name, with its extension, inside the folder it is joined to', () => {
    const folder = '/home/user/Documents/varnel-v4';
    fc.assert(
      fc.property(fc.string({ unit: 'binary' }), (name) => {
        const file = `${sanitizeFileName(name, 'untitled')}.tarvo4`;
        const path = joinLocal(folder, file);
        expect(dirnameLocal(path)).toBe(folder);
        expect(path.split('/').includes('..')).toBe(false);
        // eslint-disable-next-line no-control-regex
        expect(file).not.toMatch(/[/\\\u0000-\u001f\u007f]/);
      }),
    );
  });
});
