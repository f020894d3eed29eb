// The left panel floating over the view: folder tree, paints and standard materials.
import { useState, type ComponentType } from 'react';
import { ChevronUp, FolderTree, Paintbrush, PackagePlus } from 'lucide-react';
import { useStore } from 'zustand';
import { useLanguage } from '../foundation/i18nContext';
import { useNarrowContainer } from '../foundation/widthQueries';
import { Tooltip } from '../foundation/Tooltip';
import { leftPanelStore, type LeftPanelTab } from '../model/leftPanelStore';
import { StandardPanel } from '../catalog/StandardPanel';
import { laterComponent } from './laterModules';
import { LaterSlot } from './LaterSlot';

export const LEFT_PANEL_TABS: { tab: LeftPanelTab; label: string; tip: string; emphasis: boolean; icon: typeof FolderTree }[] = [
  { tab: 'scene', label: 'panel.left.tabFolder', tip: 'panel.left.tabFolderTip', emphasis: false, icon: FolderTree },
  { tab: 'paint', label: 'panel.left.tabPaint', tip: 'panel.left.tabPaintTip', emphasis: false, icon: Paintbrush },
  { tab: 'standard', label: 'panel.left.tabAdd', tip: 'panel.left.tabAddTip', emphasis: true, icon: PackagePlus },
];

const CONTENT: Record<LeftPanelTab, ComponentType | null> = {
  scene: laterComponent('LayerTreePanel'),
  paint: laterComponent('PaintPanel'),
  standard: StandardPanel,
};

/** A click on the open tab folds the panel; any other click opens that tab. */
export function clickLeftTab(tab: LeftPanelTab): void {
  const state = leftPanelStore.getState();
  if (state.activeTab === tab && state.mode === 'expanded') state.setMode('compact');
  else state.activateTab(tab);
}

export function LeftPanel() {
  const { t } = useLanguage();
  const active = useStore(leftPanelStore, (s) => s.activeTab);
  const mode = useStore(leftPanelStore, (s) => s.mode);
  const [element, setElement] = useState<HTMLDivElement | null>(null);
  const narrow = useNarrowContainer(element?.parentElement ?? null);
  const expanded = mode === 'expanded';
  const Content = CONTENT[active];
  const solid = expanded && active !== 'scene';
  return (
    <div
      ref={setElement}
      id="left-panel"
      className={`vs-left-panel vs-left-panel--${mode}${solid ? ' vs-left-panel--solid' : ''}${expanded && active === 'scene' ? ' vs-left-panel--scene' : ''}`}
    >
      <div className="vs-left-panel__tabs" role="tablist" aria-label={t('panel.left.tabAria')}>
        {LEFT_PANEL_TABS.map(({ tab, label, tip, emphasis, icon: Icon }) => {
          const isActive = tab === active;
          const filled = emphasis && !(isActive && expanded) && (!expanded || active === 'scene');
          const tooltip = isActive && expanded ? t('panel.left.foldTip') : t(tip);
          return (
            <Tooltip key={tab} content={tooltip} placement="bottom">
              <button
                type="button"
                role="tab"
                aria-selected={isActive}
                data-tab={tab}
                className={`vs-left-tab${isActive ? ' vs-left-tab--active' : ''}${emphasis ? ' vs-left-tab--emphasis' : ''}${filled ? ' vs-left-tab--emphasis-filled' : ''}`}
                onClick={() => clickLeftTab(tab)}
              >
                <Icon size={14} aria-hidden />
                {(emphasis || !narrow) && <span>{t(label)}</span>}
                {!emphasis && (
                  <ChevronUp className="vs-left-tab__chevron" size={12} aria-hidden style={{ transform: expanded && isActive ? undefined : 'rotate(180deg)' }} />
                )}
              </button>
            </Tooltip>
          );
        })}
      </div>
      <div className={`vs-left-panel__content${expanded ? '' : ' vs-left-panel__content--hidden'}`} aria-hidden={!expanded} inert={!expanded}>
        <LaterSlot name={`left panel ${active}`} component={Content} />
      </div>
    </div>
  );
}
