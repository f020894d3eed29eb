// The view toolbar of the design mode: display switches, and the alignment row with match lengths.
import { useEffect, useState } from 'react';
import {
  AlignCenterHorizontal,
  AlignCenterVertical,
  AlignEndHorizontal,
  AlignEndVertical,
  AlignStartHorizontal,
  AlignStartVertical,
  AlignHorizontalSpaceAround,
  AlignVerticalSpaceAround,
  Footprints,
  Ruler,
} from 'lucide-react';
import { useStore } from 'zustand';
import { annotationTextSizeStore } from '../annotations/annotationTextSizeStore';
import { Button } from '../foundation/Button';
import { useLanguage } from '../foundation/i18nContext';
import { NumberField } from '../foundation/NumberField';
import { settingsStore } from '../foundation/settingsStore';
import { PillRadioGroup, type PillOption } from '../foundation/PillRadioGroup';
import { ToolbarDensityScope } from '../foundation/ToolbarDensityScope';
import { Tooltip } from '../foundation/Tooltip';
import { editorStore, PERSPECTIVE_FOV, type CoordSpace, type DrawMode, type PerspectiveStrength } from '../model/editorStore';
import { objectStore } from '../model/objectStore';
import { viewActions } from './AppMenuBar';
import { formatKeyBinding, getCommandBinding, runCommand, toMacShortcutText } from './commandRegistry';
import { EditorEngine } from '../viewport/EditorEngine';
import { walkthroughStore } from '../viewport/walkthrough';
import { useAppMode, useShortcutOverrides } from './useShellState';
import { viewLayoutStore } from './viewLayoutStore';

type Axis = 'fb' | 'lr' | 'tb';
type Kind = 'max' | 'center' | 'distrib' | 'min';

export const ALIGN_BUTTON_ROWS: { axis: Axis; buttons: { kind: Kind; icon: 'start' | 'center' | 'distrib' | 'end' }[] }[] = [
  { axis: 'fb', buttons: [{ kind: 'max', icon: 'start' }, { kind: 'center', icon: 'center' }, { kind: 'distrib', icon: 'distrib' }, { kind: 'min', icon: 'end' }] },
  { axis: 'lr', buttons: [{ kind: 'max', icon: 'start' }, { kind: 'center', icon: 'center' }, { kind: 'distrib', icon: 'distrib' }, { kind: 'min', icon: 'end' }] },
  { axis: 'tb', buttons: [{ kind: 'min', icon: 'start' }, { kind: 'center', icon: 'center' }, { kind: 'distrib', icon: 'distrib' }, { kind: 'max', icon: 'end' }] },
];

/** Turn of the alignment icons so they point where the parts will move on screen. */
export function alignIconRotation(axis: Axis, azimuthDeg: number, polarDeg: number): number {
  if (axis === 'fb') return azimuthDeg;
  if (axis === 'lr') return polarDeg < 90 ? azimuthDeg - 90 : azimuthDeg + 90;
  return 0;
}

function useCameraAngles(): { azimuth: number; polar: number } {
  const [angles, setAngles] = useState({ azimuth: 0, polar: 60 });
  useEffect(() => {
    let retry: ReturnType<typeof setTimeout> | undefined;
    let detach: (() => void) | undefined;
    const attach = () => {
      const controls = EditorEngine.getInstance().controls;
      if (!controls) {
        retry = setTimeout(attach, 100);
        return;
      }
      const read = () =>
        setAngles({ azimuth: (controls.getAzimuthalAngle() * 180) / Math.PI, polar: (controls.getPolarAngle() * 180) / Math.PI });
      read();
      controls.addEventListener('change', read);
      detach = () => controls.removeEventListener('change', read);
    };
    attach();
    return () => {
      if (retry !== undefined) clearTimeout(retry);
      detach?.();
    };
  }, []);
  return angles;
}

function AlignIcon({ icon, axis }: { icon: 'start' | 'center' | 'distrib' | 'end'; axis: Axis }) {
  const vertical = axis === 'tb';
  const Icon = vertical
    ? { start: AlignEndHorizontal, center: AlignCenterHorizontal, distrib: AlignVerticalSpaceAround, end: AlignStartHorizontal }[icon]
    : { start: AlignStartVertical, center: AlignCenterVertical, distrib: AlignHorizontalSpaceAround, end: AlignEndVertical }[icon];
  return <Icon size={15} aria-hidden />;
}

function capital(text: string): string {
  return text[0].toUpperCase() + text.slice(1);
}

type LengthMode = 'max' | 'min' | 'custom';

function MatchLengths({ open }: { open: boolean }) {
  const { t } = useLanguage();
  const selected = useStore(editorStore, (s) => s.selectedObjectIds);
  const [mode, setMode] = useState<LengthMode>('custom');
  const [custom, setCustom] = useState(0.6);
  // the candidates are read again whenever the selection changes; the custom length starts midway
  const [seen, setSeen] = useState<{ selected: readonly string[] | null; candidates: number[] }>({ selected: null, candidates: [] });
  let candidates = seen.candidates;
  if (seen.selected !== selected) {
    candidates = objectStore.getState().getAlignLengthCandidates();
    setSeen({ selected, candidates });
    if (candidates.length > 0) setCustom((Math.max(...candidates) + Math.min(...candidates)) / 2);
  }
  const enabled = candidates.length >= 2;
  const apply = () => {
    const length = mode === 'max' ? Math.max(...candidates) : mode === 'min' ? Math.min(...candidates) : custom;
    objectStore.getState().alignLengthSelected(length);
  };
  const options: PillOption<LengthMode>[] = (['max', 'min', 'custom'] as const).map((value) => ({
    value,
    label: t(`view.alignLength.${value}`),
    disabled: !enabled,
  }));
  return (
    <div className="vs-align-axis">
      <PillRadioGroup<LengthMode> ariaLabel={t('view.alignLength.button')} value={mode} onChange={setMode} options={options} />
      <NumberField
        lengthMode
        lengthDecimals={1}
        min={0.001}
        value={custom}
        onChange={setCustom}
        disabled={!enabled || mode !== 'custom'}
        ariaLabel={t('view.alignLength.custom')}
      />
      <Tooltip content={t('view.alignLength.tooltip')} placement="bottom">
        <Button size="sm" disabled={!enabled} tabIndex={open ? undefined : -1} onClick={apply}>
          <Ruler size={14} aria-hidden />
          {t('view.alignLength.button')}
        </Button>
      </Tooltip>
    </div>
  );
}

export function WalkthroughToggle({ active, disabled, onToggle }: { active: boolean; disabled: boolean; onToggle: () => void }) {
  const { t } = useLanguage();
  return (
    <Tooltip content={t('view.walkthroughTip')} placement="bottom">
      <Button variant="ghost" size="sm" active={active} aria-pressed={active} disabled={disabled} onClick={onToggle}>
        <Footprints size={14} aria-hidden />
        {t('view.walkthrough')}
      </Button>
    </Tooltip>
  );
}

export function ViewToolbar() {
  const { t } = useLanguage();
  const mode = useAppMode();
  const viewOpen = useStore(viewLayoutStore, (s) => s.viewToolbarOpen);
  const alignOpen = useStore(viewLayoutStore, (s) => s.alignOpen);
  const drawMode = useStore(editorStore, (s) => s.drawMode);
  const shadow = useStore(editorStore, (s) => s.showShadow);
  const floor = useStore(editorStore, (s) => s.showFloor);
  const strength = useStore(editorStore, (s) => s.perspectiveStrength);
  const coord = useStore(editorStore, (s) => s.coordSpace);
  const selectedCount = useStore(editorStore, (s) => s.selectedObjectIds.length);
  const outline = useStore(settingsStore, (s) => s.outlineEnabled);
  const textSize = useStore(annotationTextSizeStore, (s) => s.textSize);
  const walking = useStore(walkthroughStore, (s) => s.active);
  const { azimuth, polar } = useCameraAngles();
  useShortcutOverrides();

  const toggle = (label: string, on: boolean, onClick: () => void, tip?: string) => {
    const button = (
      <Button size="sm" variant="ghost" active={on} aria-pressed={on} tabIndex={viewOpen ? undefined : -1} onClick={onClick}>
        {label}
      </Button>
    );
    return tip ? <Tooltip content={tip} placement="bottom">{button}</Tooltip> : button;
  };

  return (
    <div className="vs-view-toolbar" id="view-toolbar">
      <ToolbarDensityScope breakpoint={1480}>
        <div className={`vs-view-row ${viewOpen ? 'vs-view-row--open' : 'vs-view-row--closed'}`} aria-hidden={!viewOpen} inert={!viewOpen}>
          <span className="vs-bar-caption">{t('view.barLabel.display')}</span>
          <PillRadioGroup<DrawMode>
            label={t('view.style')}
            ariaLabel={t('view.style')}
            value={drawMode}
            onChange={viewActions.setDrawMode}
            options={(['faceAndEdge', 'faceAndEdgeAll', 'faceOnly', 'edgeOnly'] as const).map((value) => ({ value, label: t(`view.drawMode.${value}`) }))}
          />
          {toggle(t('view.shadow'), shadow, viewActions.toggleShadow)}
          {toggle(t('view.floor'), floor, viewActions.toggleFloor)}
          {toggle(t('view.outline'), outline, viewActions.toggleOutline, t('view.outlineTip'))}
          <span className="vs-divider" />
          <PillRadioGroup<PerspectiveStrength>
            label={t('view.perspective')}
            ariaLabel={t('view.perspective')}
            value={strength}
            onChange={viewActions.setPerspective}
            options={(['weak', 'medium', 'strong'] as const).map((value) => ({
              value,
              label: t(`view.perspectiveLabel.${value}`),
              tooltip: t(`view.perspectiveTip.${value}`, { fov: PERSPECTIVE_FOV[value] }),
            }))}
          />
          <PillRadioGroup<'small' | 'medium' | 'large'>
            label={t('view.textSize')}
            ariaLabel={t('view.textSize')}
            value={textSize}
            onChange={viewActions.setTextSize}
            options={(['small', 'medium', 'large'] as const).map((value) => ({
              value,
              label: t(`view.textSizeLabel.${value}`),
              tooltip: t(`view.textSizeTip.${value}`),
            }))}
          />
          <PillRadioGroup<CoordSpace>
            label={t('toolbar.group.coord')}
            ariaLabel={t('toolbar.group.coord')}
            value={coord}
            onChange={(space) => editorStore.getState().setCoordSpace(space)}
            options={(['world', 'local'] as const).map((value) => ({
              value,
              label: t(`toolbar.coord.${value}`),
              tooltip: t(`toolbar.coord.${value}Tip`),
            }))}
          />
          <WalkthroughToggle active={walking} disabled={mode !== 'design'} onToggle={viewActions.toggleWalkthrough} />
        </div>
        <div
          id="view-toolbar-align-section"
          className={`vs-view-row ${alignOpen ? 'vs-view-row--open' : 'vs-view-row--closed'}`}
          aria-hidden={!alignOpen}
          inert={!alignOpen}
        >
          <span className="vs-bar-caption">{t('view.barLabel.align')}</span>
          {ALIGN_BUTTON_ROWS.map((row, index) => (
            <div key={row.axis} className="vs-align-axis">
              {index > 0 && <span className="vs-divider" />}
              <span className="vs-bar-caption">{t(`view.section.${row.axis}`)}</span>
              {row.buttons.map(({ kind, icon }) => {
                const id = `${row.axis}${capital(kind)}`;
                const binding = getCommandBinding(`align.${id}`);
                const tip = `${t(`view.alignBtn.${id}`)} — ${t(`view.alignBtn.${id}Tip`)}${binding ? ` (${toMacShortcutText(formatKeyBinding(binding))})` : ''}`;
                const needed = kind === 'distrib' ? 3 : 2;
                return (
                  <Tooltip key={kind} content={tip} placement="bottom">
                    <Button
                      size="sm"
                      variant="ghost"
                      aria-label={t(`view.alignBtn.${id}`)}
                      disabled={selectedCount < needed}
                      tabIndex={alignOpen ? undefined : -1}
                      onClick={() => void runCommand(`align.${id}`)}
                    >
                      <span className="vs-align-icon" style={{ transform: `rotate(${alignIconRotation(row.axis, azimuth, polar)}deg)` }}>
                        <AlignIcon icon={icon} axis={row.axis} />
                      </span>
                      {t(`view.alignBtn.${id}`)}
                    </Button>
                  </Tooltip>
                );
              })}
            </div>
          ))}
          <span className="vs-divider" />
          <MatchLengths open={alignOpen} />
        </div>
      </ToolbarDensityScope>
    </div>
  );
}
