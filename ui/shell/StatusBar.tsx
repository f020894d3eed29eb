// The status bar: tool, selection, messages, the navigation hint and quick settings.
import { Fragment, type ReactNode } from 'react';
import { Gauge, Magnet, Mouse, Volume2, VolumeX, ZoomIn } from 'lucide-react';
import { useStore } from 'zustand';
import { useLanguage } from '../foundation/i18nContext';
import { PIXEL_RATIO_STEPS, settingsStore, type ViewNavStyle } from '../foundation/settingsStore';
import { Tooltip } from '../foundation/Tooltip';
import { editorStore } from '../model/editorStore';
import { dialogVisibilityStore } from '../project/dialogVisibilityStore';
import { useAppMode, useToolMode } from './useShellState';

type Translate = (key: string, params?: Record<string, unknown>) => string;

function openSettings(tab: string): void {
  dialogVisibilityStore.getState().openSettings(tab);
}

const HINT_KEYS: Record<ViewNavStyle, [string, string][]> = {
  trackpad: [
    ['status.navHint.pan', 'status.navHint.panAction'],
    ['status.navHint.rotate', 'status.navHint.rotateAction'],
    ['status.navHint.zoom', 'status.navHint.zoomAction'],
  ],
  mouse: [
    ['status.navHint.mousePan', 'status.navHint.panAction'],
    ['status.navHint.mouseRotate', 'status.navHint.rotateAction'],
    ['status.navHint.mouseZoom', 'status.navHint.zoomAction'],
  ],
};

/** The navigation pairs of a style, as (key, action) texts. */
export function navHintPairs(style: ViewNavStyle | null, t: Translate): [string, string][] {
  return HINT_KEYS[style ?? 'trackpad'].map(([key, action]) => [t(key), t(action)]);
}

export function navHintLabel(style: ViewNavStyle | null, t: Translate): string {
  return navHintPairs(style, t)
    .map(([key, action]) => `${key}: ${action}`)
    .join(', ');
}

/** The graphics value: "Auto", else the pixel ratio of the manual step with two decimals. */
export function graphicsValue(quality: string, step: number | undefined, t: Translate): string {
  if (quality === 'auto') return t('status.quick.graphicsAuto');
  const ratio = PIXEL_RATIO_STEPS[step ?? 1] ?? PIXEL_RATIO_STEPS[1];
  return ratio.toFixed(2);
}

function QuickItem({ icon, name, value, tip, tab, dimmed = false }: { icon: ReactNode; name: string; value: string; tip: string; tab: string; dimmed?: boolean }) {
  return (
    <Tooltip content={tip} placement="top">
      <button type="button" className={`vs-status-button${dimmed ? ' vs-status-button--dimmed' : ''}`} aria-label={`${name}: ${value}`} onClick={() => openSettings(tab)}>
        {icon}
        <span>{value}</span>
      </button>
    </Tooltip>
  );
}

export function StatusBar() {
  const { t } = useLanguage();
  const mode = useAppMode();
  const tool = useToolMode();
  const selected = useStore(editorStore, (s) => s.selectedObjectIds.length);
  const message = useStore(editorStore, (s) => s.statusMessage);
  const paint = useStore(editorStore, (s) => s.paintToolStatus);
  const autoSaving = useStore(editorStore, (s) => s.isAutoSaving);
  const navStyle = useStore(settingsStore, (s) => s.viewNavStyle);
  const uiZoom = useStore(settingsStore, (s) => s.uiZoom);
  const quality = useStore(settingsStore, (s) => s.graphicsQuality);
  const step = useStore(settingsStore, (s) => s.manualPixelRatioStep);
  const snap = useStore(settingsStore, (s) => s.snapEnabled);
  const sfx = useStore(settingsStore, (s) => s.sfxEnabled);
  const motion = mode === 'movable';
  const onOff = (on: boolean) => t(on ? 'status.quick.on' : 'status.quick.off');

  const items: ReactNode[] = [];
  if (selected > 0) items.push(<span className="vs-statusbar__selected">{t('status.selectedCount', { count: selected })}</span>);
  if (message) items.push(<span className="vs-statusbar__message">{message}</span>);
  if (paint) items.push(<span>{`${t('tool.paint')}: ${paint}`}</span>);
  if (autoSaving) items.push(<span>{t('status.autoSaving')}</span>);

  return (
    <footer className={`vs-statusbar${motion ? ' vs-statusbar--motion' : ''}`} id="status-bar">
      {motion && (
        <>
          <span className="vs-statusbar__badge">{t('status.movableMode')}</span>
          <span>{t('status.movableModeHint')}</span>
        </>
      )}
      <span data-testid="status-tool">{`${t('tool.label')}: ${t(`tool.mode.${tool}`)}`}</span>
      {items.map((item, index) => (
        <Fragment key={index}>
          <span className="vs-statusbar__rule" />
          {item}
        </Fragment>
      ))}
      <div className="vs-statusbar__right">
        <Tooltip content={t(navStyle === 'mouse' ? 'status.navHint.mouseTip' : 'status.navHint.tip')} placement="top">
          <button type="button" className="vs-status-button" aria-label={navHintLabel(navStyle, t)} onClick={() => openSettings('edit')}>
            <Mouse size={13} aria-hidden />
            {navHintPairs(navStyle, t).map(([key, action]) => (
              <span key={key}>
                <kbd className="vs-status-key">{key}</kbd> {action}
              </span>
            ))}
          </button>
        </Tooltip>
        <span className="vs-statusbar__rule" />
        <QuickItem icon={<ZoomIn size={13} aria-hidden />} name={t('status.quick.uiZoom')} value={`${Math.round(uiZoom * 100)}%`} tip={t('status.quick.uiZoomTip')} tab="display" />
        <span className="vs-statusbar__rule" />
        <QuickItem icon={<Gauge size={13} aria-hidden />} name={t('status.quick.graphics')} value={graphicsValue(quality, step, t)} tip={t('status.quick.graphicsTip')} tab="display" />
        <span className="vs-statusbar__rule" />
        <QuickItem icon={<Magnet size={13} aria-hidden />} name={t('status.quick.snap')} value={onOff(snap)} tip={t('status.quick.snapTip')} tab="grid" dimmed={!snap} />
        <span className="vs-statusbar__rule" />
        <QuickItem
          icon={sfx ? <Volume2 size={13} aria-hidden /> : <VolumeX size={13} aria-hidden />}
          name={t('status.quick.sfx')}
          value={onOff(sfx)}
          tip={t('status.quick.sfxTip')}
          tab="edit"
          dimmed={!sfx}
        />
      </div>
    </footer>
  );
}
