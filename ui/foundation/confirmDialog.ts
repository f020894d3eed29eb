import type { ReactNode } from 'react';
import type { ModalSize } from './Modal';

export interface ConfirmDialogOptions {
  title?: ReactNode;
  /** A text (line breaks kept) or formatted content. */
  message: ReactNode;
  confirmLabel?: ReactNode;
  /** null hides the cancel button. */
  cancelLabel?: ReactNode | null;
  size?: ModalSize;
}

export interface ConfirmFolderDeleteOptions {
  message: ReactNode;
  title?: ReactNode;
  withChildrenLabel?: ReactNode;
  onlyFolderLabel?: ReactNode;
  cancelLabel?: ReactNode;
}

export type ConfirmSaveResult = 'save' | 'discard' | 'cancel';
export type ConfirmFolderDeleteResult = 'withChildren' | 'onlyFolder' | 'cancel';

export type ConfirmKind = 'confirm' | 'save' | 'folder';
/** The button the user chose; `cancel` also covers Escape, the close button and the overlay. */
export type ConfirmChoice = 'confirm' | 'discard' | 'extra' | 'cancel';

export interface ConfirmRequest {
  id: number;
  kind: ConfirmKind;
  title?: ReactNode;
  message: ReactNode;
  confirmLabel?: ReactNode;
  cancelLabel?: ReactNode | null;
  extraLabel?: ReactNode;
  size: ModalSize;
}

interface Pending {
  request: ConfirmRequest;
  settle: (choice: ConfirmChoice) => void;
}

export interface ConfirmHostHandle {
  /** Shows a request, or hides the dialog for null. */
  show: (request: ConfirmRequest | null) => void;
}

let host: ConfirmHostHandle | null = null;
let pending: Pending | null = null;
let nextRequestId = 1;

const HELPER_NAMES: Record<ConfirmKind, string> = {
  confirm: 'confirmDialog() returns false',
  save: 'confirmSaveDialog() returns cancel',
  folder: 'confirmFolderDeleteDialog() returns cancel',
};

function request<T>(
  fields: Omit<ConfirmRequest, 'id'>,
  mapChoice: (choice: ConfirmChoice) => T,
): Promise<T> {
  return new Promise<T>((resolve) => {
    if (!host) {
      console.warn(`[ConfirmDialog] ConfirmDialogHost is not mounted; ${HELPER_NAMES[fields.kind]}`);
      resolve(mapChoice('cancel'));
      return;
    }
    // One confirmation at a time: the one still open counts as declined.
    const previous = pending;
    pending = null;
    previous?.settle('cancel');
    const entry: Pending = {
      request: { ...fields, id: nextRequestId++ },
      settle: (choice) => resolve(mapChoice(choice)),
    };
    pending = entry;
    host.show(entry.request);
  });
}

/** The request of a plain or a save confirmation, from a message or full options. */
function fieldsOf(kind: 'confirm' | 'save', input: ReactNode | ConfirmDialogOptions): Omit<ConfirmRequest, 'id'> {
  const options: ConfirmDialogOptions =
    input !== null && typeof input === 'object' && !Array.isArray(input) && 'message' in (input as object)
      ? (input as ConfirmDialogOptions)
      : { message: input as ReactNode };
  return {
    kind,
    title: options.title,
    message: options.message,
    confirmLabel: options.confirmLabel,
    // A save request always offers cancel.
    cancelLabel: kind === 'save' ? (options.cancelLabel ?? undefined) : options.cancelLabel,
    size: options.size ?? 'sm',
  };
}

export function confirmDialog(input: ReactNode | ConfirmDialogOptions): Promise<boolean> {
  return request(fieldsOf('confirm', input), (choice) => choice === 'confirm');
}

export function confirmSaveDialog(input: ReactNode | ConfirmDialogOptions): Promise<ConfirmSaveResult> {
  return request(fieldsOf('save', input), (choice) => (choice === 'confirm' ? 'save' : choice === 'discard' ? 'discard' : 'cancel'));
}

export function confirmFolderDeleteDialog(options: ConfirmFolderDeleteOptions): Promise<ConfirmFolderDeleteResult> {
  return request(
    {
      kind: 'folder',
      title: options.title,
      message: options.message,
      confirmLabel: options.withChildrenLabel,
      extraLabel: options.onlyFolderLabel,
      cancelLabel: options.cancelLabel ?? undefined,
      size: 'md',
    },
    (choice) => (choice === 'confirm' ? 'withChildren' : choice === 'extra' ? 'onlyFolder' : 'cancel'),
  );
}

/** The host reports the user's choice for the request it shows. */
export function answerConfirm(requestId: number, choice: ConfirmChoice): void {
  if (!pending || pending.request.id !== requestId) return;
  const entry = pending;
  pending = null;
  host?.show(null);
  entry.settle(choice);
}

/** The host registers while mounted; unregistering declines a pending request. */
export function registerConfirmHost(handle: ConfirmHostHandle): () => void {
  host = handle;
  if (pending) handle.show(pending.request);
  return () => {
    if (host !== handle) return;
    host = null;
    const entry = pending;
    pending = null;
    entry?.settle('cancel');
  };
}
