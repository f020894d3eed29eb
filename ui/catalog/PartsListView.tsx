// The "parts" tab of the standard panel: the built-in mesh parts and the user's own folders.
// A chosen part spins in the placement preview; Add (or a double click) drops it into the scene.
import { useEffect, useMemo, useState } from 'react';
import { ChevronDown, ChevronRight, X } from 'lucide-react';
import { useStore } from 'zustand';
import { Button, IconButton } from '../foundation/Button';
import { useLanguage } from '../foundation/i18nContext';
import { Tooltip } from '../foundation/Tooltip';
import { leftPanelStore } from '../model/leftPanelStore';
import { PreviewSpace } from '../viewport/previewSpace';
import { importPanelStore } from './importPanelStore';
import { getPartsCatalogWithUserParts } from './partLibrary';
import { addPreviewedPolygon, deleteUserPartAsked } from './partsListActions';
import { checkedThumbnail } from './userPartRecord';
import { userPartIdFromModelName, userPartsStore } from './userPartsStore';
import './catalog.css';

export function PartsListView() {
  const { t, language } = useLanguage();
  const parts = useStore(userPartsStore, (s) => s.parts);
  // the catalogue follows the language and the user's parts
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const catalog = useMemo(() => getPartsCatalogWithUserParts(), [language, parts]);
  const [openIds, setOpenIds] = useState<ReadonlySet<string>>(() => new Set());
  const [selected, setSelected] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const select = (modelName: string | null) => {
    setSelected(modelName);
    if (modelName) PreviewSpace.getInstance().setPolygon(modelName);
    else PreviewSpace.peekInstance()?.clearStandard();
  };

  // leaving the expanded standard tab clears the choice; unmounting clears the preview
  useEffect(() => {
    const shown = (s: { activeTab: string; mode: string }) => s.activeTab === 'standard' && s.mode === 'expanded';
    const off = leftPanelStore.subscribe((state, before) => {
      if (shown(before) && !shown(state)) {
        setSelected(null);
        PreviewSpace.peekInstance()?.clearStandard();
      }
    });
    return () => {
      off();
      PreviewSpace.peekInstance()?.clearStandard();
    };
  }, []);

  const toggle = (id: string) => {
    const category = catalog.categories.find((c) => c.id === id);
    const next = new Set(openIds);
    if (next.has(id)) {
      next.delete(id);
    } else {
      next.add(id);
      const first = category?.entries[0];
      if (first && !category.entries.some((e) => e.modelName === selected)) select(first.modelName);
    }
    setOpenIds(next);
  };

  const add = async (modelName = selected) => {
    if (!modelName || busy) return;
    if (modelName !== selected) select(modelName);
    setBusy(true);
    try {
      await addPreviewedPolygon();
      setSelected(null);
    } finally {
      setBusy(false);
    }
  };

  const remove = async (id: string) => {
    const deleted = await deleteUserPartAsked(id);
    if (deleted && selected && userPartIdFromModelName(selected) === id) select(null);
  };

  const selectedLabel = catalog.categories.flatMap((c) => c.entries).find((e) => e.modelName === selected)?.label ?? '';

  return (
    <div className="vs-parts-list" data-testid="parts-list">
      <div className="vs-parts-list__scroll">
        {catalog.categories.length === 0 && <p>{t('parts.empty')}</p>}
        {catalog.categories.map((category) => {
          const isOpen = openIds.has(category.id);
          return (
            <section key={category.id}>
              <button type="button" className="vs-parts-list__header" aria-expanded={isOpen} onClick={() => toggle(category.id)}>
                {isOpen ? <ChevronDown size={14} aria-hidden /> : <ChevronRight size={14} aria-hidden />}
                <span>{category.label}</span>
              </button>
              {isOpen &&
                category.entries.map((entry) => {
                  const userId = userPartIdFromModelName(entry.modelName);
                  const thumbnail = userId ? checkedThumbnail(userPartsStore.getState().getPart(userId)?.thumbnailDataUrl) : '';
                  return (
                    <div
                      key={entry.modelName}
                      role="option"
                      aria-selected={entry.modelName === selected}
                      className={`vs-parts-list__entry${entry.modelName === selected ? ' is-selected' : ''}`}
                      data-model-name={entry.modelName}
                      onClick={() => select(entry.modelName === selected ? null : entry.modelName)}
                      onDoubleClick={() => void add(entry.modelName)}
                    >
                      {thumbnail && <img src={thumbnail} alt="" />}
                      <span className="vs-parts-list__label">{entry.label}</span>
                      {userId && (
                        <Tooltip content={t('parts.deleteTip')}>
                          <IconButton
                            size="sm"
                            aria-label={t('parts.deleteAriaTpl', { name: entry.label })}
                            onClick={(event) => {
                              event.stopPropagation();
                              void remove(userId);
                            }}
                          >
                            <X size={12} aria-hidden />
                          </IconButton>
                        </Tooltip>
                      )}
                    </div>
                  );
                })}
            </section>
          );
        })}
      </div>
      <div className="vs-parts-list__actions">
        <Tooltip content={t('parts.importTip')}>
          <Button aria-label={t('parts.importAria')} onClick={() => importPanelStore.getState().openPanel()}>
            {t('parts.importButton')}
          </Button>
        </Tooltip>
        <Tooltip content={selected ? t('parts.addTipSelectedTpl', { name: selectedLabel }) : t('parts.addTipNoSelection')}>
          <Button variant="primary" disabled={!selected || busy} onClick={() => void add()} data-testid="parts-add">
            {t('parts.add')}
          </Button>
        </Tooltip>
      </div>
    </div>
  );
}
