// Asks which region an imported set that names none belongs to; the guess is preselected.
import { useState } from 'react';
import { Button } from '../foundation/Button';
import { useLanguage } from '../foundation/i18nContext';
import { Modal } from '../foundation/Modal';
import type { StandardRegionGuess } from './standardRegion';
import type { StandardRegion } from './standardTypes';
import './standardSets.css';

export interface StandardSetRegionDialogProps {
  open: boolean;
  setName: string;
  guess: StandardRegionGuess | null;
  onConfirm: (region: StandardRegion) => void;
  onCancel: () => void;
}

const REGION_LABEL: Record<StandardRegion, string> = { 'ja-JP': 'dialog.setRegionAskJa', 'en-US': 'dialog.setRegionAskEn' };

export function StandardSetRegionDialog(props: StandardSetRegionDialogProps) {
  // the body mounts on each opening, so the guess is chosen afresh
  return props.open ? <RegionQuestion {...props} /> : null;
}

function RegionQuestion({ setName, guess, onConfirm, onCancel }: StandardSetRegionDialogProps) {
  const { t } = useLanguage();
  const [region, setRegion] = useState<StandardRegion>(guess?.region ?? 'ja-JP');
  return (
    <Modal
      open
      onClose={onCancel}
      size="sm"
      title={t('dialog.setRegionAskTitle')}
      footer={
        <>
          <Button onClick={onCancel}>{t('common.cancel')}</Button>
          <Button variant="primary" onClick={() => onConfirm(region)}>
            {t('dialog.setRegionAskConfirm')}
          </Button>
        </>
      }
    >
      <div>{t('dialog.setRegionAskBodyTpl', { name: setName })}</div>
      {guess && (
        <div className="std-sets__reason">
          {t(`dialog.setRegionAskReason.${guess.reason}`, { region: t(REGION_LABEL[guess.region]) })}
        </div>
      )}
      <div className="std-sets__choices" role="radiogroup">
        {(['ja-JP', 'en-US'] as const).map((choice) => (
          <label key={choice}>
            <input type="radio" name="std-set-region" value={choice} checked={region === choice} onChange={() => setRegion(choice)} />{' '}
            {t(REGION_LABEL[choice])}
            {guess?.region === choice ? ` ${t('dialog.setRegionAskGuessMark')}` : ''}
          </label>
        ))}
      </div>
    </Modal>
  );
}
