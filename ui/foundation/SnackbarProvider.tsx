import { createContext, useContext, useEffect, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useStore } from 'zustand';
import { X } from 'lucide-react';
import {
  createToastStore,
  DEFAULT_MAX_STACK,
  registerToastStore,
  type NotifyOptions,
  type ToastItem,
  type ToastStore,
} from './notify';
import { t } from './i18n';
import './ui.css';

export interface SnackbarApi {
  show: (message: string, options?: NotifyOptions) => number;
  dismiss: (id: number) => void;
  dismissAll: () => void;
}

const SnackbarContext = createContext<SnackbarApi | null>(null);

export function useSnackbar(): SnackbarApi {
  const api = useContext(SnackbarContext);
  if (!api) throw new Error('useSnackbar must be used within a <SnackbarProvider>');
  return api;
}

function Toast({ item, onDismiss }: { item: ToastItem; onDismiss: (id: number) => void }) {
  const urgent = item.severity === 'error' || item.severity === 'warning';
  return (
    <div
      className={`vk-toast vk-toast--${item.severity}`}
      role={urgent ? 'alert' : 'status'}
      data-toast-id={item.id}
    >
      <span className="vk-toast__message">{item.message}</span>
      {item.dismissible && (
        <button
          type="button"
          className="vk-toast__close"
          aria-label={t('common.close')}
          onClick={() => onDismiss(item.id)}
        >
          <X size={14} aria-hidden />
        </button>
      )}
    </div>
  );
}

export function ToastColumn({ store }: { store: ToastStore }) {
  const items = useStore(store, (state) => state.items);
  const dismiss = useStore(store, (state) => state.dismiss);
  if (typeof document === 'undefined') return null;
  return createPortal(
    <div className="vk-toast-column" aria-live="polite">
      {items.map((item) => (
        <Toast key={item.id} item={item} onDismiss={dismiss} />
      ))}
    </div>,
    document.body,
  );
}

/** Mount once around the page; `notify` reaches the mounted provider. */
export function SnackbarProvider({ maxStack = DEFAULT_MAX_STACK, children }: { maxStack?: number; children?: ReactNode }) {
  const [store] = useState(() => createToastStore(maxStack));
  const [api] = useState<SnackbarApi>(() => ({
    show: (message, options) => store.getState().show(message, options),
    dismiss: (id) => store.getState().dismiss(id),
    dismissAll: () => store.getState().dismissAll(),
  }));

  useEffect(() => {
    store.getState().setMaxStack(maxStack);
  }, [store, maxStack]);

  useEffect(() => {
    const unregister = registerToastStore(store);
    return () => {
      unregister();
      store.getState().dispose();
    };
  }, [store]);

  return (
    <SnackbarContext.Provider value={api}>
      {children}
      <ToastColumn store={store} />
    </SnackbarContext.Provider>
  );
}
