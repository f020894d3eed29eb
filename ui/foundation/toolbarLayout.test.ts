import { describe, expect, it } from 'vitest';
import { densityFor, headEllipsis, sectionsToOverflow } from './toolbarLayout';

const sections = [
  { key: 'file', priority: 5, width: 100 },
  { key: 'view', priority: 1, width: 80 },
  { key: 'edit', priority: 3, width: 120 },
];

describe('overflow toolbar', () => {
  it('shows everything when the sections fit beside the tail', () => {
    expect([...sectionsToOverflow(sections, 400, 100, 28)]).toEqual([]);
  });

  it('moves the lowest priority out first, then the next, until the rest fits', () => {
    expect([...sectionsToOverflow(sections, 330, 50, 28)]).toEqual(['view']);
    expect([...sectionsToOverflow(sections, 200, 50, 28)]).toEqual(['view', 'edit']);
  });
});

describe('density', () => {
  it.each([
    [1099, 'normal', 'compact'],
    [1100, 'compact', 'normal'],
    [0, 'compact', 'compact'],
  ] as const)('width %s after %s gives %s', (width, previous, expected) => {
    expect(densityFor(width, 1100, previous)).toBe(expected);
  });
});

describe('head ellipsis', () => {
  const measure = (text: string) => text.length * 10;
  it.each([
    ['/a/b/file.tarvo4', 200, '/a/b/file.tarvo4'],
    ['/home/user/projects/shelf.tarvo4', 150, '...shelf.tarvo4'],
    ['abcdef', 20, '...'],
    ['abcdef', 40, '...f'],
  ])('%s in %s px shows %s', (value, width, expected) => {
    expect(headEllipsis(value, width, measure)).toBe(expected);
  });
});
