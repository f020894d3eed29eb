// Pieces both title bars share: drag regions and the window buttons.
import { useEffect, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { Copy, Minus, Square, X } from 'lucide-react';
import { useLanguage } from '../foundation/i18nContext';
import { closeWindow, isWindowMaximized, minimizeWindow, startWindowDrag, toggleMaximizeWindow } from './hostWindow';

/** Pressing and dragging on the region itself (not on a control inside it) moves the window. */
export function dragRegionProps() {
  return {
    'data-drag-region': '',
    onMouseDown(event: ReactMouseEvent<HTMLElement>) {
      if (event.button !== 0) return;
      const target = event.target as HTMLElement;
      if (target.closest('button, a, input, select, textarea, [role="menuitem"], [role="tab"]')) return;
      void startWindowDrag();
    },
  };
}

/** Whether the host window is maximised: asked at mount and on every page resize. */
export function useWindowMaximized(): boolean {
  const [maximized, setMaximized] = useState(false);
  useEffect(() => {
    let alive = true;
    const ask = () => {
      void isWindowMaximized().then((value) => {
        if (alive) setMaximized(value);
      });
    };
    ask();
    window.addEventListener('resize', ask);
    return () => {
      alive = false;
      window.removeEventListener('resize', ask);
    };
  }, []);
  return maximized;
}

export function WindowButtons() {
  const { t } = useLanguage();
  const maximized = useWindowMaximized();
  const maximizeLabel = maximized ? t('app.window.restore') : t('app.window.maximize');
  return (
    <div className="vs-window-buttons">
      <button type="button" className="vs-window-button" aria-label={t('app.window.minimize')} title={t('app.window.minimize')} onClick={() => void minimizeWindow()}>
        <Minus size={15} aria-hidden />
      </button>
      <button type="button" className="vs-window-button" aria-label={maximizeLabel} title={maximizeLabel} onClick={() => void toggleMaximizeWindow()}>
        {maximized ? <Copy size={13} aria-hidden /> : <Square size={13} aria-hidden />}
      </button>
      <button
        type="button"
        className="vs-window-button vs-window-button--close"
        aria-label={t('app.window.close')}
        title={t('app.window.close')}
        onClick={() => void closeWindow()}
      >
        <X size={16} aria-hidden />
      </button>
    </div>
  );
}
