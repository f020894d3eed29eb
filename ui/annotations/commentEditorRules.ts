// The comment editor's rules: its automatic width and what a commit does.

export const COMMENT_MAX_LENGTH = 300;
export const COMMENT_EDITOR_MIN_WIDTH = 320;
export const COMMENT_EDITOR_MAX_HEIGHT = 420;
/** A press this near the text area's lower right corner takes its resize grip. */
export const COMMENT_RESIZE_GRIP_PX = 22;

/** 320 px up to 80 characters, growing to 560 px at 220. */
export function commentEditorWidth(length: number): number {
  return COMMENT_EDITOR_MIN_WIDTH + 240 * Math.min(1, Math.max(0, length - 80) / 140);
}

/** The content height, at most 420 px. */
export function commentEditorHeight(scrollHeight: number): number {
  return Math.min(COMMENT_EDITOR_MAX_HEIGHT, Math.max(0, scrollHeight));
}

export type CommentCommit = { kind: 'create'; text: string } | { kind: 'update'; id: string; text: string } | { kind: 'none' };

/** What committing the typed text does: a new comment, a changed one, or nothing (empty or unchanged). */
export function resolveCommentCommit(typed: string, editingId: string | null | undefined, initialText: string | null | undefined): CommentCommit {
  const text = typed.trim();
  if (!text) return { kind: 'none' };
  if (editingId) return text === (initialText ?? '') ? { kind: 'none' } : { kind: 'update', id: editingId, text };
  return { kind: 'create', text };
}

/** True when a press at (x, y) lies within the grip of a box (client pixels). */
export function isOnResizeGrip(x: number, y: number, box: { right: number; bottom: number }): boolean {
  return box.right - x <= COMMENT_RESIZE_GRIP_PX && box.bottom - y <= COMMENT_RESIZE_GRIP_PX && x <= box.right && y <= box.bottom;
}
