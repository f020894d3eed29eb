import { hostBridge, invoke } from './hostBridge';

/** True exactly when the page runs inside the desktop host. */
export function isDesktopHost(): boolean {
  return hostBridge() !== null;
}

/** Calls one of the host's own commands. Callers test `isDesktopHost` first. */
export function invokeHostCommand<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  return invoke<T>(name, args);
}
