import { describe, expect, it } from 'vitest';
import { commentEditorHeight, commentEditorWidth, isOnResizeGrip, resolveCommentCommit } from './commentEditorRules';

describe('comment editor width', () => {
  it.each([
    [0, 320],
    [80, 320],
    [150, 440],
    [220, 560],
    [300, 560],
  ])('%s characters make it %s px wide', (length, width) => {
    expect(commentEditorWidth(length)).toBeCloseTo(width, 9);
  });

  it('the height follows the content up to 420 px', () => {
    expect(commentEditorHeight(120)).toBe(120);
    expect(commentEditorHeight(900)).toBe(420);
  });

  it('the grip is the 22 px corner', () => {
    const box = { right: 500, bottom: 300 };
    expect(isOnResizeGrip(490, 290, box)).toBe(true);
    expect(isOnResizeGrip(470, 290, box)).toBe(false);
    expect(isOnResizeGrip(490, 270, box)).toBe(false);
  });
});

describe('comment commit rules', () => {
  it.each([
    ['a new text is trimmed and created', '  Shelf pin  ', undefined, undefined, { kind: 'create', text: 'Shelf pin' }],
    ['only spaces create nothing', '   \n ', undefined, undefined, { kind: 'none' }],
    ['an edit to another text updates', 'B', 'c1', 'A', { kind: 'update', id: 'c1', text: 'B' }],
    ['an edit to the same text changes nothing', ' A ', 'c1', 'A', { kind: 'none' }],
    ['an edit to nothing keeps the comment', '', 'c1', 'A', { kind: 'none' }],
  ])('%s', (_name, typed, id, initial, expected) => {
    expect(resolveCommentCommit(typed, id, initial)).toEqual(expected);
  });
});
