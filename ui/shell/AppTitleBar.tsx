// The workspace's own title bar: menus, document title, mode switch, account and settings, window buttons.
import { Box, Film, Printer, Settings, Table2, User } from 'lucide-react';
import { useStore } from 'zustand';
import { useLanguage } from '../foundation/i18nContext';
import { Tooltip } from '../foundation/Tooltip';
import { useFullscreen } from '../platform/useFullscreen';
import { APP_MODES, appModeStore, type AppMode } from '../model/appModeStore';
import { editorStore } from '../model/editorStore';
import { AppMenuBar } from './AppMenuBar';
import { dialogVisibilityStore } from '../project/dialogVisibilityStore';
import { isMacDesktopHost, runCommand } from './commandRegistry';
import { useLaterStore } from './laterModules';
import { documentTitle } from './titleText';
import { useAppMode } from './useShellState';
import { WindowButtons, dragRegionProps } from './windowChrome';

const MAC_HOST = isMacDesktopHost();

const MODE_ICONS: Record<AppMode, typeof Box> = { design: Box, movable: Film, cutlist: Table2, print: Printer };

function ModeSwitch() {
  const { t } = useLanguage();
  const mode = useAppMode();
  return (
    <div className="vs-mode-switch" role="tablist" aria-label={t('app.modeSwitchAria')}>
      {APP_MODES.map((value) => {
        const Icon = MODE_ICONS[value];
        return (
          <button
            key={value}
            type="button"
            role="tab"
            data-mode={value}
            aria-selected={mode === value}
            className="vs-mode-tab"
            onClick={() => appModeStore.getState().setAppMode(value)}
          >
            <Icon size={14} aria-hidden />
            {t(`app.mode.${value}`)}
          </button>
        );
      })}
    </div>
  );
}

interface AuthLike {
  state?: { kind?: string; userName?: string | null; name?: string | null };
}

export function AppTitleBar() {
  const { t } = useLanguage();
  const fullscreen = useFullscreen();
  const dirty = useStore(editorStore, (s) => s.isDirty);
  const path = useStore(dialogVisibilityStore, (s) => s.lastSavedPath);
  const loggedIn = useLaterStore<AuthLike, boolean>('authStateStore', (s) => s.state?.kind === 'logged-in', false);
  const userName = useLaterStore<AuthLike, string>('authStateStore', (s) => s.state?.userName ?? s.state?.name ?? '', '');
  const title = documentTitle(path, dirty, t('common.untitled'));
  return (
    <header className="vs-titlebar" id="app-title-bar">
      {MAC_HOST && !fullscreen ? (
        <div className="vs-drag vs-titlebar__spacer" {...dragRegionProps()} />
      ) : (
        <div className="vs-drag vs-titlebar__icon" {...dragRegionProps()}>
          <img src="/app-icon.svg" alt="Varnel" width={24.5} height={24.5} draggable={false} />
        </div>
      )}
      <AppMenuBar />
      <span className="vs-titlebar__sep" />
      <span className="vs-titlebar__title vs-drag" data-testid="document-title" {...dragRegionProps()}>
        {title}
      </span>
      <div className="vs-titlebar__fill vs-drag" {...dragRegionProps()} />
      <ModeSwitch />
      <div className="vs-titlebar__right vs-drag" {...dragRegionProps()}>
        {loggedIn && userName && (
          <span className="vs-titlebar__user" title={userName}>
            {userName}
          </span>
        )}
        {loggedIn && (
          <Tooltip content={t('app.window.account')} placement="bottom">
            <button type="button" className="vs-round-button" aria-label={t('app.window.account')} onClick={() => void runCommand('file.account')}>
              <User size={15} aria-hidden />
            </button>
          </Tooltip>
        )}
        <Tooltip content={t('settings.title')} placement="bottom">
          <button type="button" className="vs-round-button" aria-label={t('settings.title')} onClick={() => void runCommand('edit.settings')}>
            <Settings size={15} aria-hidden />
          </button>
        </Tooltip>
      </div>
      {!MAC_HOST && <WindowButtons />}
    </header>
  );
}
