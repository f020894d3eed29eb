import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { createPortal } from 'react-dom';
import { t } from './i18n';
import { COLOR_SWATCHES, hexToHsv, hsvToHex, normalizeHex, textColorOn, type Hsv } from './colorSwatches';
import { popupStyle, useOutsidePress, usePopupPlacement } from './usePopupPlacement';
import { useKeyLayer } from './useKeyLayer';
import './ui.css';

export { COLOR_SWATCHES } from './colorSwatches';

export interface ColorFieldProps {
  value: string;
  onChange: (hex: string) => void;
  palette?: 'material' | 'free';
  swatches?: { hex: string; label: string }[];
  swatchColumns?: number;
  opacity?: number;
  onOpacityChange?: (opacity: number) => void;
  opacityLabel?: string;
  ariaLabel: string;
  disabled?: boolean;
}

function SaturationHuePicker({ value, onChange }: { value: string; onChange: (hex: string) => void }) {
  const [hsv, setHsv] = useState<Hsv>(() => hexToHsv(value));
  const lastEmitted = useRef(value);
  useEffect(() => {
    if (normalizeHex(value) !== normalizeHex(lastEmitted.current)) setHsv(hexToHsv(value));
  }, [value]);

  const emit = (next: Hsv) => {
    setHsv(next);
    const hex = hsvToHex(next);
    lastEmitted.current = hex;
    onChange(hex);
  };

  const drag = (event: ReactPointerEvent<HTMLDivElement>, apply: (fx: number, fy: number) => void) => {
    const element = event.currentTarget;
    const rect = element.getBoundingClientRect();
    const update = (clientX: number, clientY: number) => {
      const fx = rect.width > 0 ? Math.min(1, Math.max(0, (clientX - rect.left) / rect.width)) : 0;
      const fy = rect.height > 0 ? Math.min(1, Math.max(0, (clientY - rect.top) / rect.height)) : 0;
      apply(fx, fy);
    };
    update(event.clientX, event.clientY);
    const move = (e: PointerEvent) => update(e.clientX, e.clientY);
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };

  return (
    <div className="vk-color-picker">
      <div
        className="vk-color-picker__sv"
        style={{ backgroundColor: hsvToHex({ h: hsv.h, s: 1, v: 1 }) }}
        onPointerDown={(event) => drag(event, (fx, fy) => emit({ h: hsv.h, s: fx, v: 1 - fy }))}
      >
        <span className="vk-color-picker__sv-thumb" style={{ left: `${hsv.s * 100}%`, top: `${(1 - hsv.v) * 100}%` }} />
      </div>
      <div
        className="vk-color-picker__hue"
        onPointerDown={(event) => drag(event, (fx) => emit({ ...hsv, h: fx * 359.999 }))}
      >
        <span className="vk-color-picker__hue-thumb" style={{ left: `${(hsv.h / 360) * 100}%` }} />
      </div>
    </div>
  );
}

function HexInput({ value, onCommit }: { value: string; onCommit: (hex: string) => void }) {
  const [text, setText] = useState(value);
  // A new value from outside replaces whatever is being typed.
  const [shownValue, setShownValue] = useState(value);
  if (value !== shownValue) {
    setShownValue(value);
    setText(value);
  }
  const commit = () => {
    const hex = normalizeHex(text);
    if (hex) {
      setText(hex);
      if (hex !== normalizeHex(value)) onCommit(hex);
    } else {
      setText(value);
    }
  };
  return (
    <input
      className="vk-color-popover__hex"
      type="text"
      value={text}
      spellCheck={false}
      aria-label="hex"
      onChange={(event) => setText(event.target.value)}
      onBlur={commit}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
          event.preventDefault();
          commit();
        }
      }}
    />
  );
}

export function ColorField({
  value,
  onChange,
  palette = 'material',
  swatches,
  swatchColumns = 8,
  opacity,
  onOpacityChange,
  opacityLabel,
  ariaLabel,
  disabled = false,
}: ColorFieldProps) {
  const [open, setOpen] = useState(false);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const nativeRef = useRef<HTMLInputElement>(null);
  const close = () => setOpen(false);

  useKeyLayer(open, close);
  const pos = usePopupPlacement(open, buttonRef, popoverRef);
  useOutsidePress(open, [popoverRef, buttonRef], close);

  const list =
    swatches ?? COLOR_SWATCHES.map((swatch) => ({ hex: swatch.hex, label: t(`swatch.${swatch.nameKey}`) }));
  const current = normalizeHex(value);

  const button = (
    <button
      ref={buttonRef}
      type="button"
      className="vk-color-field"
      aria-label={ariaLabel}
      aria-haspopup={palette === 'material' ? 'dialog' : undefined}
      aria-expanded={palette === 'material' ? open : undefined}
      disabled={disabled}
      style={{ backgroundColor: value, color: textColorOn(value) }}
      onClick={() => {
        if (palette === 'free') nativeRef.current?.click();
        else setOpen((was) => !was);
      }}
    >
      {value}
    </button>
  );

  if (palette === 'free') {
    return (
      <span className="vk-color-field__free">
        {button}
        <input
          ref={nativeRef}
          className="vk-color-field__native"
          type="color"
          tabIndex={-1}
          aria-hidden
          value={current ?? '#000000'}
          disabled={disabled}
          onChange={(event) => onChange(event.target.value.toLowerCase())}
        />
      </span>
    );
  }

  return (
    <>
      {button}
      {open &&
        createPortal(
          <div
            ref={popoverRef}
            className="vk-color-popover"
            role="dialog"
            aria-label={ariaLabel}
            style={popupStyle(pos)}
          >
            <div className="vk-color-popover__grid" style={{ gridTemplateColumns: `repeat(${swatchColumns}, 1fr)` }}>
              {list.map((swatch) => {
                const selected = normalizeHex(swatch.hex) === current && current !== null;
                return (
                  <button
                    key={swatch.hex + swatch.label}
                    type="button"
                    className={`vk-color-popover__swatch${selected ? ' vk-color-popover__swatch--selected' : ''}`}
                    style={{ backgroundColor: swatch.hex }}
                    title={`${swatch.label} ${swatch.hex}`}
                    aria-label={swatch.label}
                    aria-pressed={selected}
                    onClick={() => {
                      onChange(normalizeHex(swatch.hex) ?? swatch.hex);
                      close();
                    }}
                  />
                );
              })}
            </div>
            <SaturationHuePicker value={value} onChange={onChange} />
            <div className="vk-color-popover__row">
              <span className="vk-color-popover__sample" style={{ backgroundColor: value }} />
              <HexInput value={value} onCommit={onChange} />
            </div>
            {onOpacityChange && (
              <label className="vk-color-popover__opacity">
                <span>{opacityLabel}</span>
                <input
                  type="range"
                  min={0}
                  max={100}
                  step={1}
                  value={Math.round((opacity ?? 1) * 100)}
                  onChange={(event) => onOpacityChange(Number(event.target.value) / 100)}
                />
                <span className="vk-color-popover__opacity-value">{`${Math.round((opacity ?? 1) * 100)}%`}</span>
              </label>
            )}
          </div>,
          document.body,
        )}
    </>
  );
}
