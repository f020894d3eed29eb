// Hosts the 3D engine and accepts project files dropped on the view.
import { Suspense, useEffect, useRef, type DragEvent } from 'react';
import { getEngine } from './engineAccess';
import { laterComponent } from './laterModules';
import { openDroppedProject, projectDropSteps } from './projectDrop';

const CommentEditorOverlay = laterComponent<Record<string, never>>('CommentEditorOverlay');

export function Viewport() {
  const host = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = host.current;
    const engine = getEngine();
    if (!element || !engine) return;
    engine.mount?.(element);
    return () => engine.unmount?.();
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
    void projectDropSteps().then((steps) => {
      if (steps) return openDroppedProject(file, steps);
      console.warn('[Viewport] project files cannot be opened yet');
    });
  };

  return (
    <div ref={host} className="vs-viewport" data-testid="viewport" onDragOver={onDragOver} onDrop={onDrop}>
      {CommentEditorOverlay && (
        <Suspense fallback={null}>
          <CommentEditorOverlay />
        </Suspense>
      )}
    </div>
  );
}
