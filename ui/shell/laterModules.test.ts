import { describe, expect, it } from 'vitest';
import { walkthroughStore } from '../viewport/walkthrough';
import { laterExport, laterStore, registerStoresOf } from './laterModules';
import { createStore } from 'zustand/vanilla';

describe('modules of later subsystems', () => {
  it('finds stores that are already built and nothing for the ones that are not', () => {
    expect(laterStore('walkthroughStore')).toBe(walkthroughStore);
    expect(laterStore('noSuchThingStore')).toBeNull();
  });

  it('takes stores from a module loaded later', () => {
    const lateStore = createStore(() => ({ lastSavedPath: '/a/b.tarvo4' }));
    registerStoresOf({ lateExampleStore: lateStore, notAStore: 3 });
    expect(laterStore('lateExampleStore')).toBe(lateStore);
    expect(laterStore('notAStore')).toBeNull();
  });

  it('answers null for an export no module has yet', async () => {
    expect(await laterExport('welcome', 'surelyNotExportedAnywhere')).toBeNull();
  });
});
