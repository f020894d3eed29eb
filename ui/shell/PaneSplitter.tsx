// The splitter between the 3D view and the cut-list view.
import { useEffect, useRef, type RefObject } from 'react';
import { useLanguage } from '../foundation/i18nContext';
import { laterStore } from './laterModules';

const RESIZING_CLASS = 'resizing-side-panel';

function setPaneWidth(px: number): void {
  laterStore<{ setPaneWidthPx?: (px: number) => void }>('cutListSettingsStore')?.getState().setPaneWidthPx?.(px);
}

export function PaneSplitter({ containerRef }: { containerRef: RefObject<HTMLElement | null> }) {
  const { t } = useLanguage();
  const stop = useRef<(() => void) | null>(null);
  useEffect(() => () => stop.current?.(), []);

  const widthAt = (x: number) => x - (containerRef.current?.getBoundingClientRect().left ?? 0);

  const start = (x: number) => {
    stop.current?.();
    const previousCursor = document.body.style.cursor;
    document.body.style.cursor = 'col-resize';
    document.body.classList.add(RESIZING_CLASS);
    setPaneWidth(widthAt(x));
    const onMouseMove = (event: MouseEvent) => setPaneWidth(widthAt(event.clientX));
    const onTouchMove = (event: TouchEvent) => {
      if (event.touches.length !== 1) {
        end();
        return;
      }
      event.preventDefault();
      setPaneWidth(widthAt(event.touches[0].clientX));
    };
    const end = () => {
      window.removeEventListener('mousemove', onMouseMove);
      window.removeEventListener('mouseup', end);
      window.removeEventListener('touchmove', onTouchMove);
      window.removeEventListener('touchend', end);
      document.body.style.cursor = previousCursor;
      document.body.classList.remove(RESIZING_CLASS);
      stop.current = null;
    };
    window.addEventListener('mousemove', onMouseMove);
    window.addEventListener('mouseup', end);
    window.addEventListener('touchmove', onTouchMove, { passive: false });
    window.addEventListener('touchend', end);
    stop.current = end;
  };

  return (
    <div
      className="vs-pane-splitter"
      role="separator"
      aria-orientation="vertical"
      aria-label={t('dialog.paneSplitterAria')}
      onMouseDown={(event) => {
        if (event.button !== 0) return;
        event.preventDefault();
        start(event.clientX);
      }}
      onTouchStart={(event) => {
        if (event.touches.length === 1) start(event.touches[0].clientX);
      }}
    />
  );
}
