import type { ReactNode } from 'react';
import { Tooltip } from './Tooltip';
import { useToolbarDensity } from './toolbarDensity';
import './ui.css';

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
