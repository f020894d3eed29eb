import { t } from '../foundation/i18n';
import { notify } from '../foundation/notify';
import { isClipboardEnvelope } from './clipboardCipher';

function isTextTarget(target: EventTarget | null): boolean {
  const el = target as (HTMLElement & { isContentEditable?: boolean }) | null;
  if (!el || typeof el !== 'object' || !('tagName' in el)) return false;
  const tag = String(el.tagName).toUpperCase();
  return tag === 'INPUT' || tag === 'TEXTAREA' || el.isContentEditable === true;
}

/**
 * Document-wide paste listener (capturing phase): copied parts are never pasted
 * into a text field as their envelope text. Returns whether it blocked the paste.
 */
export function blockPartPasteIntoText(event: ClipboardEvent): boolean {
  if (!isTextTarget(event.target)) return false;
  const text = event.clipboardData?.getData('text/plain') ?? '';
  if (!text || !isClipboardEnvelope(text)) return false;
  event.preventDefault();
  event.stopPropagation();
  notify(t('notify.clipboardPartPasteBlocked'), { severity: 'warning', duration: 2000 });
  return true;
}

/** Installs the listener on a document; returns its removal. */
export function installPartPasteGuard(doc: Document): () => void {
  const listener = (event: Event) => {
    blockPartPasteIntoText(event as ClipboardEvent);
  };
  doc.addEventListener('paste', listener, true);
  return () => doc.removeEventListener('paste', listener, true);
}
