// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { readStandardPanelTab, STANDARD_PANEL_TAB_KEY, tabBarWidthClass, tabLabelWithCount, writeStandardPanelTab } from './standardPanelTabs';
import { standardPriceText } from './standardPrice';

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.removeItem(STANDARD_PANEL_TAB_KEY);
});

describe('standard panel tabs', () => {
  it.each([
    [400, 'full'],
    [320, 'full'],
    [319, 'textOnly'],
    [230, 'textOnly'],
    [229, 'iconOnly'],
    [0, 'iconOnly'],
  ])('a tab bar %i px wide is %s', (width, widthClass) => {
    expect(tabBarWidthClass(width)).toBe(widthClass);
  });

  it('writes the count after a label only when there is one', () => {
    expect(tabLabelWithCount('Board', 35)).toBe('Board (35)');
    expect(tabLabelWithCount('Board', 0)).toBe('Board');
  });

  it('reads the stored tab, and lumber for anything else or a failing storage', () => {
    writeStandardPanelTab('parts');
    expect(readStandardPanelTab()).toBe('parts');
    localStorage.setItem(STANDARD_PANEL_TAB_KEY, 'screws');
    expect(readStandardPanelTab()).toBe('lumber');
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('storage gone');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('storage gone');
    });
    expect(readStandardPanelTab()).toBe('lumber');
    expect(() => writeStandardPanelTab('board')).not.toThrow();
  });
});

describe('standard prices', () => {
  it.each([
    [1280, 'ja-JP', '¥1,280'],
    [3.5, 'en-US', '$3.50'],
    [1234.5, 'en-US', '$1,234.50'],
    [0, 'ja-JP', ''],
    [undefined, 'en-US', ''],
    [Number.NaN, 'ja-JP', ''],
  ] as const)('%s in %s reads "%s"', (price, region, text) => {
    expect(standardPriceText(price, region)).toBe(text);
  });
});
