// Makes a new standard set of the interface region, empty or as a copy of one of its sets.
import { useMemo, useState } from 'react';
import { useStore } from 'zustand';
import { Button } from '../foundation/Button';
import { regionOf } from '../foundation/i18n';
import { useLanguage } from '../foundation/i18nContext';
import { Modal } from '../foundation/Modal';
import { cloneBaseSets, createStandardSet, setNameProblem } from './standardSetActions';
import { standardSetStore } from './standardSetStore';
import './standardSets.css';

export interface StandardSetCreateDialogProps {
  open: boolean;
  onClose: () => void;
  onCreated: (id: string) => void;
}

export function StandardSetCreateDialog(props: StandardSetCreateDialogProps) {
  // the form mounts on each opening, so both fields start empty
  return props.open ? <CreateForm {...props} /> : null;
}

const EMPTY_BASE = '';

function CreateForm({ onClose, onCreated }: StandardSetCreateDialogProps) {
  const { t, language } = useLanguage();
  const region = regionOf(language);
  const sets = useStore(standardSetStore, (s) => s.sets);
  const bases = useMemo(() => cloneBaseSets(sets, region), [sets, region]);
  const [name, setName] = useState('');
  const [baseId, setBaseId] = useState(EMPTY_BASE);
  const [busy, setBusy] = useState(false);
  const problem = setNameProblem(name, sets, region);

  const create = async () => {
    if (problem || busy) return;
    setBusy(true);
    const id = await createStandardSet(name, baseId === EMPTY_BASE ? null : baseId, region);
    onCreated(id);
    onClose();
  };

  return (
    <Modal
      open
      onClose={onClose}
      size="sm"
      title={t('catalog.setCreateTitle')}
      footer={
        <>
          <Button onClick={onClose}>{t('common.cancel')}</Button>
          <Button variant="primary" disabled={problem !== null || busy} onClick={() => void create()}>
            {t('catalog.setCreateButton')}
          </Button>
        </>
      }
    >
      <label className="std-sets__field">
        <span className="std-sets__label">{t('catalog.setCreateName')}</span>
        <input
          className="std-sets__input"
          autoFocus
          value={name}
          placeholder={t('catalog.setCreatePlaceholder')}
          onChange={(e) => setName(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && !e.nativeEvent.isComposing) {
              e.preventDefault();
              void create();
            }
          }}
        />
        {problem === 'duplicate' && <span className="std-sets__error">{t('catalog.setCreateNameDuplicate')}</span>}
      </label>
      <label className="std-sets__field">
        <span className="std-sets__label">{t('catalog.setCreateBase')}</span>
        <select className="std-sets__input" value={baseId} onChange={(e) => setBaseId(e.target.value)}>
          <option value={EMPTY_BASE}>{t('catalog.setCreateBaseEmpty')}</option>
          {bases.map((s) => (
            <option key={s.id} value={s.id}>
              {t('catalog.setCreateBaseCloneTpl', { name: s.name, count: s.standards.length })}
            </option>
          ))}
        </select>
        <span className="std-sets__hint">{t('catalog.setCreateBaseHint')}</span>
      </label>
    </Modal>
  );
}
