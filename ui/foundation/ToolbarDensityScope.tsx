import { useRef, type ReactNode } from 'react';
import { ToolbarDensityContext, useDensity } from './toolbarDensity';
import { useElementWidth } from './useElementWidth';
import './ui.css';

export function ToolbarDensityScope({ breakpoint, children }: { breakpoint: number; children?: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const density = useDensity(useElementWidth(ref), breakpoint);
  return (
    <ToolbarDensityContext.Provider value={density}>
      <div ref={ref} className="vk-density-scope" data-density={density}>
        {children}
      </div>
    </ToolbarDensityContext.Provider>
  );
}
