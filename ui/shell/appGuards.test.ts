// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '../foundation/i18n';
import { createToastStore, registerToastStore, type ToastStore } from '../foundation/notify';
import { encodeClipboardObjects } from '../model/clipboardCipher';
import { installBeforeUnloadGuard, installCloseGuard, installPasteGuard, installWindowDropGuard, type CloseGuardSteps } from './appGuards';

/** A window whose close requests are raised by hand; the host side records what was asked of it. */
function fakeWindow(opts: { dirty: boolean; answer: boolean; destroyFails?: boolean }) {
  let request: (() => void) | null = null;
  const calls: string[] = [];
  let releases = 0;
  const steps: CloseGuardSteps = {
    isDirty: () => opts.dirty,
    confirmClose: async () => {
      calls.push('ask');
      return opts.answer;
    },
    destroy: async () => {
      calls.push('destroy');
      if (opts.destroyFails) throw new Error('destroy refused');
    },
    forceClose: async () => {
      calls.push('close');
      // the host raises a new close request only while the page still holds them
      if (releases === 0) request?.();
    },
    subscribe: (onRequest) => {
      request = onRequest;
      return () => {
        releases++;
        request = null;
      };
    },
  };
  const raise = async () => {
    request?.();
    await new Promise((r) => setTimeout(r, 0));
    await new Promise((r) => setTimeout(r, 0));
  };
  return { steps, calls, raise, releases: () => releases };
}

describe('close guard', () => {
  beforeEach(() => vi.spyOn(console, 'error').mockImplementation(() => {}));
  afterEach(() => vi.restoreAllMocks());

  it('closes a clean document without asking', async () => {
    const w = fakeWindow({ dirty: false, answer: false });
    installCloseGuard(w.steps);
    await w.raise();
    expect(w.calls).toEqual(['destroy']);
  });

  it('keeps the window when the user cancels', async () => {
    const w = fakeWindow({ dirty: true, answer: false });
    installCloseGuard(w.steps);
    await w.raise();
    expect(w.calls).toEqual(['ask']);
  });

  it('asks once: a failing destroy falls back to a plain close without asking again', async () => {
    const w = fakeWindow({ dirty: true, answer: true, destroyFails: true });
    installCloseGuard(w.steps);
    await w.raise();
    expect(w.calls).toEqual(['ask', 'destroy', 'close']);
    expect(w.releases()).toBe(1);
    // a later request after the agreement closes at once
    await w.raise();
    expect(w.calls.filter((c) => c === 'ask')).toHaveLength(1);
  });

  it('writes pending saves before the window goes, and only once closing is agreed', async () => {
    const kept = fakeWindow({ dirty: true, answer: false });
    kept.steps.flushPendingWrites = async () => {
      kept.calls.push('flush');
    };
    installCloseGuard(kept.steps);
    await kept.raise();
    expect(kept.calls).toEqual(['ask']);

    const closed = fakeWindow({ dirty: false, answer: false });
    closed.steps.flushPendingWrites = async () => {
      closed.calls.push('flush');
      throw new Error('disk full');
    };
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    installCloseGuard(closed.steps);
    await closed.raise();
    // a failed write still lets the window close
    expect(closed.calls).toEqual(['flush', 'destroy']);
  });
});

describe('page guards', () => {
  let toasts: ToastStore;
  let unregister: () => void;
  beforeEach(() => {
    toasts = createToastStore();
    unregister = registerToastStore(toasts);
    void i18n.changeLanguage('en');
  });
  afterEach(() => unregister());

  it('asks before leaving the page only with unsaved changes', () => {
    let dirty = false;
    const remove = installBeforeUnloadGuard(() => dirty);
    const leave = () => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(leave()).toBe(false);
    dirty = true;
    expect(leave()).toBe(true);
    remove();
    expect(leave()).toBe(false);
  });

  it('holds back drops anywhere in the window', () => {
    const remove = installWindowDropGuard();
    for (const type of ['dragover', 'drop']) {
      const event = new Event(type, { cancelable: true, bubbles: true });
      document.body.dispatchEvent(event);
      expect(event.defaultPrevented, type).toBe(true);
    }
    remove();
  });

  function paste(target: Element, text: string): boolean {
    const event = new Event('paste', { bubbles: true, cancelable: true }) as ClipboardEvent;
    Object.defineProperty(event, 'clipboardData', { value: { getData: (type: string) => (type === 'text/plain' ? text : '') } });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  }

  it('refuses copied parts in a text field and lets ordinary text through', async () => {
    const remove = installPasteGuard();
    const input = document.createElement('input');
    const plain = document.createElement('div');
    document.body.append(input, plain);
    const envelope = await encodeClipboardObjects([]);
    expect(paste(input, 'hello')).toBe(false);
    expect(paste(plain, envelope)).toBe(false);
    expect(paste(input, envelope)).toBe(true);
    expect(toasts.getState().items.map((i) => [i.message, i.severity, i.duration])).toEqual([
      ['Copied parts cannot be pasted as text', 'warning', 2000],
    ]);
    remove();
    input.remove();
    plain.remove();
  });
});
