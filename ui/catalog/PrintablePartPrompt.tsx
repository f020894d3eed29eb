// The small dialog that asks for a printable part's value (thickness, hole, top diameter, text)
// when the part is chosen. Every change reaches the caller at once, so the preview follows.
import { Button } from '../foundation/Button';
import { useLanguage } from '../foundation/i18nContext';
import { Modal } from '../foundation/Modal';
import { NumberField } from '../foundation/NumberField';
import { DEFAULT_PART_TEXT, type PrintablePartPromptSpec } from './printablePartOverrides';

export interface PrintablePartPromptProps {
  spec: PrintablePartPromptSpec;
  value: number | string | undefined;
  onChange: (value: number | string) => void;
  onCancel: () => void;
  onConfirm: () => void;
  onAdd: () => void;
}

export function PrintablePartPrompt({ spec, value, onChange, onCancel, onConfirm, onAdd }: PrintablePartPromptProps) {
  const { t } = useLanguage();
  const message = t(spec.messageKey);
  return (
    <Modal
      open
      size="sm"
      title={t(spec.titleKey)}
      onClose={onCancel}
      className="vs-printable-prompt"
      footer={
        <>
          <Button onClick={onCancel}>{t('common.cancel')}</Button>
          <Button onClick={onConfirm} data-testid="printable-prompt-ok">
            {t('common.ok')}
          </Button>
          <Button variant="primary" onClick={onAdd} data-testid="printable-prompt-add">
            {t('panel.extrudeInit.addToDrawing')}
          </Button>
        </>
      }
    >
      <p className="vs-printable-prompt__message">{message}</p>
      {spec.kind === 'text' ? (
        <input
          type="text"
          className="vs-printable-prompt__text"
          autoFocus
          value={typeof value === 'string' ? value : ''}
          placeholder={DEFAULT_PART_TEXT}
          aria-label={message}
          onChange={(event) => onChange(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !event.nativeEvent.isComposing) onConfirm();
          }}
        />
      ) : (
        <NumberField
          value={typeof value === 'number' ? value : undefined}
          onChange={onChange}
          lengthMode
          lengthDecimals={1}
          integer={false}
          min={0.001}
          step={0.1}
          ariaLabel={message}
        />
      )}
    </Modal>
  );
}
