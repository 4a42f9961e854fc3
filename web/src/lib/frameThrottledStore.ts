// A run can deliver thousands of events in one go; drawing after each would freeze the window. This view
// of a store passes a change on at once, then holds further changes until the next animation frame, so
// the page draws at most once a frame however fast the store changes.

import type { SnapshotStore } from "./storeBase";

export interface FrameClock {
  /** Calls back at the next frame; answers the cancel. */
  next(callback: () => void): () => void;
}

/** Animation frames, with a timer in case frames stop (a hidden window draws none). */
export const animationFrames: FrameClock = {
  next(callback) {
    let done = false;
    const run = () => {
      if (done) return;
      done = true;
      cancelAnimationFrame(frame);
      clearTimeout(timer);
      callback();
    };
    const frame = requestAnimationFrame(run);
    const timer = setTimeout(run, 250);
    return () => {
      done = true;
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  },
};

export class FrameThrottledStore<T> implements SnapshotStore<T> {
  private readonly listeners = new Set<() => void>();
  private held: T;
  private cancelFrame: (() => void) | null = null;
  private changed = false;
  private unsubscribe: (() => void) | null = null;

  constructor(
    private readonly source: SnapshotStore<T>,
    private readonly clock: FrameClock = animationFrames,
  ) {
    this.held = source.getSnapshot();
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    if (this.listeners.size === 0) {
      this.held = this.source.getSnapshot();
      this.unsubscribe = this.source.subscribe(this.onChange);
    }
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
      if (this.listeners.size > 0) return;
      this.unsubscribe?.();
      this.unsubscribe = null;
      this.cancelFrame?.();
      this.cancelFrame = null;
      this.changed = false;
    };
  };

  /** Without listeners it answers the source's own snapshot; with them, the one last passed on. */
  readonly getSnapshot = (): T => (this.listeners.size === 0 ? this.source.getSnapshot() : this.held);

  private readonly onChange = (): void => {
    if (this.cancelFrame) {
      this.changed = true;
      return;
    }
    this.emit();
    this.cancelFrame = this.clock.next(this.onFrame);
  };

  private readonly onFrame = (): void => {
    this.cancelFrame = null;
    if (!this.changed) return;
    this.changed = false;
    this.emit();
    this.cancelFrame = this.clock.next(this.onFrame);
  };

  private emit(): void {
    this.held = this.source.getSnapshot();
    for (const listener of [...this.listeners]) listener();
  }
}
