import type { ReactNode } from 'react';
import './ui.css';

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
