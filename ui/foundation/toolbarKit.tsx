import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type ReactNode,
  type RefObject,
} from 'react';
import { createPortal } from 'react-dom';
import { ChevronDown, MoreHorizontal } from 'lucide-react';
import { IconButton } from './Button';
import { t } from './i18n';
import { KeyCaps } from './keyCaps';
import { Tooltip } from './Tooltip';
import { densityFor, headEllipsis, sectionsToOverflow, type Density } from './toolbarLayout';
import { useKeyLayer } from './useKeyLayer';
import { popupStyle, usePopupPlacement } from './usePopupPlacement';
import './ui.css';

export type { Density } from './toolbarLayout';

const DensityContext = createContext<Density>('normal');

export function useToolbarDensity(): Density {
  return useContext(DensityContext);
}

/** Width of an element, followed through size changes and window resizes. */
function useElementWidth(ref: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setWidth(element.getBoundingClientRect().width);
    measure();
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
    observer?.observe(element);
    window.addEventListener('resize', measure);
    return () => {
      observer?.disconnect();
      window.removeEventListener('resize', measure);
    };
  }, [ref]);
  return width;
}

function useDensity(width: number, breakpoint: number): Density {
  const [density, setDensity] = useState<Density>('normal');
  useEffect(() => {
    setDensity((previous) => densityFor(width, breakpoint, previous));
  }, [width, breakpoint]);
  return density;
}

export function ToolbarDensityScope({ breakpoint, children }: { breakpoint: number; children?: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const density = useDensity(useElementWidth(ref), breakpoint);
  return (
    <DensityContext.Provider value={density}>
      <div ref={ref} className="vk-density-scope" data-density={density}>
        {children}
      </div>
    </DensityContext.Provider>
  );
}

export function ToolbarGroup({ label, children }: { label?: ReactNode; children?: ReactNode }) {
  const density = useToolbarDensity();
  return (
    <div className="vk-toolbar-group" role="group">
      <div className="vk-toolbar-group__items">{children}</div>
      {label !== undefined && density === 'normal' && <div className="vk-toolbar-group__label">{label}</div>}
    </div>
  );
}

export interface ToolbarSection {
  key: string;
  content: ReactNode;
  priority: number;
  separator?: boolean;
  overflow?: ReactNode;
}

export interface OverflowToolbarProps {
  sections: ToolbarSection[];
  fixedTail?: ReactNode;
  compactBreakpoint?: number;
}

function ToolbarSeparator() {
  return <span className="vk-toolbar__separator" aria-hidden />;
}

export function OverflowToolbar({ sections, fixedTail, compactBreakpoint = 1100 }: OverflowToolbarProps) {
  const rootRef = useRef<HTMLDivElement>(null);
  const measureRef = useRef<HTMLDivElement>(null);
  const tailRef = useRef<HTMLDivElement>(null);
  const moreRef = useRef<HTMLDivElement>(null);
  const width = useElementWidth(rootRef);
  const density = useDensity(width, compactBreakpoint);
  const [hidden, setHidden] = useState<Set<string>>(() => new Set());
  const [moreOpen, setMoreOpen] = useState(false);

  const sorted = [...sections].sort((a, b) => a.priority - b.priority);

  const measure = useCallback(() => {
    const row = measureRef.current;
    if (!row || !(width > 0)) return;
    const measured = sections.map((section) => {
      const element = row.querySelector<HTMLElement>(`[data-measure-key="${CSS.escape(section.key)}"]`);
      return { key: section.key, priority: section.priority, width: element?.getBoundingClientRect().width ?? 0 };
    });
    const tail = tailRef.current?.getBoundingClientRect().width ?? 0;
    const more = moreRef.current?.getBoundingClientRect().width ?? 28;
    const next = sectionsToOverflow(measured, width, tail, more);
    setHidden((previous) =>
      previous.size === next.size && [...next].every((key) => previous.has(key)) ? previous : next,
    );
  }, [sections, width]);

  useLayoutEffect(() => {
    measure();
  });

  const visible = sections.filter((section) => !hidden.has(section.key));
  const moved = sorted.filter((section) => hidden.has(section.key));

  return (
    <DensityContext.Provider value={density}>
      <div ref={rootRef} className="vk-overflow-toolbar" role="toolbar" data-density={density}>
        <div className="vk-overflow-toolbar__measure" ref={measureRef} aria-hidden>
          {sorted.map((section, index) => (
            <div key={section.key} data-measure-key={section.key} className="vk-overflow-toolbar__section">
              {section.content}
              {section.separator !== false && index < sorted.length - 1 && <ToolbarSeparator />}
            </div>
          ))}
        </div>
        <div className="vk-overflow-toolbar__row">
          {visible.map((section, index) => (
            <div key={section.key} className="vk-overflow-toolbar__section" data-section={section.key}>
              {section.content}
              {section.separator !== false && index < visible.length - 1 && <ToolbarSeparator />}
            </div>
          ))}
        </div>
        {moved.length > 0 && (
          <div ref={moreRef} className="vk-overflow-toolbar__more">
            <MorePopover open={moreOpen} onOpenChange={setMoreOpen}>
              {moved.map((section) => (
                <div key={section.key} className="vk-overflow-toolbar__moved" data-moved={section.key}>
                  {section.overflow ?? section.content}
                </div>
              ))}
            </MorePopover>
          </div>
        )}
        {fixedTail !== undefined && (
          <div ref={tailRef} className="vk-overflow-toolbar__tail">
            {fixedTail}
          </div>
        )}
      </div>
    </DensityContext.Provider>
  );
}

function MorePopover({ open, onOpenChange, children }: { open: boolean; onOpenChange: (open: boolean) => void; children: ReactNode }) {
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
      {open &&
        createPortal(
          <>
            <div className="vk-popup-backdrop" onMouseDown={() => onOpenChange(false)} />
            <div
              ref={popupRef}
              className="vk-popover vk-overflow-toolbar__popover"
              style={popupStyle(pos)}
            >
              {children}
            </div>
          </>,
          document.body,
        )}
    </>
  );
}

export interface PillOption<V extends string> {
  value: V;
  label: ReactNode;
  icon?: ReactNode;
  tooltip?: ReactNode;
  disabled?: boolean;
}

export function PillRadioGroup<V extends string>({
  label,
  ariaLabel,
  value,
  onChange,
  options,
  size = 'sm',
}: {
  label?: ReactNode;
  ariaLabel?: string;
  value: V;
  onChange: (value: V) => void;
  options: PillOption<V>[];
  size?: 'sm' | 'md';
}) {
  const density = useToolbarDensity();
  return (
    <div className={`vk-pill-group vk-pill-group--${size}`}>
      {label !== undefined && density === 'normal' && <span className="vk-pill-group__label">{label}</span>}
      <div className="vk-pill-group__pills" role="radiogroup" aria-label={ariaLabel}>
        {options.map((option) => {
          const pill = (
            <button
              key={option.value}
              type="button"
              role="radio"
              aria-checked={option.value === value}
              disabled={option.disabled}
              className={`vk-pill${option.value === value ? ' vk-pill--selected' : ''}`}
              onClick={() => {
                if (option.value !== value) onChange(option.value);
              }}
            >
              {option.icon}
              {option.label}
            </button>
          );
          return option.tooltip !== undefined ? (
            <Tooltip key={option.value} content={option.tooltip} placement="bottom">
              {pill}
            </Tooltip>
          ) : (
            pill
          );
        })}
      </div>
    </div>
  );
}

export function SegmentedControl<V extends string>({
  value,
  onChange,
  options,
  ariaLabel,
  disabled = false,
}: {
  value: V;
  onChange: (value: V) => void;
  options: { value: V; label: ReactNode }[];
  ariaLabel: string;
  disabled?: boolean;
}) {
  return (
    <div
      className={`vk-segmented${disabled ? ' vk-segmented--disabled' : ''}`}
      role="radiogroup"
      aria-label={ariaLabel}
      aria-disabled={disabled || undefined}
    >
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          role="radio"
          aria-checked={option.value === value}
          disabled={disabled}
          className={`vk-segmented__segment${option.value === value ? ' vk-segmented__segment--selected' : ''}`}
          onClick={() => {
            if (option.value !== value) onChange(option.value);
          }}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}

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
      {open &&
        createPortal(
          <>
            <div className="vk-popup-backdrop" onMouseDown={() => setOpen(false)} />
            <div
              ref={menuRef}
              role="menu"
              className="vk-menu"
              style={popupStyle(pos)}
            >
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
            </div>
          </>,
          document.body,
        )}
    </div>
  );
}

export function FormRow({
  label,
  description,
  align = 'indent',
  valueWidth,
  children,
}: {
  label?: ReactNode;
  description?: ReactNode;
  align?: 'indent' | 'center' | 'right';
  valueWidth?: number | string;
  children?: ReactNode;
}) {
  const hasLabel = label !== undefined && label !== null && label !== '';
  return (
    <div className={`vk-form-row vk-form-row--${align}`}>
      {hasLabel && (
        <div className="vk-form-row__head">
          <div className="vk-form-row__label">{label}</div>
          {description !== undefined && <div className="vk-form-row__description">{description}</div>}
        </div>
      )}
      <div
        className="vk-form-row__value"
        style={valueWidth !== undefined ? { width: typeof valueWidth === 'number' ? `${valueWidth / 14}rem` : valueWidth } : undefined}
      >
        {children}
      </div>
    </div>
  );
}

let measureCanvas: HTMLCanvasElement | null = null;

function textMeasurer(element: HTMLElement): (text: string) => number {
  const style = typeof getComputedStyle === 'function' ? getComputedStyle(element) : null;
  const fontSize = parseFloat(style?.fontSize ?? '') || 14;
  let context: CanvasRenderingContext2D | null = null;
  try {
    measureCanvas ??= document.createElement('canvas');
    context = measureCanvas.getContext('2d');
  } catch {
    context = null;
  }
  if (!context || typeof context.measureText !== 'function') {
    return (text) => Array.from(text).length * 0.6 * fontSize;
  }
  if (style) context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const ctx = context;
  return (text) => ctx.measureText(text).width;
}

/** Shows the end of a long text ("...end"), measured again whenever the element resizes. */
export function HeadEllipsisText({ value, emptyText = '', className }: { value: string; emptyText?: string; className?: string }) {
  const ref = useRef<HTMLSpanElement>(null);
  const width = useElementWidth(ref);
  const [shown, setShown] = useState(value);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || !value) {
      setShown(value);
      return;
    }
    setShown(width > 0 ? headEllipsis(value, width, textMeasurer(element)) : value);
  }, [value, width]);
  return (
    <span ref={ref} className={`vk-head-ellipsis${className ? ` ${className}` : ''}`} title={value || undefined}>
      {value ? shown : emptyText}
    </span>
  );
}

export const NARROW_WINDOW_MAX = 1099;
export const NARROW_CONTAINER_BELOW = 920;

/** True while the window is at most 1099 px wide. */
export function useNarrowWindow(): boolean {
  const read = () => typeof window !== 'undefined' && window.innerWidth <= NARROW_WINDOW_MAX;
  const [narrow, setNarrow] = useState(read);
  useEffect(() => {
    const update = () => setNarrow(read());
    update();
    window.addEventListener('resize', update);
    return () => window.removeEventListener('resize', update);
  }, []);
  return narrow;
}

/** True while the element's content width is below 920 px. */
export function useNarrowContainer(element: HTMLElement | null): boolean {
  const [narrow, setNarrow] = useState(false);
  useEffect(() => {
    if (!element) return;
    const update = () => {
      const style = getComputedStyle(element);
      const content = element.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
      setNarrow(content < NARROW_CONTAINER_BELOW);
    };
    update();
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(update) : null;
    observer?.observe(element);
    window.addEventListener('resize', update);
    return () => {
      observer?.disconnect();
      window.removeEventListener('resize', update);
    };
  }, [element]);
  return narrow;
}
