// A place in the layout for an element of a later subsystem: empty while it is absent or loading,
// and empty (with a log line) when it fails, so one failing panel never takes the workspace down.
import { Component, Suspense, type ComponentType, type ErrorInfo, type ReactNode } from 'react';

class Boundary extends Component<{ name: string; children: ReactNode }, { failed: boolean }> {
  state = { failed: false };
  static getDerivedStateFromError(): { failed: boolean } {
    return { failed: true };
  }
  componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error(`[App] ${this.props.name} failed:`, error, info.componentStack);
  }
  render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}

export function LaterSlot<P extends object>({
  component: Element,
  name,
  props,
}: {
  component: ComponentType<P> | null;
  name: string;
  props?: P;
}) {
  if (!Element) return null;
  return (
    <Boundary name={name}>
      <Suspense fallback={null}>
        <Element {...((props ?? {}) as P)} />
      </Suspense>
    </Boundary>
  );
}
