import { useRef, type ReactNode } from 'react';
import { MoreHorizontal } from 'lucide-react';
import { IconButton } from './Button';
import { t } from './i18n';
import { Tooltip } from './Tooltip';
import { useKeyLayer } from './useKeyLayer';
import { PopupLayer } from './PopupLayer';
import { usePopupPlacement } from './usePopupPlacement';
import './ui.css';

/** The "more" button of an overflow toolbar and the popover with the sections that did not fit. */
export function OverflowMorePopover({ open, onOpenChange, children }: { open: boolean; onOpenChange: (open: boolean) => void; children: ReactNode }) {
  const buttonRef = useRef<HTMLButtonElement>(null);
  const popupRef = useRef<HTMLDivElement>(null);
  useKeyLayer(open, () => onOpenChange(false));
  const pos = usePopupPlacement(open, buttonRef, popupRef);
  return (
    <>
      <Tooltip content={t('common.more')} placement="bottom">
        <IconButton
          ref={buttonRef}
          size="lg"
          aria-label={t('common.moreTools')}
          aria-expanded={open}
          onClick={() => onOpenChange(!open)}
        >
          <MoreHorizontal aria-hidden />
        </IconButton>
      </Tooltip>
      {open && (
        <PopupLayer popupRef={popupRef} pos={pos} backdrop={{ onMouseDown: () => onOpenChange(false) }} className="vk-popover vk-overflow-toolbar__popover">
          {children}
        </PopupLayer>
      )}
    </>
  );
}
