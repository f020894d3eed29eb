import type { ReactNode } from 'react';
import './ui.css';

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
