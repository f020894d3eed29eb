import { useId, type ReactNode } from 'react';
import './ui.css';

export interface SwitchProps {
  checked: boolean;
  onChange: (checked: boolean) => void;
  label?: ReactNode;
  thumbIcon?: ReactNode;
  disabled?: boolean;
  'aria-label'?: string;
}

export function Switch({ checked, onChange, label, thumbIcon, disabled = false, ...rest }: SwitchProps) {
  const id = useId();
  return (
    <label
      className={`vk-switch${checked ? ' vk-switch--on' : ''}${disabled ? ' vk-switch--disabled' : ''}`}
      htmlFor={id}
    >
      <input
        id={id}
        type="checkbox"
        role="switch"
        className="vk-switch__input"
        checked={checked}
        disabled={disabled}
        aria-label={rest['aria-label']}
        onChange={(event) => onChange(event.target.checked)}
      />
      <span className="vk-switch__track" aria-hidden>
        <span className="vk-switch__thumb">{thumbIcon}</span>
      </span>
      {label !== undefined && <span className="vk-switch__label">{label}</span>}
    </label>
  );
}
