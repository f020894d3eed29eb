// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { LanguageProvider } from '../foundation/i18nContext';
import { mount, unmountAll } from '../foundation/testUtils';
import { editorStore, type PendingCommentPlacement } from '../model/editorStore';
import { historyStore } from '../model/historyStore';
import { objectStore } from '../model/objectStore';
import { installBoxMeshBuilders } from '../model/testScene';
import { CommentEditorOverlay } from './CommentEditorOverlay';

const placement: PendingCommentPlacement = {
  position: { x: 0.08, y: 0.56, z: 0 },
  arrowPoint: { x: 0, y: 0.5, z: 0 },
  quaternion: { x: 0, y: 0, z: 0, w: 1 },
  screen: { x: 120, y: 80 },
};

function open(extra: Partial<PendingCommentPlacement> = {}): HTMLTextAreaElement {
  mount(
    <LanguageProvider>
      <CommentEditorOverlay />
    </LanguageProvider>,
  );
  act(() => editorStore.getState().beginCommentPlacement({ ...placement, ...extra }));
  return document.querySelector('[data-testid="comment-editor"] textarea')!;
}

function type(area: HTMLTextAreaElement, text: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(area, text);
    area.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

function key(area: HTMLTextAreaElement, init: KeyboardEventInit): void {
  act(() => {
    area.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
  });
}

const comments = () => objectStore.getState().objects.filter((o) => o.type === 'comment');
const editorShown = () => document.querySelector('[data-testid="comment-editor"]') !== null;

beforeEach(() => {
  installBoxMeshBuilders();
  objectStore.getState().clearAll();
  historyStore.getState().clearHistory();
  editorStore.setState({ toolMode: 'addComment', pendingCommentPlacement: null, selectedObjectIds: [] });
});
afterEach(() => {
  unmountAll();
  editorStore.setState({ pendingCommentPlacement: null, toolMode: 'move' });
});

describe('comment editor', () => {
  it('opens at the clicked place, focused, with the counter', () => {
    const area = open();
    const panel = area.closest<HTMLElement>('[data-testid="comment-editor"]')!;
    expect([panel.style.left, panel.style.top]).toEqual(['120px', '80px']);
    expect(document.activeElement).toBe(area);
    expect(area.maxLength).toBe(300);
    expect(panel.textContent).toContain('(0/300)');
  });

  it.each([
    [10, '320px'],
    [150, '440px'],
    [260, '560px'],
  ])('typing %s characters makes it %s wide', (length, width) => {
    const area = open();
    type(area, 'x'.repeat(length));
    expect(area.style.width).toBe(width);
  });

  it('stops sizing itself once the grip is taken', () => {
    const area = open();
    type(area, 'x'.repeat(150));
    area.getBoundingClientRect = () => ({ left: 0, top: 0, right: 440, bottom: 100, width: 440, height: 100, x: 0, y: 0, toJSON: () => ({}) });
    act(() => {
      area.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, clientX: 435, clientY: 95 }));
    });
    type(area, 'x'.repeat(220));
    expect(area.style.width).toBe('440px');
  });

  it('Ctrl+Enter creates a trimmed comment in one undo step and returns to the move tool', () => {
    const area = open();
    type(area, '  Glue <here>  ');
    key(area, { key: 'Enter', ctrlKey: true });
    expect(comments().map((c) => (c as unknown as { text: string }).text)).toEqual(['Glue <here>']);
    expect(historyStore.getState().undoStack).toHaveLength(1);
    expect(editorStore.getState().toolMode).toBe('move');
    expect(editorShown()).toBe(false);
  });

  it('Ctrl+Enter with only spaces creates nothing and returns to the move tool', () => {
    const area = open();
    type(area, '    ');
    key(area, { key: 'Enter', metaKey: true });
    expect(comments()).toHaveLength(0);
    expect(editorStore.getState().toolMode).toBe('move');
    expect(editorShown()).toBe(false);
  });

  it('Enter alone keeps editing; leaving the editor commits', () => {
    const area = open();
    type(area, 'Line one');
    key(area, { key: 'Enter' });
    expect(editorShown()).toBe(true);
    act(() => area.blur());
    expect(comments()).toHaveLength(1);
  });

  it('Escape cancels a new comment and leaves its tool', () => {
    const area = open();
    type(area, 'Not this');
    key(area, { key: 'Escape' });
    expect(comments()).toHaveLength(0);
    expect(editorStore.getState().toolMode).toBe('move');
  });

  describe('editing', () => {
    let id: string;
    beforeEach(() => {
      id = objectStore.getState().addComment('Old', placement);
      historyStore.getState().clearHistory();
      editorStore.setState({ toolMode: 'scale' });
    });

    it('a changed text is one undo step that sets text and name', () => {
      const area = open({ editingId: id, initialText: 'Old' });
      expect(area.value).toBe('Old');
      type(area, 'New');
      key(area, { key: 'Enter', ctrlKey: true });
      const model = objectStore.getState().objects.find((o) => o.id === id) as unknown as { text: string; name: string };
      expect([model.text, model.name]).toEqual(['New', 'New']);
      expect(historyStore.getState().undoStack).toHaveLength(1);
      expect(editorStore.getState().toolMode).toBe('scale');
    });

    it.each([['Old'], ['  Old '], ['   ']])('committing %j creates no undo step', (typed) => {
      const area = open({ editingId: id, initialText: 'Old' });
      type(area, typed);
      key(area, { key: 'Enter', ctrlKey: true });
      expect(historyStore.getState().undoStack).toHaveLength(0);
      expect((objectStore.getState().objects.find((o) => o.id === id) as unknown as { text: string }).text).toBe('Old');
    });

    it('Escape leaves the tool as it was', () => {
      const area = open({ editingId: id, initialText: 'Old' });
      key(area, { key: 'Escape' });
      expect(editorStore.getState().toolMode).toBe('scale');
      expect(editorShown()).toBe(false);
    });
  });
});
