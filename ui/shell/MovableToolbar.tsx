// The toolbar of the motion mode: save, visibility, and playing the mechanisms or the slides.
import { useEffect, useState } from 'react';
import { Eye, EyeOff, Pause, Play, Save, Square } from 'lucide-react';
import { Button } from '../foundation/Button';
import { useLanguage } from '../foundation/i18nContext';
import { NumberField } from '../foundation/NumberField';
import { Switch } from '../foundation/Switch';
import { ToolbarGroup } from '../foundation/ToolbarGroup';
import { Tooltip } from '../foundation/Tooltip';
import { EditorEngine } from '../viewport/EditorEngine';
import { runCommand, tooltipWithShortcut } from './commandRegistry';
import { laterExport, laterStore, useLaterStore } from './laterModules';
import { ToolButton } from './ToolButton';
import { useDisabledItems, useShortcutOverrides } from './useShellState';

interface GroupLike {
  id: string;
}
interface MovableGroupsLike {
  groups?: GroupLike[];
  isPlaying?: boolean;
  isPaused?: boolean;
  sequenceStaySec?: number;
  sequenceWaitForMotionManual?: boolean | null;
  setSequenceStaySec?: (sec: number) => void;
  setSequenceWaitForMotionManual?: (on: boolean | null) => void;
}
interface SnapLike {
  id: string;
}
interface SlideshowPlayerLike {
  start(slides: SnapLike[], staySec: number, startIndex?: number, waitForMotion?: boolean): void;
  pause(): void;
  resume(): void;
  stop(): void;
  playing(): boolean;
  paused(): boolean;
  subscribe(listener: (playing: boolean) => void): () => void;
}
type FilterGroups = (groups: GroupLike[], snapIds: Set<string>) => GroupLike[];

/** The engine's mechanism playback, which arrives with the motion subsystem. */
interface MechanismPlayback {
  startMovablePlay(groups: GroupLike[]): void;
  stopMovablePlay(): void;
  pauseMovablePlay(): void;
  resumeMovablePlay(): void;
}

const mechanismPlayback = (): Partial<MechanismPlayback> => EditorEngine.getInstance() as Partial<MechanismPlayback>;

const EMPTY: never[] = [];

function useSlideshowPlayer(): SlideshowPlayerLike | null {
  const [player, setPlayer] = useState<SlideshowPlayerLike | null>(null);
  useEffect(() => {
    let alive = true;
    void laterExport<SlideshowPlayerLike>('motion', 'slideshowPlayer').then((found) => {
      if (alive && found) setPlayer(found);
    });
    return () => {
      alive = false;
    };
  }, []);
  return player;
}

function usePlayerState(player: SlideshowPlayerLike | null): { playing: boolean; paused: boolean } {
  const [state, setState] = useState({ playing: false, paused: false });
  useEffect(() => {
    if (!player) return;
    const read = () => setState({ playing: player.playing(), paused: player.paused() });
    read();
    return player.subscribe(read);
  }, [player]);
  return state;
}

function stopAll(player: SlideshowPlayerLike | null): void {
  player?.stop();
  mechanismPlayback().stopMovablePlay?.();
}

export function MovableToolbar() {
  const { t } = useLanguage();
  const off = useDisabledItems();
  useShortcutOverrides();
  const groups = useLaterStore<MovableGroupsLike, GroupLike[]>('movableGroupStore', (s) => s.groups ?? EMPTY, EMPTY);
  const storePlaying = useLaterStore<MovableGroupsLike, boolean>('movableGroupStore', (s) => s.isPlaying === true, false);
  const storePaused = useLaterStore<MovableGroupsLike, boolean>('movableGroupStore', (s) => s.isPaused === true, false);
  const staySec = useLaterStore<MovableGroupsLike, number>('movableGroupStore', (s) => s.sequenceStaySec ?? 2, 2);
  const waitManual = useLaterStore<MovableGroupsLike, boolean | null>('movableGroupStore', (s) => s.sequenceWaitForMotionManual ?? null, null);
  const snaps = useLaterStore<{ snaps?: SnapLike[] }, SnapLike[]>('snapAlbumStore', (s) => s.snaps ?? EMPTY, EMPTY);
  const player = useSlideshowPlayer();
  const show = usePlayerState(player);
  const [filterGroups, setFilterGroups] = useState<FilterGroups | null>(null);
  useEffect(() => {
    void laterExport<FilterGroups>('motion', 'filterGroupsTriggeredBySnaps').then((fn) => fn && setFilterGroups(() => fn));
  }, []);
  // leaving the motion mode stops every playback
  useEffect(() => () => stopAll(player), [player]);

  const playing = show.playing || storePlaying;
  const paused = show.paused || storePaused;
  const hasSlides = snaps.length > 0;
  const waitAuto = hasSlides && filterGroups !== null && filterGroups(groups, new Set(snaps.map((s) => s.id))).length > 0;
  const waitForMotion = waitManual ?? waitAuto;
  const groupsStore = () => laterStore<MovableGroupsLike>('movableGroupStore')?.getState();

  const playOrStop = () => {
    if (playing) {
      stopAll(player);
      return;
    }
    if (hasSlides) {
      player?.start(snaps, staySec, 0, waitForMotion);
      return;
    }
    const list = filterGroups ? filterGroups(groups, new Set()) : [];
    if (list.length > 0) mechanismPlayback().startMovablePlay?.(list);
  };
  const pauseOrResume = () => {
    const engine = mechanismPlayback();
    if (show.playing && player) {
      if (player.paused()) player.resume();
      else player.pause();
    } else if (paused) engine.resumeMovablePlay?.();
    else engine.pauseMovablePlay?.();
  };

  return (
    <div className="vs-movable-toolbar" id="movable-toolbar">
      <ToolButton icon={<Save size={16} />} label={t('toolbar.save')} tooltip={tooltipWithShortcut(t('toolbar.saveTip'), 'file.save')} onClick={() => void runCommand('file.save')} />
      <ToolButton icon={<EyeOff size={16} />} label={t('toolbar.hide')} tooltip={tooltipWithShortcut(t('toolbar.hideTip'), 'view.hideSelected')} disabled={off.hideSelected} onClick={() => void runCommand('view.hideSelected')} />
      <ToolButton icon={<Eye size={16} />} label={t('toolbar.showAll')} tooltip={tooltipWithShortcut(t('toolbar.showAllTip'), 'view.showAll')} disabled={off.showAll} onClick={() => void runCommand('view.showAll')} />
      <span className="vs-divider" />
      <ToolbarGroup label={t('view.movableSlideGroupLabel')}>
        <Tooltip content={t(playing ? 'view.movableStopTip' : 'view.movableAnimAllTip')} placement="bottom">
          <Button size="sm" disabled={groups.length === 0} onClick={playOrStop}>
            {playing ? <Square size={14} aria-hidden /> : <Play size={14} aria-hidden />}
            {t(playing ? 'view.movableStop' : 'view.movableAnimAll')}
          </Button>
        </Tooltip>
        <Tooltip content={t(paused ? 'view.movableResumeTip' : 'view.movablePauseTip')} placement="bottom">
          <Button size="sm" disabled={!playing} onClick={pauseOrResume}>
            {paused ? <Play size={14} aria-hidden /> : <Pause size={14} aria-hidden />}
            {t(paused ? 'view.movableResume' : 'view.movablePause')}
          </Button>
        </Tooltip>
        <Tooltip content={t('dialog.snapDurationTip')} placement="bottom">
          <span>
            <NumberField
              value={staySec}
              min={0}
              max={60}
              step={1}
              integer
              unit={t('view.stayDurationUnit')}
              disabled={playing || !hasSlides}
              ariaLabel={t('dialog.snapDurationTip')}
              onChange={(sec) => groupsStore()?.setSequenceStaySec?.(sec)}
            />
          </span>
        </Tooltip>
        <Tooltip content={t('view.movableWaitMotionTip')} placement="bottom">
          <label className="vs-align-axis">
            <Switch
              checked={waitForMotion}
              disabled={playing || !hasSlides}
              aria-label={t('view.movableWaitMotion')}
              onChange={(on: boolean) => groupsStore()?.setSequenceWaitForMotionManual?.(on)}
            />
            {t('view.movableWaitMotion')}
          </label>
        </Tooltip>
      </ToolbarGroup>
    </div>
  );
}
