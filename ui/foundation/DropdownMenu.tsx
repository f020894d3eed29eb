import { useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { placeAtPoint, windowSize } from './popupPlacement';
import { PopupLayer } from './PopupLayer';
import { useKeyLayer } from './useKeyLayer';
import { usePopupPlacement } from './usePopupPlacement';
import './ui.css';

export interface DropdownMenuItem<V> {
  value: V;
  label: ReactNode;
  disabled?: boolean;
}

export interface DropdownTriggerProps {
  /** Opens (or closes) the menu under the element that calls it. */
  open: (event: { currentTarget: Element }) => void;
  isOpen: boolean;
}

export interface DropdownMenuProps<V> {
  items: DropdownMenuItem<V>[];
  onSelect: (value: V) => void;
  trigger: (props: DropdownTriggerProps) => ReactNode;
  minWidth?: number;
  maxHeight?: number;
}

export function DropdownMenu<V>({ items, onSelect, trigger, minWidth = 160, maxHeight = 320 }: DropdownMenuProps<V>) {
  const [open, setOpen] = useState(false);
  // The element the menu was last opened from; the placement reads it as a ref.
  const [anchor, setAnchor] = useState<Element | null>(null);
  const anchorRef = useMemo(() => ({ current: anchor }), [anchor]);
  const popupRef = useRef<HTMLDivElement>(null);
  const close = () => setOpen(false);

  const pos = usePopupPlacement(open, anchorRef, popupRef);
  useKeyLayer(open, close);

  return (
    <>
      {trigger({
        open: (event) => {
          setAnchor(event.currentTarget);
          setOpen((was) => !was);
        },
        isOpen: open,
      })}
      {open && (
        <PopupLayer
          popupRef={popupRef}
          pos={pos}
          backdrop={{ onMouseDown: close }}
          role="menu"
          className="vk-menu vk-menu--dropdown"
          style={{ minWidth: `${minWidth / 14}rem`, maxHeight: `${maxHeight / 14}rem` }}
        >
          {items.map((item, index) => (
            <button
              key={index}
              type="button"
              role="menuitem"
              aria-disabled={item.disabled || undefined}
              className={`vk-menu__item${item.disabled ? ' vk-menu__item--disabled' : ''}`}
              onClick={() => {
                if (item.disabled) return;
                close();
                onSelect(item.value);
              }}
            >
              <span className="vk-menu__label">{item.label}</span>
            </button>
          ))}
        </PopupLayer>
      )}
    </>
  );
}

export type ContextMenuItem =
  | { label: ReactNode; onSelect: () => void; disabled?: boolean; danger?: boolean; separator?: false }
  | { separator: true };

export interface ContextMenuProps {
  x: number;
  y: number;
  items: ContextMenuItem[];
  onClose: () => void;
  minWidth?: number;
}

export function ContextMenu({ x, y, items, onClose, minWidth = 180 }: ContextMenuProps) {
  const popupRef = useRef<HTMLDivElement>(null);
  const [pos, setPos] = useState<{ left: number; top: number } | null>(null);
  useLayoutEffect(() => {
    const popup = popupRef.current;
    if (!popup) return;
    setPos(placeAtPoint(x, y, { width: popup.offsetWidth, height: popup.offsetHeight }, windowSize()));
  }, [x, y, items]);
  useKeyLayer(true, onClose);

  return createPortal(
    <>
      <div
        className="vk-popup-backdrop"
        onMouseDown={onClose}
        onContextMenu={(event) => {
          event.preventDefault();
          onClose();
        }}
      />
      <div
        ref={popupRef}
        role="menu"
        className="vk-menu vk-menu--context"
        style={{ left: pos?.left ?? x, top: pos?.top ?? y, minWidth: `${minWidth / 14}rem`, visibility: pos ? 'visible' : 'hidden' }}
        onContextMenu={(event) => event.preventDefault()}
      >
        {items.map((item, index) =>
          item.separator ? (
            <div key={index} className="vk-menu__separator" role="separator" />
          ) : (
            <button
              key={index}
              type="button"
              role="menuitem"
              aria-disabled={item.disabled || undefined}
              className={`vk-menu__item${item.disabled ? ' vk-menu__item--disabled' : ''}${item.danger ? ' vk-menu__item--danger' : ''}`}
              onClick={() => {
                if (item.disabled) return;
                onClose();
                item.onSelect();
              }}
            >
              <span className="vk-menu__label">{item.label}</span>
            </button>
          ),
        )}
      </div>
    </>,
    document.body,
  );
}
