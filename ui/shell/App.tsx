// The application root: bars, panels and views laid out per mode, the window guards and the
// libraries loaded at start.
import { lazy, Suspense, useEffect, useRef } from 'react';
import { useStore } from 'zustand';
import { ImportPartDialog } from '../catalog/ImportPartDialog';
import { flushStandardSaves } from '../catalog/standardSaveQueue';
import { isStandardPanelShown } from '../catalog/standardPanelTabs';
import { leftPanelStore } from '../model/leftPanelStore';
import { ConfirmDialogHost } from '../foundation/ConfirmDialogHost';
import { isDesktopHost } from '../platform/desktopHost';
import { SnackbarProvider } from '../foundation/SnackbarProvider';
import { UI_CATALOG_ROUTE, useHashRoute } from '../foundation/useHashRoute';
import { editorStore } from '../model/editorStore';
import { EditorEngine } from '../viewport/EditorEngine';
import { WalkthroughHud } from '../viewport/WalkthroughHud';
import { AppTitleBar } from './AppTitleBar';
import { installBeforeUnloadGuard, installCloseGuard, installPasteGuard, installWindowDropGuard } from './appGuards';
import { CaptureOverlay } from './CaptureOverlay';
import { destroyWindow, forceCloseWindow, subscribeCloseRequests } from './hostWindow';
import { loadMenuDispatcher } from './commandRegistry';
import { laterComponent, useLaterStore } from './laterModules';
import { LaterSlot } from './LaterSlot';
import { LeftPanel } from './LeftPanel';
import { MainToolbar } from './MainToolbar';
import { MovableToolbar } from './MovableToolbar';
import { PaneSplitter } from './PaneSplitter';
import { RightPanel } from './RightPanel';
import {
  ensureDocumentsFolder,
  installLanguageListener,
  loadDiagramFonts,
  loadLocalTextFont,
  loadPaintShelf,
  loadStandardSets,
  loadUserParts,
  openCommandLineProject,
} from './startupLoads';
import { StatusBar } from './StatusBar';
import { TransformToolPalette } from './TransformToolPalette';
import { useAutoSave } from './useAutoSave';
import { useAppMode } from './useShellState';
import { ViewToolbar } from './ViewToolbar';
import { Viewport } from './Viewport';
import { ViewportHomeButton } from './ViewportHomeButton';
import { viewLayoutStore } from './viewLayoutStore';
import './shell.css';

// The developer gallery of the kit; loaded only when its address is opened.
const UiCatalogPage = lazy(() => import('../foundation/UiCatalogPage').then((module) => ({ default: module.UiCatalogPage })));
const PrintModeView = laterComponent('PrintModeView');
const MovableSimulationPanel = laterComponent('MovableSimulationPanel');
const CutListView = laterComponent('CutListView');
const ViewNavPrompt = laterComponent('ViewNavPrompt');
// Dialog hosts of later subsystems, mounted beside the workspace in this order (the
// walk-through display sits between the deflection and the export dialogs).
const DIALOGS_BEFORE_HUD = [
  ['AboutDialog', laterComponent('AboutDialog')],
  ['SettingsDialog', laterComponent('SettingsDialog')],
  ['ShortcutEditorDialog', laterComponent('ShortcutEditorDialog')],
  ['DeflectionDialog', laterComponent('DeflectionDialog')],
] as const;
const DIALOGS_AFTER_HUD = [
  ['StlExportDialogHost', laterComponent('StlExportDialogHost')],
  ['Mp4ExportDialogHost', laterComponent('Mp4ExportDialogHost')],
  ['LaserExportDialogHost', laterComponent('LaserExportDialogHost')],
] as const;
const WelcomeDialog = laterComponent('WelcomeDialog');

function isDirty(): boolean {
  return editorStore.getState().isDirty;
}

async function confirmClose(): Promise<boolean> {
  const { confirmSaveIfDirty } = await loadMenuDispatcher();
  return confirmSaveIfDirty('close');
}

function useStartupEffects(): void {
  useEffect(() => {
    let mounted = true;
    const alive = () => mounted;
    const cleanups: (() => void)[] = [];
    if (isDesktopHost()) {
      cleanups.push(
        installCloseGuard({
          isDirty,
          confirmClose,
          destroy: destroyWindow,
          forceClose: forceCloseWindow,
          subscribe: subscribeCloseRequests,
          flushPendingWrites: flushStandardSaves,
        }),
      );
    }
    // the autosave timer is the hook beside this effect
    cleanups.push(installPasteGuard());
    void ensureDocumentsFolder().catch((error) => console.warn('[App] documents folder:', error));
    void loadDiagramFonts().catch((error) => console.warn('[App] diagram fonts:', error));
    void loadStandardSets(alive);
    cleanups.push(installLanguageListener());
    void loadUserParts(alive);
    void loadPaintShelf(alive);
    void loadLocalTextFont(alive);
    void openCommandLineProject(alive);
    return () => {
      mounted = false;
      cleanups.reverse().forEach((cleanup) => cleanup());
    };
  }, []);

  // These hold for every mode, so they live here and not in the 3D view.
  useEffect(() => installBeforeUnloadGuard(isDirty), []);
  useEffect(() => installWindowDropGuard(), []);
}

function ContentRow() {
  const mode = useAppMode();
  const rightOpen = useStore(viewLayoutStore, (s) => s.rightPanelOpen);
  const paneWidth = useLaterStore<{ paneWidthPx?: number }, number>('cutListSettingsStore', (s) => s.paneWidthPx ?? 640, 640);
  const row = useRef<HTMLDivElement>(null);

  let content;
  if (mode === 'print') {
    content = <div className="vs-fill"><LaterSlot name="PrintModeView" component={PrintModeView} /></div>;
  } else if (mode === 'movable') {
    content = (
      <>
        <LaterSlot name="MovableSimulationPanel" component={MovableSimulationPanel} />
        <div className="vs-viewport-area" key="movable">
          <Viewport />
          <TransformToolPalette />
          <ViewportHomeButton />
        </div>
      </>
    );
  } else if (mode === 'cutlist') {
    content = (
      <>
        <div className="vs-cutlist-pane" style={{ width: paneWidth }} key="cutlist">
          <Viewport />
        </div>
        <PaneSplitter containerRef={row} />
        <div className="vs-fill"><LaterSlot name="CutListView" component={CutListView} /></div>
      </>
    );
  } else {
    content = (
      <>
        <div className="vs-viewport-area" key="design">
          <Viewport />
          <div className="vs-vignette" />
          <LeftPanel />
          <TransformToolPalette />
          <ViewportHomeButton />
          <CaptureOverlay />
        </div>
        <ImportPartDialog />
      </>
    );
  }
  return (
    <div className="vs-content" ref={row} id="content-row" data-mode={mode}>
      {content}
      {rightOpen && mode !== 'movable' && mode !== 'print' && <RightPanel />}
    </div>
  );
}

function Workspace() {
  const mode = useAppMode();
  return (
    <div className="vs-app" id="app" data-mode={mode}>
      <AppTitleBar />
      {mode !== 'print' && mode !== 'movable' && <MainToolbar />}
      {mode === 'design' && <ViewToolbar />}
      {mode === 'movable' && <MovableToolbar />}
      <ContentRow />
      <StatusBar />
      <LaterSlot name="ViewNavPrompt" component={ViewNavPrompt} />
    </div>
  );
}

export function App() {
  const mode = useAppMode();
  const manipulators = mode === 'design' || mode === 'movable';
  useEffect(() => {
    // the standard panel, opened out, keeps them hidden (it mounts before this runs)
    EditorEngine.getInstance().setManipulatorVisible(manipulators && !isStandardPanelShown(leftPanelStore.getState()));
  }, [manipulators]);
  const route = useHashRoute();
  useStartupEffects();
  useAutoSave();
  return (
    <SnackbarProvider>
      {route === UI_CATALOG_ROUTE ? (
        <Suspense fallback={null}>
          <UiCatalogPage />
        </Suspense>
      ) : (
        <Workspace />
      )}
      {DIALOGS_BEFORE_HUD.map(([name, Component]) => (
        <LaterSlot key={name} name={name} component={Component} />
      ))}
      <WalkthroughHud />
      {DIALOGS_AFTER_HUD.map(([name, Component]) => (
        <LaterSlot key={name} name={name} component={Component} />
      ))}
      <ConfirmDialogHost />
      <LaterSlot name="WelcomeDialog" component={WelcomeDialog} />
    </SnackbarProvider>
  );
}
