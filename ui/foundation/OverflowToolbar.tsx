import { useCallback, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { OverflowMorePopover } from './OverflowMorePopover';
import { ToolbarDensityContext, useDensity } from './toolbarDensity';
import { sectionsToOverflow } from './toolbarLayout';
import { useElementWidth } from './useElementWidth';
import './ui.css';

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
    <ToolbarDensityContext.Provider value={density}>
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
            <OverflowMorePopover open={moreOpen} onOpenChange={setMoreOpen}>
              {moved.map((section) => (
                <div key={section.key} className="vk-overflow-toolbar__moved" data-moved={section.key}>
                  {section.overflow ?? section.content}
                </div>
              ))}
            </OverflowMorePopover>
          </div>
        )}
        {fixedTail !== undefined && (
          <div ref={tailRef} className="vk-overflow-toolbar__tail">
            {fixedTail}
          </div>
        )}
      </div>
    </ToolbarDensityContext.Provider>
  );
}
