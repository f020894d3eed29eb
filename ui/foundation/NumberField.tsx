import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { Minus, Plus } from 'lucide-react';
import { t } from './i18n';
import { formatLength, parseLength, resolveLengthUnit, MM_PER_INCH } from './units';
import { normaliseNumber, readNumberText } from './numberFieldText';
import { useKeyLayer } from './useKeyLayer';
import './ui.css';

export interface NumberFieldProps {
  value: number | undefined | null;
  onChange: (value: number) => void;
  unit?: ReactNode;
  prefix?: ReactNode;
  step?: number;
  min?: number;
  max?: number;
  integer?: boolean;
  disabled?: boolean;
  ariaLabel: string;
  /** The value is in metres and is shown and read in the preferred length unit. */
  lengthMode?: boolean;
  lengthDecimals?: number;
  className?: string;
}

export const STEP_REPEAT_DELAY_MS = 400;
export const STEP_REPEAT_INTERVAL_MS = 60;

function isNumber(value: unknown): value is number {
  return typeof value === 'number' && !Number.isNaN(value);
}

export function NumberField({
  value,
  onChange,
  unit,
  prefix,
  step = 1,
  min = Number.NEGATIVE_INFINITY,
  max = Number.POSITIVE_INFINITY,
  integer = true,
  disabled = false,
  ariaLabel,
  lengthMode = false,
  lengthDecimals = 0,
  className,
}: NumberFieldProps) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState('');
  const inputRef = useRef<HTMLInputElement>(null);
  const editingRef = useRef(false);
  // The text as it was when editing began or after the last step: leaving the
  // field without typing must not change the value.
  const baselineRef = useRef('');
  const textRef = useRef('');
  // The value as last rendered or sent, and the latest `onChange`: the repeating step
  // timer reads them after the render that started it.
  const latestRef = useRef<number | undefined>(isNumber(value) ? value : undefined);
  const timers = useRef<{ delay?: ReturnType<typeof setTimeout>; repeat?: ReturnType<typeof setInterval> }>({});
  const onChangeRef = useRef(onChange);
  useLayoutEffect(() => {
    onChangeRef.current = onChange;
    latestRef.current = isNumber(value) ? value : undefined;
  });

  const normalise = useCallback(
    (n: number) => normaliseNumber(n, { integer, step, min, max, lengthMode }),
    [integer, step, min, max, lengthMode],
  );

  const editText = useCallback(
    (n: number | undefined): string => {
      if (!isNumber(n)) return '';
      if (lengthMode) return formatLength(n, { withUnit: false, decimals: lengthDecimals, trimTrailingZeros: true });
      return String(n);
    },
    [lengthMode, lengthDecimals],
  );

  const setEditText = (next: string) => {
    textRef.current = next;
    setText(next);
  };

  const stopRepeat = useCallback(() => {
    if (timers.current.delay !== undefined) clearTimeout(timers.current.delay);
    if (timers.current.repeat !== undefined) clearInterval(timers.current.repeat);
    timers.current = {};
  }, []);

  useEffect(() => stopRepeat, [stopRepeat]);

  const beginEdit = () => {
    if (disabled || editingRef.current) return;
    editingRef.current = true;
    const initial = editText(latestRef.current);
    baselineRef.current = initial;
    setEditText(initial);
    setEditing(true);
  };

  useEffect(() => {
    if (!editing) return;
    const frame = requestAnimationFrame(() => {
      inputRef.current?.focus();
      inputRef.current?.select();
    });
    return () => cancelAnimationFrame(frame);
  }, [editing]);

  const endEdit = () => {
    editingRef.current = false;
    stopRepeat();
    setEditing(false);
  };

  const commit = () => {
    if (!editingRef.current) return;
    const typed = textRef.current;
    if (typed !== baselineRef.current) {
      const current = latestRef.current;
      const read = lengthMode ? parseLength(typed) : readNumberText(typed, current);
      if (read !== null && Number.isFinite(read)) {
        const next = normalise(read);
        if (next !== current) {
          latestRef.current = next;
          onChangeRef.current(next);
        }
      }
    }
    endEdit();
  };

  useKeyLayer(editing, endEdit);

  const stepSize = (): number => {
    if (!lengthMode) return step;
    return resolveLengthUnit() === 'imperial' ? MM_PER_INCH / 1000 / 32 : step / 1000;
  };

  const applyStep = (direction: 1 | -1) => {
    const current = latestRef.current;
    const base = isNumber(current) ? current : 0;
    const next = normalise(base + direction * stepSize());
    if (next !== current) {
      latestRef.current = next;
      onChangeRef.current(next);
    }
    if (editingRef.current) {
      const shown = editText(next);
      baselineRef.current = shown;
      setEditText(shown);
    }
  };

  const startStepping = (direction: 1 | -1) => {
    if (disabled) return;
    stopRepeat();
    applyStep(direction);
    timers.current.delay = setTimeout(() => {
      timers.current.repeat = setInterval(() => applyStep(direction), STEP_REPEAT_INTERVAL_MS);
    }, STEP_REPEAT_DELAY_MS);
  };

  const stepButton = (direction: 1 | -1) => (
    <button
      type="button"
      className="vk-number-field__step"
      aria-label={t(direction > 0 ? 'common.increase' : 'common.decrease')}
      disabled={disabled}
      data-step={direction > 0 ? 'up' : 'down'}
      onMouseDown={(event) => {
        // keep the focus in the text input
        event.preventDefault();
        if (event.button === 0) startStepping(direction);
      }}
      onMouseUp={stopRepeat}
      onMouseLeave={stopRepeat}
      onTouchStart={(event) => {
        event.preventDefault();
        startStepping(direction);
      }}
      onTouchEnd={stopRepeat}
      onTouchCancel={stopRepeat}
      onClick={(event) => {
        // keyboard activation has no press before it
        if (event.detail === 0) applyStep(direction);
      }}
    >
      {direction > 0 ? <Plus size={12} aria-hidden /> : <Minus size={12} aria-hidden />}
    </button>
  );

  if (editing) {
    return (
      <div className={`vk-number-field vk-number-field--editing${className ? ` ${className}` : ''}`} role="group" aria-label={ariaLabel}>
        {stepButton(-1)}
        <input
          ref={inputRef}
          className="vk-number-field__input"
          type="text"
          inputMode="decimal"
          aria-label={ariaLabel}
          value={text}
          disabled={disabled}
          onChange={(event) => setEditText(event.target.value)}
          onBlur={commit}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
              event.preventDefault();
              commit();
              inputRef.current?.blur();
            }
          }}
        />
        {stepButton(1)}
      </div>
    );
  }

  const shownValue = isNumber(value)
    ? lengthMode
      ? formatLength(value, { decimals: lengthDecimals, trimTrailingZeros: true })
      : String(value)
    : '—';

  return (
    <button
      type="button"
      className={`vk-number-field vk-number-field--display${className ? ` ${className}` : ''}`}
      aria-label={ariaLabel}
      disabled={disabled}
      onClick={beginEdit}
    >
      {prefix !== undefined && (!lengthMode || isNumber(value)) && (
        <span className="vk-number-field__prefix">{prefix}</span>
      )}
      <span className="vk-number-field__value">{shownValue}</span>
      {unit !== undefined && <span className="vk-number-field__unit">{unit}</span>}
    </button>
  );
}
