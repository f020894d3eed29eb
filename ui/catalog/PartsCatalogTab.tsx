// The "From catalog" tab of the import panel: the online parts catalogue by category; a click
// loads a part into the view, Import stores it in the user's library. Names from the feeds
// are shown as text only.
import { useEffect, useRef, useState } from 'react';
import { useStore } from 'zustand';
import { Button, LoadingButton } from '../foundation/Button';
import { FormRow } from '../foundation/FormRow';
import { useLanguage } from '../foundation/i18nContext';
import type { UiLanguage } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { Spinner } from '../foundation/Spinner';
import { EditorEngine } from '../viewport/EditorEngine';
import { fetchPartsCategory, fetchPartsIndex, type CatalogName, type PartsIndex, type PartsIndexItem } from './catalogFeeds';
import { commitCatalogPart } from './catalogPartCommit';
import { loadCatalogPart, type LoadedCatalogPart } from './catalogPartLoad';
import { holderOf } from './importPreviewObject';
import { PartFolderSelect } from './PartFolderSelect';
import { createPartObject, DEFAULT_PART_COLOR } from './partMesh';
import { userPartsStore } from './userPartsStore';
import './partsCatalog.css';

export const ALL_CATEGORIES = '__all__';

type LoadState = { status: 'loading' } | { status: 'success'; index: PartsIndex } | { status: 'error'; message: string };

/** A feed name in the interface language: English when the interface is and the feed has it. */
export function catalogNameText(name: CatalogName, language: UiLanguage): string {
  return language === 'en' && name.en ? name.en : name.ja;
}

const reasonOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function PartsCatalogTab({ active = true }: { active?: boolean }) {
  const { t, language } = useLanguage();
  const parts = useStore(userPartsStore, (s) => s.parts);
  const [state, setState] = useState<LoadState>({ status: 'loading' });
  const [category, setCategory] = useState(ALL_CATEGORIES);
  const [folder, setFolder] = useState('');
  const [extraFolders, setExtraFolders] = useState<string[]>([]);
  const [selected, setSelected] = useState<PartsIndexItem | null>(null);
  const [loaded, setLoaded] = useState<LoadedCatalogPart | null>(null);
  const [loadingId, setLoadingId] = useState<string | null>(null);
  const [committing, setCommitting] = useState(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  useEffect(() => {
    if (!active || state.status !== 'loading') return;
    let current = true;
    fetchPartsIndex().then(
      (index) => {
        if (current) setState({ status: 'success', index });
      },
      (error: unknown) => {
        console.error('[PartsCatalogTab] fetchPartsIndex failed:', error);
        if (current) setState({ status: 'error', message: reasonOf(error) });
      },
    );
    return () => {
      current = false;
    };
  }, [active, state.status]);

  // the loaded part stands in the view while the tab is shown
  useEffect(() => {
    if (!active || !loaded) return;
    const mesh = loaded.previewMesh;
    const engine = EditorEngine.getInstance();
    engine.setImportPreviewMesh(holderOf(createPartObject(mesh, { color: mesh.color ?? DEFAULT_PART_COLOR })));
    return () => engine.clearImportPreview();
  }, [active, loaded]);

  const failed = (where: string, error: unknown) => {
    console.error(where, error);
    notify(t('import.catalogImportFailedTpl', { reason: reasonOf(error) }), { severity: 'error', duration: 6000 });
  };

  const choose = async (item: PartsIndexItem) => {
    if (loaded && selected?.id === item.id) {
      setSelected(null);
      setLoaded(null);
      return;
    }
    setLoadingId(item.id);
    try {
      const detail = (await fetchPartsCategory(item.categoryId)).items.find((d) => d.id === item.id);
      if (!detail) {
        notify(t('import.catalogImportFailedTpl', { reason: item.id }), { severity: 'error', duration: 6000 });
        return;
      }
      const part = await loadCatalogPart(detail);
      if (!mounted.current) return;
      setSelected(item);
      setLoaded(part);
    } catch (error) {
      failed('[PartsCatalogTab] preview load failed:', error);
    } finally {
      if (mounted.current) setLoadingId(null);
    }
  };

  const commit = async () => {
    if (!loaded || committing) return;
    setCommitting(true);
    try {
      const result = await commitCatalogPart(loaded, folder);
      notify(
        result.kind === 'variant'
          ? t('import.catalogImportedSetTpl', { name: result.name, count: result.parts.length })
          : t('import.catalogImportedTpl', { name: result.name }),
        { severity: 'success' },
      );
      // the parts are listed for now, but would be gone after a restart
      if (result.unsaved > 0) notify(t('dialog.partImportSaveFailed'), { severity: 'warning', duration: 6000 });
      if (mounted.current) {
        setSelected(null);
        setLoaded(null);
      }
    } catch (error) {
      failed('[PartsCatalogTab] commit failed:', error);
    } finally {
      if (mounted.current) setCommitting(false);
    }
  };

  if (state.status === 'loading') {
    return (
      <div className="vs-parts-catalog__status" data-testid="parts-catalog-loading">
        <Spinner size={20} />
        <span>{t('import.catalogLoading')}</span>
      </div>
    );
  }
  if (state.status === 'error') {
    return (
      <div className="vs-parts-catalog__status" data-testid="parts-catalog-error">
        <strong>{t('import.catalogLoadError')}</strong>
        <span>{t('import.catalogLoadErrorHint')}</span>
        <Button onClick={() => setState({ status: 'loading' })} data-testid="parts-catalog-retry">
          {t('import.catalogRetry')}
        </Button>
      </div>
    );
  }

  const { index } = state;
  const categories = [...index.categories].sort((a, b) => a.order - b.order);
  const shown = category === ALL_CATEGORIES ? index.items : index.items.filter((item) => item.categoryId === category);
  const busy = loadingId !== null || committing;
  const hasVariant = shown.some((item) => item.kind === 'variant');

  return (
    <div className="vs-parts-catalog" data-testid="parts-catalog">
      <div className="vs-parts-catalog__categories" role="group">
        {[{ id: ALL_CATEGORIES, label: t('import.catalogCategoryAll') }, ...categories.map((c) => ({ id: c.id, label: catalogNameText(c.name, language) }))].map(
          ({ id, label }) => (
            <Button key={id} size="sm" active={category === id} aria-pressed={category === id} onClick={() => setCategory(id)}>
              {label}
            </Button>
          ),
        )}
      </div>
      <FormRow label={t('import.folderField')}>
        <PartFolderSelect
          value={folder}
          onChange={setFolder}
          userPartFolders={parts.map((p) => p.category ?? '')}
          extraFolders={extraFolders}
          onAddExtraFolder={(f) => setExtraFolders((list) => [...list, f])}
          disabled={committing}
        />
      </FormRow>
      {hasVariant && <p className="vs-parts-catalog__note">{`● ${t('import.folderAutoForSet')}`}</p>}
      <div className="vs-parts-catalog__selection">
        <span className="vs-parts-catalog__chosen" data-testid="parts-catalog-chosen">
          {selected && loaded ? catalogNameText(selected.name, language) : t('import.previewPlaceholder')}
        </span>
        <LoadingButton
          variant="primary"
          size="sm"
          loading={committing}
          loadingLabel={t('import.catalogImporting')}
          disabled={!loaded || busy}
          onClick={() => void commit()}
          data-testid="parts-catalog-commit"
        >
          {t('import.previewCommit')}
        </LoadingButton>
      </div>
      {shown.length === 0 ? (
        <p className="vs-parts-catalog__empty">{t('import.catalogEmpty')}</p>
      ) : (
        <div className="vs-parts-catalog__grid">
          {shown.map((item) => {
            const isLoading = loadingId === item.id;
            const isSelected = selected?.id === item.id && loaded !== null;
            return (
              <button
                key={`${item.categoryId}/${item.id}`}
                type="button"
                className={`vs-parts-catalog__item${isSelected ? ' is-selected' : ''}`}
                aria-pressed={isSelected}
                disabled={busy && !isLoading}
                aria-busy={isLoading || undefined}
                data-item-id={item.id}
                onClick={() => {
                  if (!busy) void choose(item);
                }}
              >
                {item.thumbnailUrl ? <img src={item.thumbnailUrl} alt="" loading="lazy" /> : <span className="vs-parts-catalog__noimage" />}
                <span className="vs-parts-catalog__name">{catalogNameText(item.name, language)}</span>
                {item.kind === 'variant' && item.fileCount > 1 && (
                  <span className="vs-parts-catalog__badge">{t('import.catalogVariantBadgeTpl', { count: item.fileCount })}</span>
                )}
                {isLoading && <Spinner size={16} />}
              </button>
            );
          })}
        </div>
      )}
    </div>
  );
}
