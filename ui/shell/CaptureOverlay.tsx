// The layer over the view while capturing: drag a rectangle, then the picture goes to the clipboard.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { useStore } from 'zustand';
import { useLanguage } from '../foundation/i18nContext';
import { t as translate } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { Spinner } from '../foundation/Spinner';
import { CAPTURE_MIN_SIZE_PX, captureImage, type Rect } from './capture';
import { captureModeStore } from './commandRegistry';

interface Drag {
  /** Where the layer was when the drag began; the rectangle is drawn relative to it. */
  originLeft: number;
  originTop: number;
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

function normalised(drag: Drag): Rect {
  return {
    left: Math.min(drag.x0, drag.x1),
    top: Math.min(drag.y0, drag.y1),
    width: Math.abs(drag.x1 - drag.x0),
    height: Math.abs(drag.y1 - drag.y0),
  };
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

export function CaptureOverlay() {
  const { t } = useLanguage();
  const active = useStore(captureModeStore, (s) => s.active);
  const [drag, setDrag] = useState<Drag | null>(null);
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const layer = useRef<HTMLDivElement>(null);

  // a drag ends with the mode
  const [wasActive, setWasActive] = useState(active);
  if (active !== wasActive) {
    setWasActive(active);
    if (!active) setDrag(null);
  }

  // leaving the view (a mode switch) ends the capture mode
  useEffect(() => () => captureModeStore.getState().end(), []);

  useEffect(() => {
    if (!active) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      event.preventDefault();
      if (!busyRef.current) captureModeStore.getState().end();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [active]);

  if (!active) return null;

  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0 || busyRef.current) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    const origin = layer.current?.getBoundingClientRect() ?? { left: 0, top: 0 };
    setDrag({ originLeft: origin.left, originTop: origin.top, x0: event.clientX, y0: event.clientY, x1: event.clientX, y1: event.clientY });
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (!drag || busyRef.current) return;
    setDrag({ ...drag, x1: event.clientX, y1: event.clientY });
  };
  const onPointerUp = async (event: ReactPointerEvent<HTMLDivElement>) => {
    if (!drag || busyRef.current) return;
    const rect = normalised({ ...drag, x1: event.clientX, y1: event.clientY });
    if (rect.width < CAPTURE_MIN_SIZE_PX || rect.height < CAPTURE_MIN_SIZE_PX) {
      setDrag(null);
      return;
    }
    busyRef.current = true;
    setBusy(true);
    try {
      await nextFrame();
      await nextFrame();
      await captureImage(rect);
      notify(translate('toolbar.captureCopied'), { severity: 'success', duration: 3000 });
    } catch (error) {
      console.error('[CaptureOverlay] capture failed:', error);
      const reason = error instanceof Error ? error.message : String(error);
      notify(translate('toolbar.captureFailedTpl', { reason }), { severity: 'error', duration: 6000 });
    } finally {
      busyRef.current = false;
      setBusy(false);
      setDrag(null);
      captureModeStore.getState().end();
    }
  };

  const rect = drag ? normalised(drag) : null;
  return (
    <div
      ref={layer}
      className={`vs-capture${busy ? ' vs-capture--busy' : ''}`}
      data-testid="capture-overlay"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={(e) => void onPointerUp(e)}
    >
      {!rect && !busy && <div className="vs-capture__hint">{t('toolbar.captureHint')}</div>}
      {rect && drag && (
        <div
          className="vs-capture__rect"
          style={{ left: rect.left - drag.originLeft, top: rect.top - drag.originTop, width: rect.width, height: rect.height }}
        />
      )}
      {busy && (
        <div className="vs-capture__busy">
          <Spinner size={16} />
          {t('toolbar.captureProcessing')}
        </div>
      )}
    </div>
  );
}
