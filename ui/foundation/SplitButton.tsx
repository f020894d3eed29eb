import { useRef, useState, type ReactNode } from 'react';
import { ChevronDown } from 'lucide-react';
import { t } from './i18n';
import { KeyCaps } from './keyCaps';
import { PopupLayer } from './PopupLayer';
import { Tooltip } from './Tooltip';
import { useToolbarDensity } from './toolbarDensity';
import { useKeyLayer } from './useKeyLayer';
import { usePopupPlacement } from './usePopupPlacement';
import './ui.css';

export interface SplitButtonItem {
  key: string;
  label: ReactNode;
  icon: ReactNode;
  tooltip?: ReactNode;
  disabled?: boolean;
  shortcut?: string;
  onSelect: () => void;
}

export function SplitButton({
  items,
  defaultKey,
  activeKey,
  disabled = false,
}: {
  items: SplitButtonItem[];
  defaultKey?: string;
  activeKey?: string;
  disabled?: boolean;
}) {
  const density = useToolbarDensity();
  const [currentKey, setCurrentKey] = useState<string | undefined>(defaultKey);
  const [open, setOpen] = useState(false);
  const splitRef = useRef<HTMLDivElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  useKeyLayer(open, () => setOpen(false));
  const pos = usePopupPlacement(open, splitRef, menuRef);

  const current =
    items.find((item) => item.key === currentKey) ?? items.find((item) => item.key === defaultKey) ?? items[0];

  if (!current) return null;
  const highlighted = activeKey !== undefined && activeKey === current.key;
  const main = (
    <button
      type="button"
      className={`vk-split__main${highlighted ? ' vk-split__main--active' : ''}`}
      disabled={disabled || current.disabled}
      aria-pressed={highlighted}
      aria-label={typeof current.label === 'string' ? current.label : undefined}
      onClick={() => current.onSelect()}
    >
      {current.icon}
      {density === 'normal' && <span className="vk-split__label">{current.label}</span>}
    </button>
  );

  return (
    <div ref={splitRef} className={`vk-split${highlighted ? ' vk-split--active' : ''}`}>
      {current.tooltip !== undefined ? <Tooltip content={current.tooltip}>{main}</Tooltip> : main}
      <button
        type="button"
        className="vk-split__arrow"
        aria-label={t('common.openMenu')}
        aria-haspopup="menu"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => setOpen((was) => !was)}
      >
        <ChevronDown size={12} aria-hidden />
      </button>
      {open && (
        <PopupLayer popupRef={menuRef} pos={pos} backdrop={{ onMouseDown: () => setOpen(false) }} role="menu" className="vk-menu">
          {items.map((item) => (
            <button
              key={item.key}
              type="button"
              role="menuitem"
              aria-disabled={item.disabled || undefined}
              className={`vk-menu__item${item.key === current.key ? ' vk-menu__item--current' : ''}${item.disabled ? ' vk-menu__item--disabled' : ''}`}
              onClick={() => {
                if (item.disabled) return;
                setOpen(false);
                setCurrentKey(item.key);
                item.onSelect();
              }}
            >
              <span className="vk-menu__icon" aria-hidden>
                {item.icon}
              </span>
              <span className="vk-menu__label">{item.label}</span>
              {item.shortcut && (
                <span className="vk-menu__shortcut">
                  <KeyCaps shortcut={item.shortcut} joiner="+" />
                </span>
              )}
            </button>
          ))}
        </PopupLayer>
      )}
    </div>
  );
}
