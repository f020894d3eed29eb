import { useEffect, useState } from 'react';
import { Button } from './Button';
import { Modal } from './Modal';
import { t } from './i18n';
import { answerConfirm, registerConfirmHost, type ConfirmChoice, type ConfirmRequest } from './confirmDialog';
import './ui.css';

/** Shows the one pending confirmation; mount once in the application root. */
export function ConfirmDialogHost() {
  const [request, setRequest] = useState<ConfirmRequest | null>(null);

  useEffect(() => registerConfirmHost({ show: setRequest }), []);

  if (!request) return null;
  const choose = (choice: ConfirmChoice) => answerConfirm(request.id, choice);
  const isSave = request.kind === 'save';
  const showCancel = !(request.kind === 'confirm' && request.cancelLabel === null);

  return (
    <Modal
      open
      onClose={() => choose('cancel')}
      size={request.size}
      title={request.title ?? t(isSave ? 'confirm.saveTitle' : 'confirm.titleDefault')}
      footer={
        <>
          {isSave && (
            <Button variant="ghost" onClick={() => choose('discard')} data-choice="discard">
              {t('confirm.saveDiscard')}
            </Button>
          )}
          {request.kind === 'folder' && (
            <Button variant="ghost" onClick={() => choose('extra')} data-choice="extra">
              {request.extraLabel}
            </Button>
          )}
          {showCancel && (
            <Button variant="ghost" onClick={() => choose('cancel')} data-choice="cancel">
              {request.cancelLabel ?? t('common.cancel')}
            </Button>
          )}
          <Button variant="primary" onClick={() => choose('confirm')} data-choice="confirm" autoFocus>
            {request.confirmLabel ?? t(isSave ? 'confirm.saveSave' : 'common.ok')}
          </Button>
        </>
      }
    >
      <div className="vk-confirm__message">{request.message}</div>
    </Modal>
  );
}
