import type { ReactNode } from 'react';
import { useToolbarDensity } from './toolbarDensity';
import './ui.css';

export function ToolbarGroup({ label, children }: { label?: ReactNode; children?: ReactNode }) {
  const density = useToolbarDensity();
  return (
    <div className="vk-toolbar-group" role="group">
      <div className="vk-toolbar-group__items">{children}</div>
      {label !== undefined && density === 'normal' && <div className="vk-toolbar-group__label">{label}</div>}
    </div>
  );
}
