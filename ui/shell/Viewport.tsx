// Hosts the 3D engine and accepts project files dropped on the view.
import { useEffect, useRef, type DragEvent } from 'react';
import { CommentEditorOverlay } from '../annotations/CommentEditorOverlay';
import { EditorEngine } from '../viewport/EditorEngine';
import { openDroppedProject, projectDropSteps } from './projectDrop';

export const FIRST_FRAME_MARK = 'varnel:first-view-frame';

/** Marks, once per page, the first frame drawn after the 3D view is mounted (start-up timing). */
function markFirstFrame(): void {
  if (typeof performance === 'undefined' || performance.getEntriesByName(FIRST_FRAME_MARK).length > 0) return;
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      if (performance.getEntriesByName(FIRST_FRAME_MARK).length === 0) performance.mark(FIRST_FRAME_MARK);
    }),
  );
}

export function Viewport() {
  const host = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = host.current;
    if (!element) return;
    const engine = EditorEngine.getInstance();
    engine.mount(element);
    markFirstFrame();
    return () => engine.unmount();
  }, []);

  const onDragOver = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    event.stopPropagation();
  };
  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    event.stopPropagation();
    const file = event.dataTransfer?.files?.[0];
    if (!file) return;
    void projectDropSteps()
      .then((steps) => openDroppedProject(file, steps))
      .catch((error: unknown) => console.warn('[Viewport] project files cannot be opened:', error));
  };

  return (
    <div ref={host} className="vs-viewport" data-testid="viewport" onDragOver={onDragOver} onDrop={onDrop}>
      <CommentEditorOverlay />
    </div>
  );
}
