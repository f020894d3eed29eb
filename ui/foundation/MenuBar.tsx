import { createContext, useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { Check, ChevronRight } from 'lucide-react';
import { KeyCaps } from './keyCaps';
import { placeMenuPopup, placeSubmenu } from './popupPlacement';
import { PopupLayer } from './PopupLayer';
import { useKeyLayer } from './useKeyLayer';
import { popupStyle, usePopupPlacement } from './usePopupPlacement';
import './ui.css';

interface MenuBarContextValue {
  openLabel: string | null;
  setOpenLabel: (label: string | null) => void;
  /** Menu buttons by label, so the backdrop of an open menu can tell which one is under the pointer. */
  buttons: Map<string, HTMLElement>;
}

function buttonAt(buttons: Map<string, HTMLElement>, x: number, y: number): string | null {
  for (const [label, element] of buttons) {
    const r = element.getBoundingClientRect();
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return label;
  }
  return null;
}

const MenuBarContext = createContext<MenuBarContextValue | null>(null);

function useMenuBar(component: string): MenuBarContextValue {
  const value = useContext(MenuBarContext);
  if (!value) throw new Error(`${component} must be used inside <MenuBar>`);
  return value;
}

export const SUBMENU_CLOSE_DELAY_MS = 60;

export function MenuBar({ children, className }: { children?: ReactNode; className?: string }) {
  const [openLabel, setOpenLabel] = useState<string | null>(null);
  const [buttons] = useState(() => new Map<string, HTMLElement>());
  return (
    <MenuBarContext.Provider value={{ openLabel, setOpenLabel, buttons }}>
      <div className={`vk-menubar${className ? ` ${className}` : ''}`} role="menubar">
        {children}
      </div>
    </MenuBarContext.Provider>
  );
}

export function MenuButton({ label, icon, children }: { label: string; icon?: ReactNode; children?: ReactNode }) {
  const bar = useMenuBar('MenuButton');
  const open = bar.openLabel === label;
  const buttonRef = useRef<HTMLButtonElement>(null);
  const popupRef = useRef<HTMLDivElement>(null);
  const pos = usePopupPlacement(open, buttonRef, popupRef, placeMenuPopup, true);
  useKeyLayer(open, () => bar.setOpenLabel(null));

  useEffect(() => {
    const element = buttonRef.current;
    if (!element) return;
    bar.buttons.set(label, element);
    return () => {
      if (bar.buttons.get(label) === element) bar.buttons.delete(label);
    };
  }, [bar.buttons, label]);

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        role="menuitem"
        aria-haspopup="menu"
        aria-expanded={open}
        className={`vk-menubar__button${open ? ' vk-menubar__button--open' : ''}`}
        onClick={() => bar.setOpenLabel(open ? null : label)}
        onPointerEnter={() => {
          if (bar.openLabel !== null && !open) bar.setOpenLabel(label);
        }}
      >
        {icon}
        {label}
      </button>
      {open && (
        <PopupLayer
          popupRef={popupRef}
          pos={pos}
          backdrop={{
            onMouseDown: (event) => {
              // The backdrop covers the bar too: a press on another menu's button opens it.
              const hit = buttonAt(bar.buttons, event.clientX, event.clientY);
              bar.setOpenLabel(hit !== null && hit !== label ? hit : null);
            },
            onPointerMove: (event) => {
              const hit = buttonAt(bar.buttons, event.clientX, event.clientY);
              if (hit !== null && hit !== label) bar.setOpenLabel(hit);
            },
          }}
          role="menu"
          aria-label={label}
          className="vk-menu vk-menu--bar"
        >
          {children}
        </PopupLayer>
      )}
    </>
  );
}

export interface MenuItemProps {
  label: ReactNode;
  shortcut?: string;
  disabled?: boolean;
  checked?: boolean;
  onSelect?: () => void;
}

export function MenuItem({ label, shortcut, disabled = false, checked, onSelect }: MenuItemProps) {
  const bar = useMenuBar('MenuItem');
  const radio = checked !== undefined;
  return (
    <button
      type="button"
      role={radio ? 'menuitemradio' : 'menuitem'}
      aria-checked={radio ? checked : undefined}
      aria-disabled={disabled || undefined}
      className={`vk-menu__item${disabled ? ' vk-menu__item--disabled' : ''}`}
      onClick={() => {
        if (disabled) return;
        bar.setOpenLabel(null);
        onSelect?.();
      }}
    >
      <span className="vk-menu__check" aria-hidden>
        {radio && checked ? <Check size={13} /> : null}
      </span>
      <span className="vk-menu__label">{label}</span>
      {shortcut && (
        <span className="vk-menu__shortcut">
          <KeyCaps shortcut={shortcut} />
        </span>
      )}
    </button>
  );
}

export function MenuSeparator() {
  return <div className="vk-menu__separator" role="separator" />;
}

export function MenuSubmenu({ label, disabled = false, children }: { label: ReactNode; disabled?: boolean; children?: ReactNode }) {
  useMenuBar('MenuSubmenu');
  const [open, setOpen] = useState(false);
  const itemRef = useRef<HTMLDivElement>(null);
  const popupRef = useRef<HTMLDivElement>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const pos = usePopupPlacement(open, itemRef, popupRef, placeSubmenu, true);

  const cancelClose = () => {
    if (closeTimer.current !== undefined) clearTimeout(closeTimer.current);
    closeTimer.current = undefined;
  };
  const openNow = () => {
    if (disabled) return;
    cancelClose();
    setOpen(true);
  };
  const closeSoon = () => {
    cancelClose();
    closeTimer.current = setTimeout(() => setOpen(false), SUBMENU_CLOSE_DELAY_MS);
  };
  useEffect(() => cancelClose, []);

  return (
    <div
      ref={itemRef}
      role="menuitem"
      aria-haspopup="menu"
      aria-expanded={open}
      aria-disabled={disabled || undefined}
      className={`vk-menu__item vk-menu__item--submenu${disabled ? ' vk-menu__item--disabled' : ''}`}
      onPointerEnter={openNow}
      onPointerLeave={closeSoon}
      onClick={openNow}
    >
      <span className="vk-menu__check" aria-hidden />
      <span className="vk-menu__label">{label}</span>
      <ChevronRight size={13} aria-hidden />
      {open &&
        createPortal(
          <div
            ref={popupRef}
            role="menu"
            className="vk-menu vk-menu--sub"
            style={popupStyle(pos)}
            onPointerEnter={cancelClose}
            onPointerLeave={closeSoon}
          >
            {children}
          </div>,
          document.body,
        )}
    </div>
  );
}
