import type { ReactNode } from 'react';
import { IconButton } from '../foundation/Button';
import { useToolbarDensity } from '../foundation/toolbarDensity';
import { Tooltip } from '../foundation/Tooltip';

/** An icon button of a toolbar with its tooltip; the label shows under normal density when asked. */
export function ToolButton({
  icon,
  label,
  tooltip,
  onClick,
  disabled = false,
  active,
  showLabel = false,
  size = 'md',
  id,
  tabIndex,
  ariaControls,
}: {
  icon: ReactNode;
  label: string;
  tooltip: ReactNode;
  onClick: () => void;
  disabled?: boolean;
  active?: boolean;
  showLabel?: boolean;
  size?: 'sm' | 'md' | 'lg';
  id?: string;
  tabIndex?: number;
  ariaControls?: string;
}) {
  const density = useToolbarDensity();
  return (
    <Tooltip content={tooltip} placement="bottom">
      <IconButton
        id={id}
        size={size}
        active={active}
        aria-label={label}
        aria-pressed={active === undefined ? undefined : active}
        aria-controls={ariaControls}
        disabled={disabled}
        tabIndex={tabIndex}
        onClick={onClick}
      >
        {icon}
        {showLabel && density === 'normal' && <span className="vs-tool-label">{label}</span>}
      </IconButton>
    </Tooltip>
  );
}
