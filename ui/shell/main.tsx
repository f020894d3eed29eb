// The page entry. Loading the modules sets up, in order, the translations with the stored
// language, the preferences and the theme; `main` then joins the parts and renders the start
// component.
import '../foundation/i18n';
import '../foundation/settingsStore';
import '../foundation/theme';
import '../foundation/ui.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { isDesktopHost } from '../platform/desktopHost';
import { LanguageProvider } from '../foundation/i18nContext';
import { dialogVisibilityStore } from '../project/dialogVisibilityStore';
import { AppStart } from './AppStart';
import { preloadMenuDispatcher } from './commandRegistry';
import { composeApplication } from './composition';
import { cliFileArgument, getCliMatches } from './hostWindow';

// The web view's own context menu never shows; the page draws its own menus.
window.addEventListener('contextmenu', (event) => event.preventDefault());

async function suppressWelcomeWhenFileGiven(): Promise<void> {
  if (!isDesktopHost()) return;
  try {
    if (cliFileArgument(await getCliMatches())) dialogVisibilityStore.getState().suppressWelcomeForFileOpen();
  } catch (error) {
    console.warn('[main] 起動時 CLI 引数の判定に失敗:', error);
  }
}

export async function main(): Promise<void> {
  composeApplication();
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
  preloadMenuDispatcher();
}

void main();
