import type { HTMLAttributes, Ref } from 'react';
import { createPortal } from 'react-dom';
import { popupStyle, type PopupPosition } from './usePopupPlacement';

interface PopupLayerProps extends HTMLAttributes<HTMLDivElement> {
  popupRef: Ref<HTMLDivElement>;
  /** Where the popup goes; null keeps it hidden until it has been measured. */
  pos: PopupPosition | null;
  /** Handlers of the backdrop that covers the page behind the popup and catches presses outside it. */
  backdrop: Pick<HTMLAttributes<HTMLDivElement>, 'onMouseDown' | 'onPointerMove'>;
}

/** An open popup placed beside its anchor, in a portal over the page with its backdrop. */
export function PopupLayer({ popupRef, pos, backdrop, style, children, ...popup }: PopupLayerProps) {
  return createPortal(
    <>
      <div className="vk-popup-backdrop" {...backdrop} />
      <div ref={popupRef} {...popup} style={{ ...popupStyle(pos), ...style }}>
        {children}
      </div>
    </>,
    document.body,
  );
}
