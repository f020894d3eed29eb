// The engine's canvas appears when the engine is mounted (and a remount brings a new one):
// links that listen to pointer moves over it move their listener along each frame.

export class CanvasHoverFollower {
  private current: HTMLCanvasElement | null = null;

  constructor(
    private readonly canvasNow: () => HTMLCanvasElement | null,
    private readonly onMove: (e: MouseEvent) => void,
  ) {}

  /** The canvas the listener is on, if any. */
  get canvas(): HTMLCanvasElement | null {
    return this.current;
  }

  /** Moves the listener onto the engine's canvas of now; returns that canvas's parent. */
  follow(): HTMLElement | null {
    const next = this.canvasNow();
    if (next !== this.current) {
      this.current?.removeEventListener('mousemove', this.onMove);
      this.current = next;
      this.current?.addEventListener('mousemove', this.onMove);
    }
    return this.current?.parentElement ?? null;
  }

  dispose(): void {
    this.current?.removeEventListener('mousemove', this.onMove);
    this.current = null;
  }
}
