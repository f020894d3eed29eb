// The main toolbar under the title bar: file, history, clipboard, add tools and view actions in
// the design mode, the cut-list controls in the cut-list mode, and the right-panel toggle.
import { useEffect, useRef, useState, type ChangeEvent, type ReactElement } from 'react';
import {
  ArrowDownToLine,
  Camera,
  ClipboardPaste,
  Combine,
  Copy,
  Crosshair,
  Eye,
  EyeOff,
  FlipHorizontal2,
  FlipVertical2,
  FileDown,
  Group,
  Image,
  MessageSquare,
  MoveDown,
  PanelRight,
  PanelTop,
  Redo2,
  RefreshCw,
  RotateCcw,
  RotateCw,
  Ruler,
  Save,
  Scissors,
  Split,
  SquaresIntersect,
  SquaresSubtract,
  Type,
  Undo2,
  Ungroup,
  Wrench,
  AlignCenter,
  MoveHorizontal,
  CircleDot,
} from 'lucide-react';
import { useStore } from 'zustand';
import { confirmDialog } from '../foundation/confirmDialog';
import { isDesktopHost } from '../platform/desktopHost';
import { t as translate } from '../foundation/i18n';
import { useLanguage } from '../foundation/i18nContext';
import { notify } from '../foundation/notify';
import { NumberField } from '../foundation/NumberField';
import { Switch } from '../foundation/Switch';
import { OverflowToolbar, type ToolbarSection } from '../foundation/OverflowToolbar';
import { PillRadioGroup } from '../foundation/PillRadioGroup';
import { SplitButton, type SplitButtonItem } from '../foundation/SplitButton';
import { ToolbarGroup } from '../foundation/ToolbarGroup';
import { Tooltip } from '../foundation/Tooltip';
import { editorStore, type ToolMode } from '../model/editorStore';
import { layerStore } from '../model/layerStore';
import { anyFolderColorMode } from '../model/layerTree';
import { objectStore } from '../model/objectStore';
import { IMAGE_EXTENSIONS } from '../project/fileDialogs';
import { pickPicture, pictureFromFile } from '../project/pictureData';
import { captureModeStore, runCommand, shortcutLabelFor, tooltipWithShortcut } from './commandRegistry';
import { laterComponent, laterExport, laterStore, useLaterStore } from './laterModules';
import { LaterSlot } from './LaterSlot';
import { ToolButton } from './ToolButton';
import { useAppMode, useDisabledItems, useShortcutOverrides, useToolMode } from './useShellState';
import { viewLayoutStore } from './viewLayoutStore';

const I = 16;
// The file input offers the image types a picture may have.
const PICTURE_ACCEPT = IMAGE_EXTENSIONS.map((e) => `.${e}`).join(',');

function pictureFailed(error: unknown): void {
  console.error('Picture load failed:', error);
  const reason = error instanceof Error ? error.message : String(error);
  notify(translate('toolbar.pictureLoadError', { reason }), { severity: 'error', duration: 6000 });
}

/** Inside the host the picture dialog; outside it a hidden file input. */
function usePicturePicker() {
  const input = useRef<HTMLInputElement>(null);
  const pick = async () => {
    if (!isDesktopHost()) {
      input.current?.click();
      return;
    }
    try {
      const picture = await pickPicture();
      if (picture) editorStore.getState().beginPicturePlacement(picture);
    } catch (error) {
      pictureFailed(error);
    }
  };
  const onChange = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = ''; // the same file may be chosen again
    if (!file) return;
    try {
      editorStore.getState().beginPicturePlacement(await pictureFromFile(file));
    } catch (error) {
      pictureFailed(error);
    }
  };
  const element = <input ref={input} type="file" accept={PICTURE_ACCEPT} hidden onChange={(e) => void onChange(e)} />;
  return { pick, element };
}

const ADD_ITEMS: { key: ToolMode; name: string; command?: string; icon: ReactElement }[] = [
  { key: 'addDimension', name: 'dimension', command: 'add.dimension', icon: <Ruler size={I} /> },
  { key: 'addOrdinateDimension', name: 'ordinateDimension', command: 'add.ordinateDimension', icon: <AlignCenter size={I} /> },
  { key: 'addProtractor', name: 'protractor', command: 'add.protractor', icon: <CircleDot size={I} /> },
  { key: 'addScrew', name: 'screw', command: 'add.screw', icon: <Wrench size={I} /> },
  { key: 'addComment', name: 'comment', command: 'add.comment', icon: <MessageSquare size={I} /> },
  { key: 'addPicture', name: 'picture', icon: <Image size={I} /> },
  { key: 'addTextBoard', name: 'textBoard', command: 'add.textBoard', icon: <Type size={I} /> },
];

function useDesignSections(onPickPicture: () => void): ToolbarSection[] {
  const { t } = useLanguage();
  const off = useDisabledItems();
  const tool = useToolMode();
  const capturing = useStore(captureModeStore, (s) => s.active);
  const viewOpen = useStore(viewLayoutStore, (s) => s.viewToolbarOpen);
  const alignOpen = useStore(viewLayoutStore, (s) => s.alignOpen);
  useShortcutOverrides();
  const tip = (key: string, command: string) => tooltipWithShortcut(t(key), command);
  const none = off.copy;

  const addItems: SplitButtonItem[] = ADD_ITEMS.map((item) => ({
    key: item.key,
    label: t(`toolbar.add.${item.name}`),
    tooltip: t(`toolbar.add.${item.name}Tip`),
    icon: item.icon,
    shortcut: item.command ? shortcutLabelFor(item.command) : undefined,
    onSelect: () => (item.command ? void runCommand(item.command) : onPickPicture()),
  }));

  return [
    {
      key: 'save',
      priority: 100,
      content: <ToolButton icon={<Save size={I} />} label={t('toolbar.save')} tooltip={tip('toolbar.saveTip', 'file.save')} onClick={() => void runCommand('file.save')} />,
    },
    {
      key: 'history',
      priority: 95,
      content: (
        <>
          <ToolButton icon={<Undo2 size={I} />} label={t('toolbar.undo')} tooltip={tip('toolbar.undoTip', 'edit.undo')} disabled={off.undo} onClick={() => void runCommand('edit.undo')} />
          <ToolButton icon={<Redo2 size={I} />} label={t('toolbar.redo')} tooltip={tip('toolbar.redoTip', 'edit.redo')} disabled={off.redo} onClick={() => void runCommand('edit.redo')} />
        </>
      ),
    },
    {
      key: 'clipboard',
      priority: 90,
      content: (
        <>
          <ToolButton icon={<Scissors size={I} />} label={t('toolbar.cut')} tooltip={tip('toolbar.cutTip', 'edit.cut')} disabled={none} onClick={() => void runCommand('edit.cut')} />
          <ToolButton icon={<Copy size={I} />} label={t('toolbar.copy')} tooltip={tip('toolbar.copyTip', 'edit.copy')} disabled={none} onClick={() => void runCommand('edit.copy')} />
          <ToolButton icon={<ClipboardPaste size={I} />} label={t('toolbar.paste')} tooltip={tip('toolbar.pasteTip', 'edit.paste')} onClick={() => void runCommand('edit.paste')} />
        </>
      ),
    },
    {
      key: 'group',
      priority: 60,
      content: (
        <>
          <ToolButton icon={<Group size={I} />} label={t('toolbar.group_')} tooltip={tip('toolbar.groupTip', 'edit.group')} disabled={off.group} onClick={() => void runCommand('edit.group')} />
          <ToolButton icon={<Ungroup size={I} />} label={t('toolbar.ungroup')} tooltip={tip('toolbar.ungroupTip', 'edit.ungroup')} disabled={off.ungroup} onClick={() => void runCommand('edit.ungroup')} />
        </>
      ),
    },
    {
      key: 'visibility',
      priority: 55,
      content: (
        <>
          <ToolButton icon={<EyeOff size={I} />} label={t('toolbar.hide')} tooltip={tip('toolbar.hideTip', 'view.hideSelected')} disabled={off.hideSelected} onClick={() => void runCommand('view.hideSelected')} />
          <ToolButton icon={<Eye size={I} />} label={t('toolbar.showAll')} tooltip={tip('toolbar.showAllTip', 'view.showAll')} disabled={off.showAll} onClick={() => void runCommand('view.showAll')} />
          <ToolButton icon={<Crosshair size={I} />} label={t('toolbar.focusSelection')} tooltip={tip('toolbar.focusSelectionTip', 'view.focusSelection')} disabled={off.focusSelection} onClick={() => void runCommand('view.focusSelection')} />
          <ToolButton icon={<RotateCcw size={I} />} label={t('toolbar.resetRotation')} tooltip={tip('toolbar.resetRotationTip', 'edit.resetRotation')} disabled={off.resetRotation} onClick={() => void runCommand('edit.resetRotation')} />
        </>
      ),
    },
    {
      key: 'boolean',
      priority: 50,
      content: (
        <>
          <ToolButton icon={<Combine size={I} />} label={t('toolbar.boolean.union')} tooltip={tip('toolbar.boolean.unionTip', 'boolean.union')} disabled={off.mergeUnion} onClick={() => void runCommand('boolean.union')} />
          <ToolButton icon={<SquaresSubtract size={I} />} label={t('toolbar.boolean.difference')} tooltip={tip('toolbar.boolean.differenceTip', 'boolean.difference')} disabled={off.mergeDifference} onClick={() => void runCommand('boolean.difference')} />
          <ToolButton icon={<SquaresIntersect size={I} />} label={t('toolbar.boolean.intersection')} tooltip={tip('toolbar.boolean.intersectionTip', 'boolean.intersection')} disabled={off.mergeIntersection} onClick={() => void runCommand('boolean.intersection')} />
          <ToolButton icon={<Split size={I} />} label={t('toolbar.boolean.unmerge')} tooltip={tip('toolbar.boolean.unmergeTip', 'boolean.unmerge')} disabled={off.unmerge} onClick={() => void runCommand('boolean.unmerge')} />
        </>
      ),
    },
    {
      key: 'add',
      priority: 80,
      content: (
        <ToolbarGroup label={t('toolbar.group.add')}>
          <SplitButton items={addItems} defaultKey="addDimension" activeKey={ADD_ITEMS.some((i) => i.key === tool) ? tool : undefined} />
        </ToolbarGroup>
      ),
    },
    {
      key: 'specialMove',
      priority: 30,
      content: (
        <ToolbarGroup label={t('view.specialMove')}>
          <ToolButton icon={<ArrowDownToLine size={I} />} label={t('view.placeOnFloor')} tooltip={tip('view.placeOnFloorTip', 'edit.placeOnFloor')} disabled={none} onClick={() => void runCommand('edit.placeOnFloor')} />
          <ToolButton icon={<MoveDown size={I} />} label={t('view.dropOnFloor')} tooltip={tip('view.dropOnFloorTip', 'view.dropOnFloor')} disabled={none} onClick={() => void runCommand('view.dropOnFloor')} />
        </ToolbarGroup>
      ),
    },
    {
      key: 'viewToggles',
      priority: 20,
      content: (
        <>
          <ToolButton
            icon={<PanelTop size={I} />}
            label={t('view.viewToolbar')}
            tooltip={t(viewOpen ? 'view.viewToolbarCloseTip' : 'view.viewToolbarOpenTip')}
            active={viewOpen}
            onClick={() => viewLayoutStore.getState().toggleViewToolbarOpen()}
          />
          <ToolButton
            icon={<MoveHorizontal size={I} />}
            label={t('view.align')}
            tooltip={t(alignOpen ? 'view.alignCloseTip' : 'view.alignOpenTip')}
            active={alignOpen}
            ariaControls="view-toolbar-align-section"
            onClick={() => viewLayoutStore.getState().toggleAlignOpen()}
          />
        </>
      ),
    },
    {
      key: 'capture',
      priority: 15,
      content: (
        <ToolButton
          icon={<Camera size={I} />}
          label={t('toolbar.capture')}
          tooltip={tip('toolbar.captureTip', 'view.capture')}
          active={capturing}
          onClick={() => (capturing ? captureModeStore.getState().end() : void runCommand('view.capture'))}
        />
      ),
    },
    {
      key: 'measure',
      priority: 10,
      content: (
        <ToolButton
          icon={<Ruler size={I} />}
          label={t('toolbar.measure')}
          tooltip={tip('toolbar.measureTip', 'tool.measure')}
          active={tool === 'measureDistance'}
          onClick={() => void runCommand('tool.measure')}
        />
      ),
    },
  ];
}

// ------------------------------------------------------------------ cut list

type PackingMode = 'guillotine' | 'shelf' | 'adjacent';

interface CutListSettingsLike {
  cutWidthMm?: number;
  packingMode?: PackingMode;
  setCutWidthMm?: (mm: number) => void;
  setPackingMode?: (mode: PackingMode) => void;
}

interface CutListPartLike {
  PartsObject?: { type?: string };
}

interface CutListManagerLike {
  CreateItemList?(objects: unknown[], cameraFlag?: boolean): void;
  ApplyPartsOperation?(operation: 'reverseTB' | 'reverseLR' | 'rotate90'): void;
  SerializeBaseOverrides?(): unknown;
  GetSelectedParts?(): CutListPartLike[];
  subscribeChange?(listener: () => void): () => void;
}

async function cutListManager(): Promise<CutListManagerLike | null> {
  const manager = await laterExport<{ getInstance?: () => CutListManagerLike } | CutListManagerLike>('cutlist', 'CutListManager');
  if (!manager) return null;
  const factory = (manager as { getInstance?: () => CutListManagerLike }).getInstance;
  return typeof factory === 'function' ? (factory.call(manager) ?? null) : (manager as CutListManagerLike);
}

async function rebuildItemList(keepLayout: boolean): Promise<void> {
  (await cutListManager())?.CreateItemList?.(objectStore.getState().objects, keepLayout);
}

function isEmptyOverrides(value: unknown): boolean {
  if (value === null || value === undefined || value === '') return true;
  if (Array.isArray(value)) return value.length === 0;
  if (typeof value === 'object') return Object.keys(value).length === 0;
  return false;
}

const cutListSettings = () => laterStore<CutListSettingsLike>('cutListSettingsStore')?.getState() ?? null;

/** The drawing title: the name of folder 0, else "Untitled". */
function drawingTitle(): string {
  const root = layerStore.getState().layers.find((layer) => layer.id === 0);
  return root?.name ? root.name : translate('common.untitled');
}

async function regenerateCutList(): Promise<void> {
  const manager = await cutListManager();
  if (!manager) return;
  if (!isEmptyOverrides(manager.SerializeBaseOverrides?.())) {
    const ok = await confirmDialog({
      title: translate('toolbar.cutlist.regenerateConfirmTitle'),
      message: translate('toolbar.cutlist.regenerateConfirmMsg'),
      confirmLabel: translate('toolbar.cutlist.regenerateConfirmOk'),
    });
    if (!ok) return;
  }
  manager.CreateItemList?.(objectStore.getState().objects);
}

/** The selected parts of the cut-list view, recounted on every change of the manager. */
function useCutListSelection(active: boolean): { count: number; anyBoard: boolean } {
  const [selection, setSelection] = useState({ count: 0, anyBoard: false });
  useEffect(() => {
    if (!active) return;
    let alive = true;
    let unsubscribe: (() => void) | undefined;
    void cutListManager().then((manager) => {
      if (!alive || !manager) return;
      const recount = () => {
        const parts = manager.GetSelectedParts?.() ?? [];
        setSelection({ count: parts.length, anyBoard: parts.some((p) => p.PartsObject?.type === 'board') });
      };
      recount();
      unsubscribe = manager.subscribeChange?.(recount);
    });
    return () => {
      alive = false;
      unsubscribe?.();
    };
  }, [active]);
  return selection;
}

const CutListPdfPreviewDialog = laterComponent<{ open: boolean; onClose: () => void; title: string }>('CutListPdfPreviewDialog');

function useCutListSections(active: boolean, openPdf: () => void): ToolbarSection[] {
  const { t } = useLanguage();
  const cutWidthMm = useLaterStore<CutListSettingsLike, number | null>('cutListSettingsStore', (s) => s.cutWidthMm ?? null, null);
  const packing = useLaterStore<CutListSettingsLike, PackingMode | null>('cutListSettingsStore', (s) => s.packingMode ?? null, null);
  const colorMode = useStore(layerStore, (s) => anyFolderColorMode(s.layers));
  const { count, anyBoard } = useCutListSelection(active);
  const apply = (operation: 'reverseTB' | 'reverseLR' | 'rotate90') => void cutListManager().then((m) => m?.ApplyPartsOperation?.(operation));
  const sections: ToolbarSection[] = [];
  if (cutWidthMm !== null) {
    sections.push({
      key: 'cutWidth',
      priority: 100,
      content: (
        <ToolbarGroup label={t('toolbar.group.cutWidth')}>
          <Tooltip content={t('toolbar.cutlist.cutWidthTip', { min: 0, max: 20 })} placement="bottom">
            <span>
              <NumberField
                lengthMode
                value={cutWidthMm / 1000}
                step={1}
                min={0}
                max={0.02}
                ariaLabel={t('toolbar.cutlist.cutWidthAria')}
                onChange={(value) => {
                  cutListSettings()?.setCutWidthMm?.(Math.round(value * 1000));
                  void rebuildItemList(true);
                }}
              />
            </span>
          </Tooltip>
        </ToolbarGroup>
      ),
    });
  }
  if (packing !== null) {
    sections.push({
      key: 'packingMode',
      priority: 80,
      content: (
        <ToolbarGroup label={t('toolbar.group.packing')}>
          <PillRadioGroup<PackingMode>
            ariaLabel={t('toolbar.cutlist.packingAria')}
            value={packing}
            onChange={(mode) => {
              cutListSettings()?.setPackingMode?.(mode);
              void rebuildItemList(true);
            }}
            options={(['guillotine', 'shelf', 'adjacent'] as const).map((mode) => {
              const name = `packing${mode[0].toUpperCase()}${mode.slice(1)}`;
              return { value: mode, label: t(`toolbar.cutlist.${name}`), tooltip: t(`toolbar.cutlist.${name}Tip`) };
            })}
          />
        </ToolbarGroup>
      ),
    });
  }
  sections.push(
    {
      key: 'folderColor',
      priority: 70,
      content: (
        <ToolbarGroup label={t('toolbar.group.folderColor')}>
          <Tooltip content={t(colorMode ? 'panel.layer.folderColorOffTip' : 'panel.layer.folderColorOnTip')} placement="bottom">
            <span>
              <Switch checked={colorMode} aria-label={t('panel.layer.folderColorAria')} onChange={(on: boolean) => layerStore.getState().setFolderColorModeAll(on)} />
            </span>
          </Tooltip>
        </ToolbarGroup>
      ),
    },
    {
      key: 'cutlistLayout',
      priority: 60,
      content: (
        <ToolbarGroup label={t('toolbar.group.layout')}>
          <ToolButton icon={<FlipVertical2 size={I} />} label={t('toolbar.cutlist.reverseTB')} tooltip={t('toolbar.cutlist.reverseTBTip')} disabled={count === 0} onClick={() => apply('reverseTB')} />
          <ToolButton icon={<FlipHorizontal2 size={I} />} label={t('toolbar.cutlist.reverseLR')} tooltip={t('toolbar.cutlist.reverseLRTip')} disabled={count === 0} onClick={() => apply('reverseLR')} />
          <ToolButton icon={<RotateCw size={I} />} label={t('toolbar.cutlist.rotate90')} tooltip={t('toolbar.cutlist.rotate90Tip')} disabled={!anyBoard} onClick={() => apply('rotate90')} />
        </ToolbarGroup>
      ),
    },
    {
      key: 'cutlistOperation',
      priority: 40,
      content: (
        <ToolbarGroup label={t('toolbar.group.operation')}>
          <ToolButton icon={<RefreshCw size={I} />} label={t('toolbar.cutlist.regenerate')} tooltip={t('toolbar.cutlist.regenerateTip')} onClick={() => void regenerateCutList()} />
          <ToolButton icon={<FileDown size={I} />} label={t('toolbar.cutlist.exportPdf')} tooltip={t('toolbar.cutlist.exportPdfTip')} onClick={openPdf} />
        </ToolbarGroup>
      ),
    },
  );
  return sections;
}

// ------------------------------------------------------------------ the bar

export function MainToolbar() {
  const { t } = useLanguage();
  const mode = useAppMode();
  const rightOpen = useStore(viewLayoutStore, (s) => s.rightPanelOpen);
  const [pdfTitle, setPdfTitle] = useState<string | null>(null);
  const picture = usePicturePicker();
  const design = useDesignSections(() => void picture.pick());
  const cutlist = useCutListSections(mode === 'cutlist', () => setPdfTitle(drawingTitle()));
  const sections = mode === 'design' ? design : mode === 'cutlist' ? cutlist : [];
  return (
    <div className="vs-main-toolbar" id="main-toolbar" data-mode={mode}>
      <OverflowToolbar
        compactBreakpoint={1100}
        sections={sections}
        fixedTail={
          <ToolButton
            size="lg"
            icon={<PanelRight size={18} />}
            label={t('view.rightPanel')}
            tooltip={t(rightOpen ? 'view.rightPanelCloseTip' : 'view.rightPanelOpenTip')}
            active={rightOpen}
            onClick={() => viewLayoutStore.getState().toggleRightPanelOpen()}
          />
        }
      />
      {picture.element}
      {pdfTitle !== null && (
        <LaterSlot
          name="CutListPdfPreviewDialog"
          component={CutListPdfPreviewDialog}
          props={{ open: true, onClose: () => setPdfTitle(null), title: pdfTitle }}
        />
      )}
    </div>
  );
}
