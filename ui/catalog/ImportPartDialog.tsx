// The import panel, docked at the right edge of the viewport: a model file becomes a part of
// the user's library, shown at its real size in the view while unit and up axis are chosen.
import { useEffect, useMemo, useState, type ComponentType, type PointerEvent as ReactPointerEvent } from 'react';
import { X } from 'lucide-react';
import { useStore } from 'zustand';
import { Button, IconButton, LoadingButton } from '../foundation/Button';
import { ColorField } from '../foundation/ColorField';
import { FormRow } from '../foundation/FormRow';
import { useLanguage } from '../foundation/i18nContext';
import { SegmentedControl } from '../foundation/SegmentedControl';
import { Switch } from '../foundation/Switch';
import { useKeyLayer } from '../foundation/useKeyLayer';
import { appModeStore } from '../model/appModeStore';
import { leftPanelStore } from '../model/leftPanelStore';
import { readPreference, writePreference } from '../model/preferenceStorage';
import { EditorEngine } from '../viewport/EditorEngine';
import { importPanelStore } from './importPanelStore';
import { applyMeshUnitAndAxis, meshBounds, type MeshUnit, type UpAxis } from './meshImport';
import { chooseModelFile } from './modelFileChoice';
import {
  aabbText, baseNameOf, byteSizeText, clampPanelWidth, colorFromHex, DEFAULT_IMPORT_COLOR, IMPORT_PANEL_WIDTH_KEY, importPart, materialSummary,
  panelWidthFromPreference, readModelFile, type LoadedModel,
} from './partImport';
import { createImportBody, holderOf, placeImportBody, recolorImportBody } from './importPreviewObject';
import { DEFAULT_PART_COLOR } from './partMesh';
import { disposeObjectTree } from '../viewport/meshDisposal';
import { renderObjectThumbnail } from './partThumbnail';
import { folderChoices, PartFolderSelect } from './PartFolderSelect';
import { normalizeUserCategory } from './userCategory';
import { userPartsStore } from './userPartsStore';
import './catalog.css';

type Tab = 'catalog' | 'file';

/** The online catalogue tab, when the catalogue is part of this build. */
let catalogTab: ComponentType | null = null;
export function setImportCatalogTab(tab: ComponentType | null): void {
  catalogTab = tab;
}

// the folder is kept from one opening of the panel to the next
let lastFolder = '';

const UNITS: MeshUnit[] = ['mm', 'cm', 'm', 'inch'];
const UNIT_KEYS: Record<MeshUnit, string> = { mm: 'import.unitMm', cm: 'import.unitCm', m: 'import.unitM', inch: 'import.unitInch' };

function closePanel(): void {
  importPanelStore.getState().closePanel();
}

export function ImportPartDialog() {
  const open = useStore(importPanelStore, (s) => s.open);
  return open ? <ImportPanel /> : null;
}

function ImportPanel() {
  const { t } = useLanguage();
  const parts = useStore(userPartsStore, (s) => s.parts);
  const [tab, setTab] = useState<Tab>(catalogTab ? 'catalog' : 'file');
  const [model, setModel] = useState<LoadedModel | null>(null);
  const [name, setName] = useState('');
  const [folder, setFolder] = useState(() => lastFolder);
  const [extraFolders, setExtraFolders] = useState<string[]>([]);
  const [remarks, setRemarks] = useState('');
  const [unit, setUnit] = useState<MeshUnit>('mm');
  const [upAxis, setUpAxis] = useState<UpAxis>('y');
  const [color, setColor] = useState(DEFAULT_IMPORT_COLOR);
  const [noOutline, setNoOutline] = useState(false);
  const [busy, setBusy] = useState(false);
  const [width, setWidth] = useState(() => panelWidthFromPreference(readPreference(IMPORT_PANEL_WIDTH_KEY)));
  const userPartFolders = parts.map((p) => p.category ?? '');

  useKeyLayer(true, closePanel);
  useEffect(() => {
    lastFolder = folder;
  }, [folder]);

  // leaving the design mode or the standard tab closes the panel
  useEffect(() => {
    const offMode = appModeStore.subscribe((s) => {
      if (s.appMode !== 'design') closePanel();
    });
    const offTab = leftPanelStore.subscribe((s, before) => {
      if (before.activeTab === 'standard' && s.activeTab !== 'standard') closePanel();
    });
    return () => {
      offMode();
      offTab();
    };
  }, []);

  // The model in the view: built once per model (and outline choice) in its own units, then
  // scaled, turned and coloured in place; the view holds it in a holder it moves and spins.
  const ownColor = model?.mesh.color;
  const body = useMemo(
    () => (tab === 'file' && model ? createImportBody(model.mesh, ownColor ?? DEFAULT_PART_COLOR, noOutline) : null),
    [tab, model, ownColor, noOutline],
  );
  useEffect(() => {
    if (!body) return;
    // replacing the body (or leaving) frees it
    return () => disposeObjectTree(body);
  }, [body]);
  useEffect(() => {
    if (!body || ownColor) return;
    recolorImportBody(body, colorFromHex(color));
  }, [body, ownColor, color]);
  useEffect(() => {
    if (!body) return;
    const engine = EditorEngine.getInstance();
    placeImportBody(body, unit, upAxis);
    const holder = holderOf(body);
    engine.setImportPreviewMesh(holder);
    return () => {
      // the view frees what it shows: take the body out first, it may be shown again
      holder.remove(body);
      engine.clearImportPreview();
    };
  }, [body, unit, upAxis]);

  const chooseFile = async () => {
    const chosen = await chooseModelFile();
    if (!chosen) return;
    setBusy(true);
    try {
      const loaded = await readModelFile(chosen.bytes, chosen.fileName, chosen.sidecarResolver);
      if (!loaded) return;
      setModel(loaded);
      setName((current) => (current.trim() === '' ? baseNameOf(loaded.fileName) : current));
      if (loaded.transparent) setNoOutline(true);
    } finally {
      setBusy(false);
    }
  };

  const submit = async () => {
    if (!model || busy) return;
    setBusy(true);
    // the thumbnail is drawn from the preview's own mesh, so a large model is built once
    const shown = body;
    const thumbnail = shown ? async () => renderObjectThumbnail(holderOf(shown.clone())) : undefined;
    // a folder no longer offered (its last part deleted) falls back to the default folder
    const offered = folderChoices(userPartFolders, extraFolders).includes(normalizeUserCategory(folder));
    const part = await importPart(model, { name, folder: offered ? folder : '', remarks, unit, upAxis, color, noOutline }, thumbnail);
    setBusy(false);
    if (part) closePanel();
  };

  const startResize = (event: ReactPointerEvent<HTMLDivElement>) => {
    event.preventDefault();
    const startX = event.clientX;
    const startWidth = width;
    let latest = startWidth;
    const move = (e: PointerEvent) => {
      latest = clampPanelWidth(startWidth + (startX - e.clientX));
      setWidth(latest);
    };
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      writePreference(IMPORT_PANEL_WIDTH_KEY, String(latest));
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };

  const Catalog = catalogTab;
  const extent = model ? meshBounds(applyMeshUnitAndAxis(model.mesh, { unit, upAxis })) : null;
  const summary = materialSummary(model?.mesh.materials);

  return (
    <aside className="vs-import-panel" style={{ width }} aria-label={t('import.title')} data-testid="import-panel">
      <div className="vs-import-panel__resize" role="separator" aria-orientation="vertical" aria-label={t('import.resizeAria')} onPointerDown={startResize} />
      <header className="vs-import-panel__head">
        <h2>{t('import.title')}</h2>
        <IconButton aria-label={t('import.closeAria')} onClick={closePanel}>
          <X size={15} aria-hidden />
        </IconButton>
      </header>
      {Catalog && (
        <div className="vs-import-panel__tabs" role="tablist">
          {(['catalog', 'file'] as const).map((id) => (
            <button key={id} type="button" role="tab" aria-selected={tab === id} className={tab === id ? 'is-active' : ''} onClick={() => setTab(id)}>
              {t(id === 'catalog' ? 'import.tabCatalog' : 'import.tabFile')}
            </button>
          ))}
        </div>
      )}
      {tab === 'catalog' && Catalog ? (
        <div className="vs-import-panel__body"><Catalog /></div>
      ) : (
        <div className="vs-import-panel__body">
          <FormRow label={t('import.fileFieldLabel')}>
            <div className="vs-import-panel__file">
              <Button size="sm" onClick={() => void chooseFile()} disabled={busy} data-testid="import-choose-file">
                {t('import.fileSelectButton')}
              </Button>
              {/* file names are shown as text, never as markup */}
              <span className="vs-import-panel__filename">{model ? model.fileName : t('import.fileNoneSelected')}</span>
            </div>
          </FormRow>
          {extent && (
            <>
              <FormRow label={t('import.aabbLabel')} description={t('import.aabbHint')}>
                <span data-testid="import-aabb">{aabbText(extent)}</span>
              </FormRow>
              {summary && (
                <FormRow label={t('import.materialLabel')}>
                  <span>{t('import.materialSummaryTpl', { matCount: summary.matCount, texCount: summary.texCount, size: byteSizeText(summary.bytes) })}</span>
                  {summary.bytes > 1024 * 1024 && <p className="vs-import-panel__warn">{t('import.materialLargeWarn')}</p>}
                </FormRow>
              )}
            </>
          )}
          <FormRow label={t('import.nameField')}>
            <input type="text" value={name} placeholder={t('import.namePlaceholder')} onChange={(e) => setName(e.target.value)} disabled={busy} aria-label={t('import.nameField')} />
          </FormRow>
          <FormRow label={t('import.folderField')}>
            <PartFolderSelect
              value={folder}
              onChange={setFolder}
              userPartFolders={userPartFolders}
              extraFolders={extraFolders}
              onAddExtraFolder={(f) => setExtraFolders((list) => [...list, f])}
              disabled={busy}
            />
          </FormRow>
          <FormRow label={t('import.unitField')}>
            <SegmentedControl value={unit} onChange={setUnit} ariaLabel={t('import.unitField')} disabled={busy} options={UNITS.map((u) => ({ value: u, label: t(UNIT_KEYS[u]) }))} />
          </FormRow>
          <FormRow label={t('import.upAxisField')}>
            <SegmentedControl
              value={upAxis}
              onChange={setUpAxis}
              ariaLabel={t('import.upAxisField')}
              disabled={busy}
              options={[{ value: 'y', label: t('import.upAxisY') }, { value: 'z', label: t('import.upAxisZ') }]}
            />
          </FormRow>
          <FormRow label={t('import.colorField')} description={ownColor ? t('import.gltfColorNote') : undefined}>
            <ColorField value={color} onChange={setColor} ariaLabel={t('import.colorField')} disabled={busy || ownColor !== undefined} />
          </FormRow>
          <FormRow label={t('import.noOutlineField')} description={model?.transparent ? t('import.noOutlineTransparentHint') : t('import.noOutlineHint')}>
            <Switch checked={noOutline} onChange={setNoOutline} disabled={busy} />
          </FormRow>
          <FormRow label={t('import.remarksField')}>
            <textarea rows={2} value={remarks} onChange={(e) => setRemarks(e.target.value)} disabled={busy} aria-label={t('import.remarksField')} />
          </FormRow>
          <footer className="vs-import-panel__actions">
            <Button onClick={closePanel}>{t('import.cancelLabel')}</Button>
            <LoadingButton variant="primary" loading={busy} loadingLabel={t('import.importingLabel')} disabled={!model || busy} onClick={() => void submit()} data-testid="import-submit">
              {t('import.importButtonLabel')}
            </LoadingButton>
          </footer>
        </div>
      )}
    </aside>
  );
}
