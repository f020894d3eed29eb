// Window-level guards of the application root: the close request, leaving the page, stray file
// drops and pasting copied parts into text fields.
import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { isClipboardEnvelope } from '../model/clipboardCipher';

export interface CloseGuardSteps {
  isDirty(): boolean;
  /** Asks to save, discard or cancel; true when closing may go on. */
  confirmClose(): Promise<boolean>;
  destroy(): Promise<unknown>;
  /** A plain close after the hold on close requests is released. */
  forceClose(): Promise<unknown>;
  /** Holds close requests and hands them over; returns the release. */
  subscribe(onRequest: () => void): () => void;
  /** Writes what is still waiting to be saved; runs once closing is agreed, before the window goes. */
  flushPendingWrites?(): Promise<unknown>;
}

/**
 * Answers the window's close requests. Once the user has agreed to close (or there was nothing to
 * save), later requests close at once, so a failing destroy never brings the question back.
 */
export function installCloseGuard(steps: CloseGuardSteps): () => void {
  let confirmed = false;
  let asking = false;
  let released = false;
  let release: () => void = () => {};
  const releaseHold = () => {
    if (released) return;
    released = true;
    release();
  };
  const finish = async () => {
    try {
      await steps.flushPendingWrites?.();
    } catch (error) {
      console.warn('[App] pending writes before close failed:', error);
    }
    try {
      await steps.destroy();
      return;
    } catch (error) {
      console.error('[App] window.destroy() failed', error);
    }
    releaseHold();
    try {
      await steps.forceClose();
    } catch (error) {
      console.error('[App] window.close() fallback also failed', error);
    }
  };
  const onRequest = async () => {
    if (asking) return;
    if (!confirmed && steps.isDirty()) {
      asking = true;
      try {
        confirmed = await steps.confirmClose();
      } catch (error) {
        console.warn('[App] close confirmation failed:', error);
        confirmed = false;
      } finally {
        asking = false;
      }
      if (!confirmed) return;
    }
    confirmed = true;
    await finish();
  };
  release = steps.subscribe(() => void onRequest());
  return releaseHold;
}

/** Leaving the page with unsaved changes asks the web view to confirm. */
export function installBeforeUnloadGuard(isDirty: () => boolean, target: Window = window): () => void {
  const onBeforeUnload = (event: BeforeUnloadEvent) => {
    if (!isDirty()) return;
    event.preventDefault();
    event.returnValue = '';
  };
  target.addEventListener('beforeunload', onBeforeUnload);
  return () => target.removeEventListener('beforeunload', onBeforeUnload);
}

/** A file dropped anywhere but on the view must not replace the page. */
export function installWindowDropGuard(target: Window = window): () => void {
  const stop = (event: DragEvent) => event.preventDefault();
  target.addEventListener('dragover', stop);
  target.addEventListener('drop', stop);
  return () => {
    target.removeEventListener('dragover', stop);
    target.removeEventListener('drop', stop);
  };
}

function isTextTarget(target: EventTarget | null): boolean {
  if (!target || typeof (target as Element).closest !== 'function') return false;
  const element = target as HTMLElement;
  if (element instanceof HTMLTextAreaElement) return true;
  if (element instanceof HTMLInputElement) return true;
  return element.isContentEditable === true || element.closest('[contenteditable=""], [contenteditable="true"]') !== null;
}

/** Copied parts are enciphered text: pasting them into a text field is refused with a warning. */
export function installPasteGuard(target: Document = document): () => void {
  const onPaste = (event: ClipboardEvent) => {
    if (!isTextTarget(event.target)) return;
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (!text || !isClipboardEnvelope(text)) return;
    event.preventDefault();
    event.stopPropagation();
    notify(t('notify.clipboardPartPasteBlocked'), { severity: 'warning', duration: 2000 });
  };
  target.addEventListener('paste', onPaste, true);
  return () => target.removeEventListener('paste', onPaste, true);
}
