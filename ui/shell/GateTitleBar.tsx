import { useFullscreen } from '../platform/useFullscreen';
import { useLanguage } from '../foundation/i18nContext';
import { isMacDesktopHost } from './commandRegistry';
import { WindowButtons, dragRegionProps } from './windowChrome';

const MAC_HOST = isMacDesktopHost();

/** The reduced title bar of the start screens; the whole bar moves the window. */
export function GateTitleBar() {
  const { t } = useLanguage();
  const fullscreen = useFullscreen();
  return (
    <header className="vs-titlebar vs-titlebar--gate" {...dragRegionProps()}>
      {MAC_HOST && !fullscreen ? (
        <div className="vs-titlebar__spacer" />
      ) : (
        <img className="vs-titlebar__icon" src="/app-icon.svg" alt="Varnel" width={28} height={28} draggable={false} />
      )}
      <span className="vs-titlebar__appname">{t('app.name')}</span>
      {!MAC_HOST && <WindowButtons />}
    </header>
  );
}
