// The "standard" tab of the left panel: the active set's standards by category, a spinning preview
// of the chosen one, and adding it to the scene with its drop or replacing the selected parts by it.
// The sixth tab lists the user's parts.
import { useEffect, useMemo, useRef, useState, type ComponentType } from 'react';
import { Boxes, ChevronDown, ChevronRight, Cylinder, Printer, RectangleHorizontal, Settings2, Square, Wrench } from 'lucide-react';
import { useStore } from 'zustand';
import { Button, IconButton } from '../foundation/Button';
import { regionOf } from '../foundation/i18n';
import { useLanguage } from '../foundation/i18nContext';
import { followSize } from '../foundation/followSize';
import { Switch } from '../foundation/Switch';
import { Tooltip } from '../foundation/Tooltip';
import { editorStore, selectPrimaryId } from '../model/editorStore';
import { leftPanelStore } from '../model/leftPanelStore';
import type { AnyModel } from '../model/models';
import { objectStore } from '../model/objectStore';
import { getPartsCatalog } from '../geometry/partsCatalog';
import { EditorEngine } from '../viewport/EditorEngine';
import { PreviewSpace } from '../viewport/previewSpace';
import { PartsListView } from './PartsListView';
import { PrintablePartPrompt } from './PrintablePartPrompt';
import {
  confirmedOverrides,
  effectiveStandard,
  printablePartPrompt,
  promptInitialValue,
  type PrintablePartOverrides,
} from './printablePartOverrides';
import { StandardEditorModal } from './StandardEditorModal';
import { addStandardToScene, replaceableObjects, replaceButtonState, replaceByStandard, replaceTargetsOf } from './standardPanelActions';
import {
  categoryOfTab,
  isStandardPanelShown,
  readStandardPanelTab,
  shownStandardPanelTabs,
  tabBarWidthClass,
  tabLabelWithCount,
  writeStandardPanelTab,
  type StandardPanelTab,
  type TabBarWidthClass,
} from './standardPanelTabs';
import { standardPriceText } from './standardPrice';
import { StandardSetManagerModal } from './StandardSetManagerModal';
import { standardSetStore } from './standardSetStore';
import { groupStandardsByName, standardSizeText } from './standardSizeText';
import { isPrinterPartsSetId, type Standard } from './standardTypes';
import './standardPanel.css';

const TAB_ICONS: Record<StandardPanelTab, ComponentType<{ size?: number; 'aria-hidden'?: boolean }>> = {
  lumber: RectangleHorizontal,
  board: Square,
  cylinder: Cylinder,
  diyMaterial: Wrench,
  printerParts: Printer,
  parts: Boxes,
};

function builtinPartCount(): number {
  return getPartsCatalog().categories.reduce((sum, category) => sum + category.entries.length, 0);
}

/** The stored tab, or the set's first tab when the active set does not show it (stored then). */
function initialTab(): StandardPanelTab {
  const stored = readStandardPanelTab();
  const shown = shownStandardPanelTabs(standardSetStore.getState().activeSetId);
  if (shown.includes(stored)) return stored;
  writeStandardPanelTab(shown[0]);
  return shown[0];
}

const NO_TARGETS: readonly AnyModel[] = [];

interface PromptState {
  standardId: string;
  /** The standard's overrides before the prompt opened, put back by cancel. */
  before: PrintablePartOverrides | undefined;
}

export function StandardPanel() {
  const { t, language } = useLanguage();
  const sets = useStore(standardSetStore, (s) => s.sets);
  const activeSetId = useStore(standardSetStore, (s) => s.activeSetId);
  const objects = useStore(objectStore, (s) => s.objects);
  const selectedIds = useStore(editorStore, (s) => s.selectedObjectIds);
  const primaryId = useStore(editorStore, selectPrimaryId);

  const [storedTab, setStoredTab] = useState<StandardPanelTab>(initialTab);
  const tabRef = useRef(storedTab);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [editingSetId, setEditingSetId] = useState<string | null>(null);
  const [openGroups, setOpenGroups] = useState<ReadonlySet<string>>(() => new Set());
  const [replaceOn, setReplaceOn] = useState(false);
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const [overrides, setOverrides] = useState<Record<string, PrintablePartOverrides>>({});
  const [prompt, setPrompt] = useState<PromptState | null>(null);
  const [managerOpen, setManagerOpen] = useState(false);
  const [tabBar, setTabBar] = useState<HTMLDivElement | null>(null);
  const [widthClass, setWidthClass] = useState<TabBarWidthClass>('full');

  const region = regionOf(language);
  const activeSet = sets.find((s) => s.id === activeSetId);
  const printerSet = isPrinterPartsSetId(activeSetId);
  const shownTabs = shownStandardPanelTabs(activeSetId);
  const tab = shownTabs.includes(storedTab) ? storedTab : shownTabs[0];
  const category = categoryOfTab(tab);
  const categoryStandards = useMemo(() => (category ? (activeSet?.standards ?? []).filter((s) => s.category === category) : []), [activeSet, category]);
  const groups = useMemo(() => groupStandardsByName(categoryStandards), [categoryStandards]);
  const selected = useMemo(() => activeSet?.standards.find((s) => s.id === selectedId) ?? null, [activeSet, selectedId]);
  const selectedOverrides = selectedId ? overrides[selectedId] : undefined;
  const effective = useMemo(() => (selected ? effectiveStandard(selected, selectedOverrides) : null), [selected, selectedOverrides]);
  const targets = useMemo(() => replaceableObjects(objects, selectedIds, primaryId), [objects, selectedIds, primaryId]);
  const replacing = replaceOn && !printerSet;
  // outside replace mode, edits of the scene leave the preview alone
  const previewTargets = useMemo(() => (replacing ? targets : NO_TARGETS), [replacing, targets]);

  // a tab the set does not show gives way to the first shown one, and the choice starts over
  useEffect(
    () =>
      standardSetStore.subscribe((state, before) => {
        if (state.activeSetId === before.activeSetId) return;
        const shown = shownStandardPanelTabs(state.activeSetId);
        if (shown.includes(tabRef.current)) return;
        tabRef.current = shown[0];
        setStoredTab(shown[0]);
        writeStandardPanelTab(shown[0]);
        setSelectedId(null);
        setReplaceOn(false);
        PreviewSpace.peekInstance()?.clearStandard();
      }),
    [],
  );

  // the preview follows the choice; the parts tab runs its own
  useEffect(() => {
    if (tab === 'parts') {
      const preview = PreviewSpace.peekInstance();
      if (preview?.currentStandard) preview.clearStandard();
      return;
    }
    const preview = PreviewSpace.getInstance();
    if (!effective) {
      preview.clearStandard();
      return;
    }
    preview.setStandard(effective, activeSetId);
    if (previewTargets.length > 0) preview.setReplaceMode(replaceTargetsOf(previewTargets));
  }, [tab, effective, activeSetId, previewTargets]);

  // manipulators hide while the tab is shown opened out; leaving it drops the choice
  useEffect(() => {
    const engine = EditorEngine.getInstance();
    let shown = isStandardPanelShown(leftPanelStore.getState());
    engine.setManipulatorVisible(!shown);
    const off = leftPanelStore.subscribe((state) => {
      const now = isStandardPanelShown(state);
      if (now === shown) return;
      shown = now;
      engine.setManipulatorVisible(!now);
      if (now) {
        setOverrides({});
      } else {
        setSelectedId(null);
        setReplaceOn(false);
        setPrompt(null);
      }
    });
    return () => {
      off();
      engine.setManipulatorVisible(true);
      PreviewSpace.peekInstance()?.clearStandard();
    };
  }, []);

  useEffect(() => {
    if (!tabBar) return;
    return followSize(tabBar, () => setWidthClass(tabBarWidthClass(tabBar.clientWidth)));
  }, [tabBar]);

  const chooseTab = (next: StandardPanelTab) => {
    tabRef.current = next;
    setStoredTab(next);
    writeStandardPanelTab(next);
  };

  const select = (standard: Standard) => {
    setSelectedId(standard.id);
    if (printablePartPrompt(standard)) setPrompt({ standardId: standard.id, before: overrides[standard.id] });
  };

  const toggleGroup = (name: string) => {
    const next = new Set(openGroups);
    if (next.has(name)) {
      next.delete(name);
    } else {
      next.add(name);
      const items = groups.find((g) => g.name === name)?.items ?? [];
      if (items.length > 0 && !items.some((s) => s.id === selectedId)) select(items[0]);
    }
    setOpenGroups(next);
  };

  const add = async (standard: Standard | null) => {
    if (!standard || busyRef.current) return;
    busyRef.current = true;
    setBusy(true);
    try {
      await addStandardToScene(standard, activeSetId);
      setSelectedId(null);
    } catch (error) {
      // the preview stays as it was; the user may try again
      console.warn('[StandardPanel] add failed:', error);
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const addItemAtOnce = (standard: Standard) => {
    if (busyRef.current) return;
    if (prompt) cancelPrompt();
    setSelectedId(standard.id);
    void add(standard);
  };

  const applyReplace = () => {
    if (!effective || targets.length === 0 || busyRef.current) return;
    replaceByStandard(
      targets.map((o) => o.id),
      effective,
      activeSetId,
    );
  };

  const setOverride = (standardId: string, change: PrintablePartOverrides) =>
    setOverrides((all) => ({ ...all, [standardId]: { ...all[standardId], ...change } }));

  const cancelPrompt = () => {
    if (!prompt) return;
    const { standardId, before } = prompt;
    setOverrides((all) => {
      const rest = { ...all };
      if (before) rest[standardId] = before;
      else delete rest[standardId];
      return rest;
    });
    setPrompt(null);
  };

  const confirmPrompt = (): Standard | null => {
    if (!prompt) return null;
    const kept = confirmedOverrides(overrides[prompt.standardId]);
    setOverrides((all) => ({ ...all, [prompt.standardId]: kept }));
    setPrompt(null);
    const standard = activeSet?.standards.find((s) => s.id === prompt.standardId);
    return standard ? effectiveStandard(standard, kept) : null;
  };

  const promptStandard = prompt ? (activeSet?.standards.find((s) => s.id === prompt.standardId) ?? null) : null;
  const promptSpec = promptStandard ? printablePartPrompt(promptStandard) : null;

  const count = tab === 'parts' ? builtinPartCount() : categoryStandards.length;
  const regionSets = sets.filter((s) => s.region === region || s.id === activeSetId);
  const replaceState = replaceButtonState(effective, primaryId, targets, busy);
  const replaceTip = printerSet ? t('catalog.replaceModePrinterPartsTip') : replaceOn ? t('catalog.replaceModeOnTip') : t('catalog.replaceModeOffTip');

  return (
    <div className="vs-standard-panel" data-testid="standard-panel">
      <div className="vs-standard-panel__sets">
        <select
          className="vs-standard-panel__set-select"
          aria-label={t('catalog.setManager')}
          value={activeSetId}
          onChange={(event) => standardSetStore.getState().setActiveSet(event.target.value)}
        >
          {regionSets.map((set) => (
            <option key={set.id} value={set.id}>
              {set.name}
            </option>
          ))}
        </select>
        <Tooltip content={t('catalog.setManager')}>
          <IconButton aria-label={t('catalog.setManager')} onClick={() => setManagerOpen(true)}>
            <Settings2 size={15} aria-hidden />
          </IconButton>
        </Tooltip>
      </div>

      <div ref={setTabBar} className={`vs-standard-panel__tabs vs-standard-panel__tabs--${widthClass}`} role="tablist">
        {shownTabs.map((id) => {
          const Icon = TAB_ICONS[id];
          const isActive = id === tab;
          const label = t(`catalog.category.${id}`);
          const showIcon = widthClass === 'full' || (widthClass === 'iconOnly' && !isActive);
          const showText = widthClass !== 'iconOnly' || isActive;
          return (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={isActive}
              aria-label={label}
              data-tab={id}
              className={`vs-standard-panel__tab${isActive ? ' is-active' : ''}`}
              onClick={() => chooseTab(id)}
            >
              {showIcon && <Icon size={14} aria-hidden />}
              {showText && <span>{isActive ? tabLabelWithCount(label, count) : label}</span>}
            </button>
          );
        })}
      </div>

      {tab === 'parts' ? (
        <div className="vs-standard-panel__parts">
          <PartsListView />
        </div>
      ) : (
        <>
          <div className="vs-standard-panel__list" role="listbox" aria-label={t(`catalog.category.${tab}`)}>
            {groups.length === 0 && <p className="vs-standard-panel__empty">{t('catalog.panelEmpty')}</p>}
            {groups.map((group) => {
              const isOpen = openGroups.has(group.name);
              return (
                <section key={group.name}>
                  <button type="button" className="vs-standard-panel__group" aria-expanded={isOpen} onClick={() => toggleGroup(group.name)}>
                    {isOpen ? <ChevronDown size={14} aria-hidden /> : <ChevronRight size={14} aria-hidden />}
                    <span className="vs-standard-panel__group-name">{group.name}</span>
                    <span className="vs-standard-panel__group-count">{group.items.length}</span>
                  </button>
                  {isOpen &&
                    group.items.map((standard) => {
                      const isSelected = standard.id === selectedId;
                      const shown = isSelected && effective ? effective : standard;
                      return (
                        <div
                          key={standard.id}
                          role="option"
                          aria-selected={isSelected}
                          data-standard-id={standard.id}
                          className={`vs-standard-panel__item${isSelected ? ' is-selected' : ''}`}
                          onClick={() => select(standard)}
                          onDoubleClick={() => addItemAtOnce(standard)}
                        >
                          <span className="vs-standard-panel__size">{standardSizeText(shown)}</span>
                          <span className="vs-standard-panel__price">{standardPriceText(standard.unitPrice, activeSet?.region ?? region)}</span>
                        </div>
                      );
                    })}
                </section>
              );
            })}
          </div>
          <div className="vs-standard-panel__actions">
            <Tooltip content={replaceTip}>
              <span>
                <Switch
                  checked={replacing}
                  disabled={printerSet}
                  label={t('catalog.replaceMode')}
                  aria-label={t('catalog.replaceMode')}
                  onChange={setReplaceOn}
                />
              </span>
            </Tooltip>
            {replacing ? (
              <Tooltip content={replaceState.tooltip}>
                <Button variant="primary" disabled={!replaceState.enabled} onClick={applyReplace} data-testid="standard-apply">
                  {replaceState.label}
                </Button>
              </Tooltip>
            ) : (
              <Tooltip content={effective ? effective.name : t('catalog.addTipPickStandard')}>
                <Button variant="primary" disabled={!effective || busy} onClick={() => void add(effective)} data-testid="standard-add">
                  {t('catalog.addToScene')}
                </Button>
              </Tooltip>
            )}
          </div>
        </>
      )}

      {prompt && promptStandard && promptSpec && (
        <PrintablePartPrompt
          spec={promptSpec}
          value={promptInitialValue(promptStandard, promptSpec.field, overrides[prompt.standardId])}
          onChange={(value) => setOverride(prompt.standardId, { [promptSpec.field]: value })}
          onCancel={cancelPrompt}
          onConfirm={() => void confirmPrompt()}
          onAdd={() => {
            const standard = confirmPrompt();
            if (standard) void add(standard);
          }}
        />
      )}

      <StandardSetManagerModal
        open={managerOpen}
        onClose={() => setManagerOpen(false)}
        onEditSet={setEditingSetId}
      />
      <StandardEditorModal open={editingSetId !== null} onClose={() => setEditingSetId(null)} initialSetId={editingSetId ?? undefined} />
    </div>
  );
}
