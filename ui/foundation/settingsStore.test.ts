import { resolveObjectURL } from 'node:buffer';
import { afterEach, describe, expect, it } from 'vitest';
import { createToastStore, registerToastStore } from './notify';
import { t } from './i18n';
import {
  SETTINGS_KEYS,
  createSettingsStore,
  defaultPaperSize,
  defaultPixelRatioStep,
  isBillboardActive,
  readSettingsValues,
  type PreferencesStorage,
} from './settingsStore';
import {
  parseShortcutOverrides,
  registerShortcutOverridesConsumer,
  type ShortcutOverrides,
} from './shortcutOverrides';

class MemoryStorage implements PreferencesStorage {
  readonly map = new Map<string, string>();
  writes: Array<[string, string | null]> = [];
  failWrites = false;
  constructor(entries: Record<string, string> = {}) {
    for (const [k, v] of Object.entries(entries)) this.map.set(k, v);
  }
  getItem(key: string) {
    return this.map.has(key) ? this.map.get(key)! : null;
  }
  setItem(key: string, value: string) {
    this.writes.push([key, value]);
    if (this.failWrites) throw new Error('QuotaExceededError');
    this.map.set(key, value);
  }
  removeItem(key: string) {
    this.writes.push([key, null]);
    if (this.failWrites) throw new Error('QuotaExceededError');
    this.map.delete(key);
  }
}

const unavailable: PreferencesStorage = {
  getItem() {
    throw new Error('SecurityError');
  },
  setItem() {
    throw new Error('SecurityError');
  },
  removeItem() {
    throw new Error('SecurityError');
  },
};

function storeWith(entries: Record<string, string> = {}, extra: { devicePixelRatio?: number; language?: string } = {}) {
  const storage = new MemoryStorage(entries);
  const store = createSettingsStore({
    storage,
    devicePixelRatio: extra.devicePixelRatio ?? 1,
    language: extra.language ?? 'ja',
  });
  return { storage, store };
}

describe('reading stored preferences', () => {
  const K = SETTINGS_KEYS;
  it.each([
    [K.gridPitchMm, '10', 'gridPitchMm', 25],
    [K.gridPitchMm, '99999', 'gridPitchMm', 5000],
    [K.gridPitchMm, 'abc', 'gridPitchMm', 1000],
    [K.gridPitchMm, '', 'gridPitchMm', 1000],
    [K.gridPitchMm, '304.8', 'gridPitchMm', 304.8],
    [K.gridSubDiv, '3', 'gridSubDiv', 5],
    [K.gridSubDiv, '10', 'gridSubDiv', 10],
    [K.uiZoom, '1.5', 'uiZoom', 1],
    [K.uiZoom, '1.10', 'uiZoom', 1.1],
    [K.manualPixelRatioStep, '7', 'manualPixelRatioStep', 5],
    [K.manualPixelRatioStep, '-2', 'manualPixelRatioStep', 0],
    [K.manualPixelRatioStep, '2.6', 'manualPixelRatioStep', 3],
    [K.sfxVolume, '1.7', 'sfxVolume', 1],
    [K.sfxVolume, 'NaN', 'sfxVolume', 0.5],
    [K.autoSaveIntervalMin, '45', 'autoSaveIntervalMin', 30],
    [K.autoSaveIntervalMin, '2.4', 'autoSaveIntervalMin', 2],
    [K.autoSaveMaxGenerations, '0', 'autoSaveMaxGenerations', 1],
    [K.autoSaveMaxSizeMb, '10', 'autoSaveMaxSizeMb', 50],
    [K.autoSaveMaxSizeMb, 'Infinity', 'autoSaveMaxSizeMb', 500],
    [K.snapEnabled, 'false', 'snapEnabled', false],
    [K.snapEnabled, 'FALSE', 'snapEnabled', true],
    [K.snapEnabled, '0', 'snapEnabled', true],
    [K.outlineEnabled, 'true', 'outlineEnabled', true],
    [K.viewNavStyle, 'mouse', 'viewNavStyle', 'mouse'],
    [K.viewNavStyle, 'null', 'viewNavStyle', null],
    [K.lengthUnit, 'imperial', 'lengthUnit', 'imperial'],
    [K.lengthUnit, 'Imperial', 'lengthUnit', 'auto'],
    [K.lastPaperSize, 'letter', 'lastPaperSize', 'letter'],
    [K.lastPaperSize, 'a3', 'lastPaperSize', 'a4'],
    [K.annotationBillboardMode, 'all', 'annotationBillboardMode', 'all'],
    [K.defaultDirMode, 'appDir', 'defaultDirMode', 'appDir'],
    [K.text3dFontFamily, '', 'text3dFontFamily', ''],
    [K.text3dFontFamily, 'local:Foo-Bold', 'text3dFontFamily', 'local:Foo-Bold'],
    [K.text3dLocalFontDisplayName, '', 'text3dLocalFontDisplayName', ''],
  ] as const)('%s = %j loads %s as %j', (key, stored, stateKey, expected) => {
    const values = readSettingsValues(new MemoryStorage({ [key]: stored }), { devicePixelRatio: 1, language: 'ja' });
    expect(values[stateKey]).toEqual(expected);
  });

  it('uses the paper-size key tarvo4.paperSize', () => {
    expect(SETTINGS_KEYS.lastPaperSize).toBe('tarvo4.paperSize');
    for (const key of Object.values(SETTINGS_KEYS)) expect(key.startsWith('tarvo4.')).toBe(true);
  });

  it('gives every default for an empty, missing or failing storage', () => {
    const expected = {
      snapEnabled: true,
      outlineEnabled: false,
      overlapCheckOnSave: true,
      gridPitchMm: 1000,
      gridSubDiv: 5,
      gridSnapEnabled: false,
      lightFollowEnabled: false,
      annotationBillboardMode: 'individual',
      text3dFontFamily: '',
      text3dLocalFontUrl: null,
      text3dLocalFontDisplayName: '',
      uiZoom: 1,
      sfxEnabled: true,
      sfxVolume: 0.5,
      lengthUnit: 'auto',
      weightUnit: 'auto',
      volumeUnit: 'auto',
      lastPaperSize: 'a4',
      welcomeShowOnStartup: true,
      graphicsQuality: 'auto',
      manualPixelRatioStep: 3,
      viewNavStyle: null,
      autoSaveEnabled: true,
      autoSaveIntervalMin: 10,
      autoSaveMaxGenerations: 5,
      autoSaveMaxSizeMb: 500,
      defaultDirMode: 'last',
      customDefaultDir: '',
      shortcutOverrides: {},
    };
    const env = { devicePixelRatio: 1.6, language: 'ja' };
    expect(readSettingsValues(new MemoryStorage(), env)).toEqual(expected);
    expect(readSettingsValues(null, env)).toEqual(expected);
    expect(readSettingsValues(unavailable, env)).toEqual(expected);
  });

  it.each([
    [undefined, 1],
    [1, 1],
    [1.6, 3],
    [2, 5],
    [3, 5],
    [0.5, 0],
    [Number.NaN, 1],
  ])('default pixel-ratio step for a device ratio of %s is %i', (dpr, step) => {
    expect(defaultPixelRatioStep(dpr)).toBe(step);
  });

  it.each([
    ['en', 'letter'],
    ['en-US', 'letter'],
    ['EN', 'letter'],
    ['ja', 'a4'],
    ['de', 'a4'],
  ] as const)('default paper size for %s is %s', (language, paper) => {
    expect(defaultPaperSize(language)).toBe(paper);
  });
});

describe('shortcut overrides reading', () => {
  it.each<[string | null, ShortcutOverrides]>([
    [null, {}],
    ['', {}],
    ['not json', {}],
    ['[1,2]', {}],
    ['null', {}],
    ['"text"', {}],
    ['{"file.save": {"code": "KeyS", "ctrl": "yes"}}', { 'file.save': { code: 'KeyS' } }],
    ['{"edit.copy": null}', { 'edit.copy': null }],
    [
      '{"a": {"code": "F2", "ctrl": true, "shift": true, "alt": false, "meta": true}}',
      { a: { code: 'F2', ctrl: true, shift: true } },
    ],
    ['{"a": [1], "b": 3, "c": {"code": ""}, "d": {"code": 5}, "e": {"code": "KeyE", "alt": true}}', {
      e: { code: 'KeyE', alt: true },
    }],
    ['{"__proto__": {"code": "KeyP"}, "x": null}', { x: null }],
  ])('%j reads as %j', (text, expected) => {
    const parsed = parseShortcutOverrides(text);
    expect(parsed).toEqual(expected);
    expect(Object.getPrototypeOf(parsed)).toBe(Object.prototype);
  });
});

describe('setters', () => {
  afterEach(() => registerShortcutOverridesConsumer(null));

  it('do nothing when the value is unchanged and write the key on a change', () => {
    const { store, storage } = storeWith();
    let notifications = 0;
    store.subscribe(() => notifications++);
    store.getState().setGridPitchMm(1000);
    store.getState().setOutlineEnabled(false);
    store.getState().setLengthUnit('auto');
    expect(storage.writes).toEqual([]);
    expect(notifications).toBe(0);

    store.getState().setOutlineEnabled(true);
    store.getState().setGridPitchMm(10);
    store.getState().setLengthUnit('imperial');
    expect(storage.writes).toEqual([
      ['tarvo4.outlineEnabled', 'true'],
      ['tarvo4.gridPitchMm', '25'],
      ['tarvo4.lengthUnit', 'imperial'],
    ]);
    expect(notifications).toBe(3);
    expect(store.getState().gridPitchMm).toBe(25);
  });

  it.each([
    ['setGridPitchMm', 99999, 'gridPitchMm', 5000],
    ['setGridPitchMm', Number.NaN, 'gridPitchMm', 1000],
    ['setSfxVolume', -1, 'sfxVolume', 0],
    ['setSfxVolume', Number.POSITIVE_INFINITY, 'sfxVolume', 0.5],
    ['setUiZoom', 2, 'uiZoom', 1],
    ['setUiZoom', 1.1, 'uiZoom', 1.1],
    ['setManualPixelRatioStep', 9, 'manualPixelRatioStep', 5],
    ['setManualPixelRatioStep', 1.4, 'manualPixelRatioStep', 1],
    ['setAutoSaveIntervalMin', 0.2, 'autoSaveIntervalMin', 1],
    ['setAutoSaveIntervalMin', Number.NaN, 'autoSaveIntervalMin', 10],
    ['setAutoSaveMaxGenerations', 99, 'autoSaveMaxGenerations', 20],
    ['setAutoSaveMaxSizeMb', 5049.6, 'autoSaveMaxSizeMb', 5000],
    ['setAutoSaveMaxSizeMb', Number.NaN, 'autoSaveMaxSizeMb', 500],
  ] as const)('%s(%s) keeps %s = %s', (setter, input, key, expected) => {
    const { store, storage } = storeWith({ [SETTINGS_KEYS.sfxVolume]: '0.3', [SETTINGS_KEYS.gridPitchMm]: '600' });
    (store.getState()[setter] as (v: number) => void)(input);
    expect(store.getState()[key]).toBe(expected);
    if (storage.writes.length > 0) expect(storage.map.get(SETTINGS_KEYS[key])).toBe(String(expected));
  });

  it('ignore values outside the allowed lists', () => {
    const { store, storage } = storeWith();
    const s = store.getState();
    s.setGridSubDiv(3);
    s.setLengthUnit('feet' as never);
    s.setLastPaperSize('a3' as never);
    s.setViewNavStyle('touch' as never);
    s.setOutlineEnabled('true' as never);
    expect(storage.writes).toEqual([]);
    s.setGridSubDiv(10);
    expect(store.getState().gridSubDiv).toBe(10);
    expect(storage.map.get('tarvo4.gridSubDiv')).toBe('10');
  });

  it('stores the navigation style and forgets it again on null', () => {
    const { store, storage } = storeWith();
    store.getState().setViewNavStyle('trackpad');
    expect(storage.map.get('tarvo4.viewNavStyle')).toBe('trackpad');
    store.getState().setViewNavStyle(null);
    expect(store.getState().viewNavStyle).toBeNull();
    expect(storage.map.has('tarvo4.viewNavStyle')).toBe(false);
  });

  it('survive a storage that refuses writes', () => {
    const { store, storage } = storeWith();
    storage.failWrites = true;
    expect(() => store.getState().setSfxEnabled(false)).not.toThrow();
    expect(store.getState().sfxEnabled).toBe(false);
  });

  it('round-trip through storage into a new store', () => {
    const { store, storage } = storeWith();
    const s = store.getState();
    s.setGridPitchMm(304.8);
    s.setSfxVolume(0.25);
    s.setWelcomeShowOnStartup(false);
    s.setCustomDefaultDir('/home/user/designs');
    s.setShortcutOverride('file.save', { code: 'F2', shift: true });
    const again = readSettingsValues(storage, { devicePixelRatio: 1, language: 'ja' });
    expect(again).toMatchObject({
      gridPitchMm: 304.8,
      sfxVolume: 0.25,
      welcomeShowOnStartup: false,
      customDefaultDir: '/home/user/designs',
      shortcutOverrides: { 'file.save': { code: 'F2', shift: true } },
    });
  });

  it('show the snap toast only when the snap switch changes', () => {
    const toasts = createToastStore();
    const unregister = registerToastStore(toasts);
    try {
      const { store } = storeWith();
      store.getState().setSnapEnabled(true);
      expect(toasts.getState().items).toEqual([]);
      store.getState().setSnapEnabled(false);
      store.getState().setSnapEnabled(true);
      const items = toasts.getState().items;
      expect(items.map((item) => item.message)).toEqual([t('notify.snapDisabled'), t('notify.snapEnabled')]);
      expect(items.every((item) => item.severity === 'info')).toBe(true);
    } finally {
      unregister();
      toasts.getState().dispose();
    }
  });

  it('release a replaced blob: address of the local font', async () => {
    const { store, storage } = storeWith();
    const first = URL.createObjectURL(new Blob(['font-a']));
    const second = URL.createObjectURL(new Blob(['font-b']));
    store.getState().setText3dLocalFontUrl(first);
    expect(resolveObjectURL(first)).toBeDefined();
    store.getState().setText3dLocalFontUrl(second);
    expect(resolveObjectURL(first)).toBeUndefined();
    expect(resolveObjectURL(second)).toBeDefined();
    expect(store.getState().text3dLocalFontUrl).toBe(second);
    expect(storage.writes).toEqual([]);
    URL.revokeObjectURL(second);
  });

  it('shortcut setters always write and hand the new map to the registry', () => {
    const { store, storage } = storeWith({ [SETTINGS_KEYS.shortcutOverrides]: '{"edit.copy": null}' });
    const received: ShortcutOverrides[] = [];
    registerShortcutOverridesConsumer((map) => received.push(map));
    const s = store.getState();
    s.setShortcutOverride('file.save', { code: 'KeyS', ctrl: true, shift: 'yes' as never });
    s.setShortcutOverride('edit.copy');
    s.setShortcutOverride('tool.move', null);
    s.resetShortcutOverrides();
    s.resetShortcutOverrides();
    expect(received).toEqual([
      { 'edit.copy': null, 'file.save': { code: 'KeyS', ctrl: true } },
      { 'file.save': { code: 'KeyS', ctrl: true } },
      { 'file.save': { code: 'KeyS', ctrl: true }, 'tool.move': null },
      {},
      {},
    ]);
    expect(storage.writes.map(([, value]) => value)).toEqual([
      '{"edit.copy":null,"file.save":{"code":"KeyS","ctrl":true}}',
      '{"file.save":{"code":"KeyS","ctrl":true}}',
      '{"file.save":{"code":"KeyS","ctrl":true},"tool.move":null}',
      '{}',
      '{}',
    ]);
    s.setShortcutOverrides({ a: { code: 'KeyA' }, b: { code: '' }, c: null });
    expect(store.getState().shortcutOverrides).toEqual({ a: { code: 'KeyA' }, c: null });
  });

  it('deliver overrides pushed before the registry registers', () => {
    const { store } = storeWith();
    store.getState().setShortcutOverride('view.top', { code: 'Digit7' });
    const received: ShortcutOverrides[] = [];
    registerShortcutOverridesConsumer((map) => received.push(map));
    expect(received).toEqual([{ 'view.top': { code: 'Digit7' } }]);
  });
});

describe('isBillboardActive', () => {
  it.each([
    ['all', false, true],
    ['all', undefined, true],
    ['individual', true, true],
    ['individual', false, false],
    ['individual', undefined, false],
  ] as const)('%s with flag %s is %s', (mode, flag, expected) => {
    expect(isBillboardActive(mode, flag)).toBe(expected);
  });
});
