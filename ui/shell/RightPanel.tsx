// The resizable right panel: properties and slide album, or the cut-list summary.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { useLanguage } from '../foundation/i18nContext';
import { Tooltip } from '../foundation/Tooltip';
import { laterComponent } from './laterModules';
import { LaterSlot } from './LaterSlot';
import { draggedSidePanelWidth, readSidePanelWidth, writeSidePanelWidth } from './sidePanelWidth';
import { useAppMode } from './useShellState';

const PropertyPanel = laterComponent('PropertyPanel');
const SnapAlbumPanel = laterComponent('SnapAlbumPanel');
const CutListGrandTotal = laterComponent('CutListGrandTotal');
const CutListSummaryPanel = laterComponent('CutListSummaryPanel');

const RESIZING_CLASS = 'resizing-side-panel';

export function RightPanel() {
  const { t } = useLanguage();
  const mode = useAppMode();
  const [width, setWidth] = useState(readSidePanelWidth);
  const [dragging, setDragging] = useState(false);
  const [hoverShown, setHoverShown] = useState(false);
  const hoverTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const dragStart = useRef<{ x: number; width: number } | null>(null);

  const firstWidth = useRef(width);
  useEffect(() => {
    if (width !== firstWidth.current) writeSidePanelWidth(width);
    firstWidth.current = Number.NaN; // every later change is written
  }, [width]);
  useEffect(
    () => () => {
      if (hoverTimer.current !== undefined) clearTimeout(hoverTimer.current);
      document.body.classList.remove(RESIZING_CLASS);
    },
    [],
  );

  const onPointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture?.(event.pointerId);
    dragStart.current = { x: event.clientX, width };
    setDragging(true);
    document.body.classList.add(RESIZING_CLASS);
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    const start = dragStart.current;
    if (start) setWidth(draggedSidePanelWidth(start.width, start.x, event.clientX));
  };
  const endDrag = () => {
    if (!dragStart.current) return;
    dragStart.current = null;
    setDragging(false);
    document.body.classList.remove(RESIZING_CLASS);
  };

  return (
    <aside className="vs-right-panel" id="right-panel" style={{ width }}>
      <Tooltip content={t('panel.side.resizeTip')} placement="left">
        <div
          className={`vs-right-panel__handle${dragging || hoverShown ? ' vs-right-panel__handle--shown' : ''}`}
          role="separator"
          aria-orientation="vertical"
          aria-valuenow={width}
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={endDrag}
          onPointerCancel={endDrag}
          onPointerEnter={() => {
            hoverTimer.current = setTimeout(() => setHoverShown(true), 500);
          }}
          onPointerLeave={() => {
            if (hoverTimer.current !== undefined) clearTimeout(hoverTimer.current);
            setHoverShown(false);
          }}
        />
      </Tooltip>
      {mode === 'cutlist' ? (
        <>
          <div className="vs-panel-header">
            <span>{t('panel.side.headerSummary')}</span>
            <LaterSlot name="CutListGrandTotal" component={CutListGrandTotal} />
          </div>
          <div className="vs-right-panel__album">
            <LaterSlot name="CutListSummaryPanel" component={CutListSummaryPanel} />
          </div>
        </>
      ) : (
        <>
          <div className="vs-panel-header">{t('panel.side.headerProperties')}</div>
          <div className="vs-right-panel__properties">
            <LaterSlot name="PropertyPanel" component={PropertyPanel} />
          </div>
          <div className="vs-panel-header">{t('panel.side.headerSnapAlbum')}</div>
          <div className="vs-right-panel__album">
            <LaterSlot name="SnapAlbumPanel" component={SnapAlbumPanel} />
          </div>
        </>
      )}
    </aside>
  );
}
