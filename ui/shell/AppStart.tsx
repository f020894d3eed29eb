// The start component: the application root with its fade-in, the account and update dialogs.
import { useEffect, useState } from 'react';
import { isDesktopHost } from '../platform/desktopHost';
import { App } from './App';
import { laterComponent, laterExport, useLaterStore } from './laterModules';
import { LaterSlot } from './LaterSlot';

const AccountDialogHost = laterComponent('AccountDialogHost');
const UpdateAvailableDialog = laterComponent<{ open: boolean; update: unknown; onLater: () => void }>('UpdateAvailableDialog');

export function AppStart() {
  const [update, setUpdate] = useState<unknown>(null);
  const [later, setLater] = useState(false);
  const loggedIn = useLaterStore<{ state?: { kind?: string } }, boolean>('authStateStore', (s) => s.state?.kind === 'logged-in', false);

  useEffect(() => {
    let mounted = true;
    void (async () => {
      try {
        // one check per launch: the check itself remembers its result
        const check = await laterExport<() => Promise<unknown>>('welcome', 'runUpdateCheckOnce');
        if (typeof check !== 'function') return;
        const result = await check();
        if (mounted) setUpdate(result ?? null);
      } catch (error) {
        console.warn('[AppStart] update check failed:', error);
      }
    })();
    return () => {
      mounted = false;
    };
  }, []);

  return (
    // the root of the start component tells end-to-end tests where the page runs
    <div className="vs-start" id="start-screen" data-desktop-host={isDesktopHost() ? 'true' : 'false'}>
      <App />
      {loggedIn && <LaterSlot name="AccountDialogHost" component={AccountDialogHost} />}
      {update !== null && !later && (
        <LaterSlot name="UpdateAvailableDialog" component={UpdateAvailableDialog} props={{ open: true, update, onLater: () => setLater(true) }} />
      )}
    </div>
  );
}
