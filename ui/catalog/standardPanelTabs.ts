// The tabs of the standard panel: which are shown for a set, the stored choice, the width class of
// the tab bar and the count after the selected tab's label.
import { readPreference, writePreference } from '../model/preferenceStorage';
import { isPrinterPartsSetId, type StandardCategory } from './standardTypes';

export const STANDARD_PANEL_TABS = ['lumber', 'board', 'cylinder', 'diyMaterial', 'printerParts', 'parts'] as const;
export type StandardPanelTab = (typeof STANDARD_PANEL_TABS)[number];
export const STANDARD_PANEL_TAB_KEY = 'tarvo4.standardPanel.category';
export const DEFAULT_STANDARD_PANEL_TAB: StandardPanelTab = 'lumber';

export function isStandardPanelTab(value: unknown): value is StandardPanelTab {
  return (STANDARD_PANEL_TABS as readonly unknown[]).includes(value);
}

/** The category a tab lists, or null for the parts tab. */
export function categoryOfTab(tab: StandardPanelTab): StandardCategory | null {
  return tab === 'parts' ? null : tab;
}

/** A printable-part set shows its own tab alone; any other set every tab but that one. */
export function shownStandardPanelTabs(activeSetId: string): StandardPanelTab[] {
  return isPrinterPartsSetId(activeSetId) ? ['printerParts'] : STANDARD_PANEL_TABS.filter((tab) => tab !== 'printerParts');
}

/** The stored tab; anything else (or a failing read) gives the default. */
export function readStandardPanelTab(): StandardPanelTab {
  const stored = readPreference(STANDARD_PANEL_TAB_KEY);
  return isStandardPanelTab(stored) ? stored : DEFAULT_STANDARD_PANEL_TAB;
}

export function writeStandardPanelTab(tab: StandardPanelTab): void {
  writePreference(STANDARD_PANEL_TAB_KEY, tab);
}

export type TabBarWidthClass = 'full' | 'textOnly' | 'iconOnly';

/** Icons and text from 320 px, text alone from 230 px, icons below. */
export function tabBarWidthClass(width: number): TabBarWidthClass {
  if (width >= 320) return 'full';
  if (width >= 230) return 'textOnly';
  return 'iconOnly';
}

/** The selected tab's label, followed by " (n)" when it lists something. */
export function tabLabelWithCount(label: string, count: number): string {
  return count > 0 ? `${label} (${count})` : label;
}

/** Whether the left panel shows the standard tab opened out (manipulators hide meanwhile). */
export function isStandardPanelShown(state: { activeTab: string; mode: string }): boolean {
  return state.activeTab === 'standard' && state.mode === 'expanded';
}
