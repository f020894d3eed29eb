// The loading screen: the start title bar, the logo, a spinner and the version.
import { useEffect, useState } from 'react';
import { useLanguage } from '../foundation/i18nContext';
import { Spinner } from '../foundation/Spinner';
import { useThemeLogo } from '../foundation/theme';
import { GateTitleBar } from './GateTitleBar';
import { getAppVersion } from './hostWindow';

export const FALLBACK_VERSION = '0.1.0';

export function StartupSplash() {
  const { t } = useLanguage();
  const logo = useThemeLogo();
  const [version, setVersion] = useState(FALLBACK_VERSION);
  useEffect(() => {
    let alive = true;
    void getAppVersion().then((reported) => {
      if (alive && reported) setVersion(reported);
    });
    return () => {
      alive = false;
    };
  }, []);
  return (
    <div className="vs-splash" id="startup-splash">
      <GateTitleBar />
      <div className="vs-splash__body">
        <img className="vs-splash__logo" src={logo} alt={t('app.name')} />
        <Spinner size={28} />
        <div className="vs-splash__version">{t('about.version', { version })}</div>
      </div>
    </div>
  );
}
