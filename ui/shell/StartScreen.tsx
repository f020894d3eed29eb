import { isDesktopHost } from '../foundation/desktopHost';

// Shown until the application root takes over the page.
export function StartScreen() {
  return (
    <main
      id="start-screen"
      data-desktop-host={isDesktopHost() ? 'true' : 'false'}
      style={{
        height: '100vh',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        fontFamily: 'system-ui, sans-serif',
        background: '#f4efe8',
        color: '#3b2a1a',
        margin: 0,
      }}
    >
      <img src="/app-icon.svg" alt="" width={96} height={96} />
      <h1 style={{ fontWeight: 600, margin: '16px 0 4px' }}>Varnel</h1>
      <p style={{ margin: 0, opacity: 0.7 }}>4.1.6</p>
    </main>
  );
}
