// Quarter turns played one step per display frame. Clicks while a turn plays
// add to the same queue, so the whole series is one undo step.
import type { GizmoAxis } from '../viewport/manipulatorPort';

export interface QuarterTurnEvents {
  start(axis: GizmoAxis): void;
  step(axis: GizmoAxis, deg: number): void;
  end(): void;
}

export class RotationAnimQueue {
  private readonly axes: GizmoAxis[] = [];
  private readonly degrees: number[] = [];
  private head = 0;
  private running = false;

  constructor(private readonly events: QuarterTurnEvents) {}

  get isAnimating(): boolean {
    return this.running;
  }

  /** Queues `total` degrees about the axis in `steps` equal frames. */
  enqueue(axis: GizmoAxis, total: number, steps: number): void {
    const n = Math.max(1, Math.round(steps));
    if (!this.running) {
      this.running = true;
      this.events.start(axis);
    }
    for (let i = 0; i < n; i++) {
      this.axes.push(axis);
      this.degrees.push(total / n);
    }
  }

  /** One display frame: one queued step, and the end once the queue has run dry. */
  tick(): void {
    if (!this.running) return;
    if (this.head < this.axes.length) {
      const i = this.head++;
      this.events.step(this.axes[i], this.degrees[i]);
    }
    if (this.head >= this.axes.length) {
      this.axes.length = 0;
      this.degrees.length = 0;
      this.head = 0;
      this.running = false;
      this.events.end();
    }
  }
}
