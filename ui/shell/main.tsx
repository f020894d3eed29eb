// The page entry. Loading the modules sets up, in order, the translations with the stored
// language, the preferences and the theme.
import '../foundation/i18n';
import { applyShortcutOverridesFromSettings } from '../foundation/settingsStore';
import '../platform/hostLinks';
import '../foundation/theme';
import '../foundation/ui.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { isDesktopHost } from '../foundation/desktopHost';
import { LanguageProvider } from '../foundation/i18nContext';
import { AppStart } from './AppStart';
import { runShortcutKeyEvent } from './commandRegistry';
import { getEngine } from './engineAccess';
import type { AppMode } from '../model/appModeStore';
import { cliFileArgument, getCliMatches } from './hostWindow';
import { laterExport, laterStore } from './laterModules';

// The web view's own context menu never shows; the page draws its own menus.
window.addEventListener('contextmenu', (event) => event.preventDefault());

interface WelcomeSwitch {
  suppressWelcomeForFileOpen?: () => void;
}

async function suppressWelcomeWhenFileGiven(): Promise<void> {
  if (!isDesktopHost()) return;
  try {
    if (!cliFileArgument(await getCliMatches())) return;
    const store = laterStore<WelcomeSwitch>('dialogVisibilityStore')?.getState() ?? (await laterExport<{ getState(): WelcomeSwitch }>('project', 'dialogVisibilityStore'))?.getState();
    store?.suppressWelcomeForFileOpen?.();
  } catch (error) {
    console.warn('[main] 起動時 CLI 引数の判定に失敗:', error);
  }
}

export async function main(): Promise<void> {
  applyShortcutOverridesFromSettings();
  // keys reach the registry through the engine's key handler
  getEngine()?.setCommandKeyHandler?.((event, mode) => runShortcutKeyEvent(event, mode as AppMode));
  await suppressWelcomeWhenFileGiven();
  const container = document.getElementById('root');
  if (!container) return;
  createRoot(container).render(
    <StrictMode>
      <LanguageProvider>
        <AppStart />
      </LanguageProvider>
    </StrictMode>,
  );
}

void main();
