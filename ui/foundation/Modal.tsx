import { useId, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { t } from './i18n';
import { useKeyLayer } from './useKeyLayer';
import './ui.css';

export type ModalSize = 'sm' | 'md' | 'wide' | 'lg' | 'full';

export interface ModalProps {
  open: boolean;
  onClose: () => void;
  title?: ReactNode;
  size?: ModalSize;
  footer?: ReactNode;
  disableOverlayClose?: boolean;
  disableEscClose?: boolean;
  className?: string;
  children?: ReactNode;
}

export function Modal({
  open,
  onClose,
  title,
  size = 'md',
  footer,
  disableOverlayClose = false,
  disableEscClose = false,
  className,
  children,
}: ModalProps) {
  const titleId = useId();
  // An open dialog always owns a key layer, so Escape never falls through to a
  // dialog below it or to the editor, even when this one ignores it.
  useKeyLayer(open, onClose, disableEscClose);
  if (!open || typeof document === 'undefined') return null;
  return createPortal(
    <div
      className="vk-modal-overlay"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && !disableOverlayClose) onClose();
      }}
    >
      <div
        className={`vk-modal vk-modal--${size}${className ? ` ${className}` : ''}`}
        role="dialog"
        aria-modal="true"
        aria-labelledby={title !== undefined ? titleId : undefined}
      >
        {title !== undefined && (
          <div className="vk-modal__header">
            <h2 className="vk-modal__title" id={titleId}>
              {title}
            </h2>
            <button type="button" className="vk-modal__close" aria-label={t('common.close')} onClick={onClose}>
              ×
            </button>
          </div>
        )}
        <div className="vk-modal__body">{children}</div>
        {footer !== undefined && <div className="vk-modal__footer">{footer}</div>}
      </div>
    </div>,
    document.body,
  );
}
