// The editor of a comment's text, shown over the view where the comment was
// clicked (or double-clicked for an edit): Ctrl+Enter or leaving it commits,
// Escape cancels, Enter alone starts a new line.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { useStore } from 'zustand';
import { useLanguage } from '../foundation/i18nContext';
import { editorStore, type PendingCommentPlacement } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import { COMMENT_MAX_LENGTH, commentEditorHeight, commentEditorWidth, isOnResizeGrip, resolveCommentCommit } from './commentEditorRules';

/** Applies the typed text: a new comment, a changed one, or nothing; then closes. */
export function commitCommentEditor(pending: PendingCommentPlacement, typed: string): string | null {
  const result = resolveCommentCommit(typed, pending.editingId, pending.initialText);
  const editor = editorStore.getState();
  let createdId: string | null = null;
  if (result.kind === 'update') objectStore.getState().commitObjectEdit(result.id, { text: result.text, name: result.text });
  if (result.kind === 'create') {
    createdId = objectStore.getState().addComment(result.text, { position: pending.position, arrowPoint: pending.arrowPoint, quaternion: pending.quaternion });
  }
  editor.endCommentPlacement();
  if (!pending.editingId) editor.setToolMode('move');
  if (createdId) editor.selectObject(createdId);
  return createdId;
}

/** Closes without a change; a new comment also leaves its tool. */
export function cancelCommentEditor(pending: PendingCommentPlacement): void {
  const editor = editorStore.getState();
  editor.endCommentPlacement();
  if (!pending.editingId) editor.setToolMode('move');
}

function CommentEditorPanel({ pending }: { pending: PendingCommentPlacement }) {
  const { t } = useLanguage();
  const [text, setText] = useState(pending.initialText ?? '');
  const area = useRef<HTMLTextAreaElement>(null);
  const autoSize = useRef(true);
  const done = useRef(false);

  useEffect(() => {
    const el = area.current;
    if (!el) return;
    el.focus();
    el.select();
  }, []);

  useLayoutEffect(() => {
    const el = area.current;
    if (!el || !autoSize.current) return;
    el.style.width = `${commentEditorWidth(text.length)}px`;
    el.style.height = 'auto';
    el.style.height = `${commentEditorHeight(el.scrollHeight)}px`;
  }, [text]);

  const commit = () => {
    if (done.current) return;
    done.current = true;
    commitCommentEditor(pending, area.current?.value ?? text);
  };
  const cancel = () => {
    if (done.current) return;
    done.current = true;
    cancelCommentEditor(pending);
  };

  const onKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    e.stopPropagation();
    if (e.key === 'Escape') {
      e.preventDefault();
      cancel();
    } else if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      commit();
    }
  };
  const onMouseDown = (e: MouseEvent<HTMLTextAreaElement>) => {
    // the user takes the grip: the size is theirs from now on
    if (isOnResizeGrip(e.clientX, e.clientY, e.currentTarget.getBoundingClientRect())) autoSize.current = false;
  };

  return (
    <div
      className="comment-editor-overlay"
      data-testid="comment-editor"
      style={{
        position: 'absolute',
        left: pending.screen.x,
        top: pending.screen.y,
        zIndex: 20,
        padding: 6,
        background: 'var(--color-surface, #fff)',
        border: '2px solid var(--color-accent, #0078d4)',
        borderRadius: 4,
        boxShadow: '0 2px 8px rgba(0, 0, 0, 0.25)',
      }}
      onMouseDown={(e) => e.stopPropagation()}
    >
      <textarea
        ref={area}
        rows={3}
        value={text}
        maxLength={COMMENT_MAX_LENGTH}
        placeholder={t('dialog.commentPlaceholder')}
        onChange={(e) => setText(e.target.value.slice(0, COMMENT_MAX_LENGTH))}
        onKeyDown={onKeyDown}
        onMouseDown={onMouseDown}
        onBlur={commit}
        style={{
          display: 'block',
          boxSizing: 'border-box',
          minHeight: '3lh',
          maxHeight: 420,
          font: '14px "Meiryo UI", "Yu Gothic UI", sans-serif',
          lineHeight: 1.3,
          whiteSpace: 'pre-wrap',
          resize: 'both',
        }}
      />
      <div className="comment-editor-hint" style={{ fontSize: 11, marginTop: 4, opacity: 0.75 }}>
        {t('dialog.commentHintTpl', { cur: text.length, max: COMMENT_MAX_LENGTH })}
      </div>
    </div>
  );
}

/** Shown while a comment placement or edit is pending. */
export function CommentEditorOverlay() {
  const pending = useStore(editorStore, (s) => s.pendingCommentPlacement);
  if (!pending) return null;
  return <CommentEditorPanel key={`${pending.editingId ?? 'new'}:${pending.screen.x},${pending.screen.y}`} pending={pending} />;
}

