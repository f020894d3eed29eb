// Lists the standard sets of the interface region: open one for editing, export, rename or delete
// it (user sets only), import a set file or make a new set.
import { Download, Plus, SquarePen, TextCursorInput, Trash, Upload } from 'lucide-react';
import { useRef, useState, type ReactElement } from 'react';
import { useStore } from 'zustand';
import { Button, IconButton } from '../foundation/Button';
import { confirmDialog } from '../foundation/confirmDialog';
import { regionOf } from '../foundation/i18n';
import { useLanguage } from '../foundation/i18nContext';
import { Modal } from '../foundation/Modal';
import { Tooltip } from '../foundation/Tooltip';
import { useKeyLayer } from '../foundation/useKeyLayer';
import { StandardSetCreateDialog } from './StandardSetCreateDialog';
import { StandardSetRegionDialog } from './StandardSetRegionDialog';
import type { StandardRegionGuess } from './standardRegion';
import {
  deleteStandardSet,
  exportStandardSet,
  HOST_STANDARD_SET_DIALOGS,
  importStandardSet,
  renameStandardSet,
  setsOfRegion,
  type StandardSetFileDialogs,
} from './standardSetActions';
import { standardSetStore } from './standardSetStore';
import { isPrinterPartsSetId, type StandardRegion, type StandardSet } from './standardTypes';
import './standardSets.css';

export interface StandardSetManagerModalProps {
  open: boolean;
  onClose: () => void;
  /** Opens the standard editor on a set. */
  onEditSet?: (setId: string) => void;
  /** The file dialogs for import and export; the host's by default. */
  fileDialogs?: StandardSetFileDialogs;
}

interface RegionQuestion {
  fileName: string;
  guess: StandardRegionGuess;
  answer: (region: StandardRegion | null) => void;
}

export function StandardSetManagerModal({ open, onClose, onEditSet, fileDialogs = HOST_STANDARD_SET_DIALOGS }: StandardSetManagerModalProps) {
  const { t, language } = useLanguage();
  const region = regionOf(language);
  const sets = useStore(standardSetStore, (s) => s.sets);
  const activeSetId = useStore(standardSetStore, (s) => s.activeSetId);
  const listed = setsOfRegion(sets, region);
  const [creating, setCreating] = useState(false);
  const [question, setQuestion] = useState<RegionQuestion | null>(null);
  const [renaming, setRenaming] = useState<{ id: string; name: string } | null>(null);
  const importing = useRef(false);

  const askRegion = (fileName: string, guess: StandardRegionGuess) =>
    new Promise<StandardRegion | null>((resolve) => {
      setQuestion({
        fileName,
        guess,
        answer: (chosen) => {
          setQuestion(null);
          resolve(chosen);
        },
      });
    });

  const runImport = async () => {
    if (importing.current) return;
    importing.current = true;
    try {
      await importStandardSet(fileDialogs, askRegion, region);
    } finally {
      importing.current = false;
    }
  };

  const confirmDelete = async (set: StandardSet) => {
    const yes = await confirmDialog({
      title: t('dialog.setDeleteConfirmTitle'),
      message: (
        <>
          <strong>{t('dialog.setDeleteConfirmBodyHeadTpl', { name: set.name })}</strong>
          <br />
          {t('dialog.setDeleteConfirmBodyWarn')} {t('dialog.setDeleteConfirmBodyDetail')}
        </>
      ),
      confirmLabel: t('dialog.setDeleteConfirmOk'),
      cancelLabel: t('dialog.setDeleteConfirmCancel'),
    });
    if (yes) await deleteStandardSet(set.id);
  };

  const commitRename = async () => {
    if (!renaming) return;
    if (await renameStandardSet(renaming.id, renaming.name, region)) setRenaming(null);
  };

  return (
    <>
      <Modal open={open} onClose={onClose} size="md" title={t('catalog.setManagerTitle')}>
        <div className="std-sets__header">
          <span className="std-sets__count">{t('catalog.setManagerLoadedCount', { count: listed.length })}</span>
          <Button size="sm" onClick={() => void runImport()}>
            <Upload size={14} /> {t('catalog.setManagerImportBtn')}
          </Button>
          <Button size="sm" variant="primary" onClick={() => setCreating(true)}>
            <Plus size={14} /> {t('catalog.setManagerCreateBtn')}
          </Button>
        </div>
        <ul className="std-sets__list">
          {listed.map((set) => (
            <SetRow
              key={set.id}
              set={set}
              active={set.id === activeSetId}
              renameText={renaming?.id === set.id ? renaming.name : null}
              onRenameText={(name) => setRenaming({ id: set.id, name })}
              onRenameCommit={() => void commitRename()}
              onRenameCancel={() => setRenaming(null)}
              onEdit={() => onEditSet?.(set.id)}
              onExport={() => void exportStandardSet(set.id, listed, fileDialogs)}
              onDelete={() => void confirmDelete(set)}
            />
          ))}
        </ul>
        <div className="std-sets__footer-note">{t('catalog.setManagerFooterNote')}</div>
      </Modal>
      <StandardSetCreateDialog
        open={open && creating}
        onClose={() => setCreating(false)}
        onCreated={(id) => standardSetStore.getState().setActiveSet(id)}
      />
      <StandardSetRegionDialog
        open={question !== null}
        setName={question?.fileName ?? ''}
        guess={question?.guess ?? null}
        onConfirm={(chosen) => question?.answer(chosen)}
        onCancel={() => question?.answer(null)}
      />
    </>
  );
}

interface SetRowProps {
  set: StandardSet;
  active: boolean;
  /** The name being typed while the row is renamed, else null. */
  renameText: string | null;
  onRenameText: (name: string) => void;
  onRenameCommit: () => void;
  onRenameCancel: () => void;
  onEdit: () => void;
  onExport: () => void;
  onDelete: () => void;
}

function SetRow({ set, active, renameText, onRenameText, onRenameCommit, onRenameCancel, onEdit, onExport, onDelete }: SetRowProps) {
  const { t } = useLanguage();
  const renamingNow = renameText !== null;
  // Escape cancels the rename, not the whole dialog
  useKeyLayer(renamingNow, onRenameCancel);
  const readOnly = !set.editable;
  const printer = isPrinterPartsSetId(set.id);
  const tip = (normal: string, preset: string, printerParts?: string) => t(printer && printerParts ? printerParts : readOnly ? preset : normal);
  const action = (label: string, icon: ReactElement, onClick: () => void) => (
    <Tooltip content={label}>
      <span>
        <IconButton size="sm" aria-label={label} disabled={readOnly} onClick={onClick}>
          {icon}
        </IconButton>
      </span>
    </Tooltip>
  );

  return (
    <li className={`std-sets__row${active ? ' std-sets__row--active' : ''}`} data-set-id={set.id}>
      <div className="std-sets__main">
        {renamingNow ? (
          <div className="std-sets__rename">
            <input
              className="std-sets__input"
              autoFocus
              value={renameText}
              aria-label={t('catalog.setManagerRenameTipNormal')}
              onChange={(e) => onRenameText(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === 'Enter' && !e.nativeEvent.isComposing) {
                  e.preventDefault();
                  onRenameCommit();
                }
              }}
            />
            <Button size="sm" variant="primary" onClick={onRenameCommit}>
              {t('catalog.setManagerRenameCommit')}
            </Button>
            <Button size="sm" onClick={onRenameCancel}>
              {t('catalog.setManagerRenameCancel')}
            </Button>
          </div>
        ) : (
          <div className="std-sets__name">
            {set.name}
            {readOnly && <span className="std-sets__badge">{t('catalog.setManagerPresetLabel')}</span>}
            {active && <span className="std-sets__badge">{t('catalog.setManagerActiveLabel')}</span>}
          </div>
        )}
        <div className="std-sets__meta">{t('catalog.setManagerSetMeta', { count: set.standards.length, version: set.version })}</div>
      </div>
      <div className="std-sets__actions">
        {action(tip('catalog.setManagerEditTip', 'catalog.setManagerViewPresetTip', 'catalog.setManagerEditTipPrinterParts'), <SquarePen size={14} />, onEdit)}
        {action(tip('catalog.setManagerExportTip', 'catalog.setManagerExportTipPreset', 'catalog.setManagerExportTipPrinterParts'), <Download size={14} />, onExport)}
        {action(tip('catalog.setManagerRenameTipNormal', 'catalog.setManagerRenameTipPreset'), <TextCursorInput size={14} />, () => onRenameText(set.name))}
        {action(tip('catalog.setManagerDeleteTip2', 'catalog.setManagerDeleteTipPreset'), <Trash size={14} />, onDelete)}
      </div>
    </li>
  );
}
