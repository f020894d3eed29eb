import { createStore, type StoreApi } from 'zustand/vanilla';

export type NotifySeverity = 'info' | 'success' | 'warning' | 'error';

export interface NotifyOptions {
  severity?: NotifySeverity;
  /** Milliseconds until the toast leaves; 0 or less keeps it until dismissed. */
  duration?: number;
  /** Whether the toast shows a close button. */
  dismissible?: boolean;
}

export interface ToastItem {
  id: number;
  message: string;
  severity: NotifySeverity;
  duration: number;
  dismissible: boolean;
}

export const DEFAULT_TOAST_DURATION = 3500;
export const DEFAULT_MAX_STACK = 5;

export interface ToastState {
  items: ToastItem[];
  maxStack: number;
  show: (message: string, options?: NotifyOptions) => number;
  dismiss: (id: number) => void;
  dismissAll: () => void;
  setMaxStack: (maxStack: number) => void;
  /** Cancels every timer; the store is then inert. */
  dispose: () => void;
}

export type ToastStore = StoreApi<ToastState>;

/** One toast list with its timers; each mounted provider owns one. */
export function createToastStore(maxStack: number = DEFAULT_MAX_STACK): ToastStore {
  const timers = new Map<number, ReturnType<typeof setTimeout>>();
  let nextId = 1;

  const clearTimer = (id: number) => {
    const timer = timers.get(id);
    if (timer !== undefined) {
      clearTimeout(timer);
      timers.delete(id);
    }
  };

  return createStore<ToastState>()((set, get) => ({
    items: [],
    maxStack: Math.max(1, Math.floor(maxStack)),
    show(message, options) {
      const id = nextId++;
      const duration = options?.duration ?? DEFAULT_TOAST_DURATION;
      const item: ToastItem = {
        id,
        message: String(message),
        severity: options?.severity ?? 'info',
        duration,
        dismissible: options?.dismissible ?? true,
      };
      const items = [...get().items, item];
      const limit = get().maxStack;
      while (items.length > limit) {
        const dropped = items.shift();
        if (dropped) clearTimer(dropped.id);
      }
      set({ items });
      if (duration > 0) {
        timers.set(
          id,
          setTimeout(() => {
            timers.delete(id);
            get().dismiss(id);
          }, duration),
        );
      }
      return id;
    },
    dismiss(id) {
      clearTimer(id);
      const items = get().items;
      if (items.some((item) => item.id === id)) {
        set({ items: items.filter((item) => item.id !== id) });
      }
    },
    dismissAll() {
      for (const timer of timers.values()) clearTimeout(timer);
      timers.clear();
      if (get().items.length > 0) set({ items: [] });
    },
    setMaxStack(value) {
      const limit = Math.max(1, Math.floor(value));
      const items = [...get().items];
      while (items.length > limit) {
        const dropped = items.shift();
        if (dropped) clearTimer(dropped.id);
      }
      set({ maxStack: limit, items });
    },
    dispose() {
      for (const timer of timers.values()) clearTimeout(timer);
      timers.clear();
    },
  }));
}

let mountedStore: ToastStore | null = null;

/** Called by the provider while it is mounted; returns the function that unregisters it. */
export function registerToastStore(store: ToastStore): () => void {
  mountedStore = store;
  return () => {
    if (mountedStore === store) mountedStore = null;
  };
}

export function getMountedToastStore(): ToastStore | null {
  return mountedStore;
}

/**
 * Shows a toast from anywhere (stores, the engine, menu actions).
 * Returns its id, or -1 when no provider is mounted.
 */
export function notify(message: string, options?: NotifyOptions): number {
  const store = mountedStore;
  if (!store) {
    console.warn('[Snackbar] SnackbarProvider is not mounted; notify() is a no-op');
    return -1;
  }
  return store.getState().show(message, options);
}
