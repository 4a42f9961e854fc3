import { FrameBatch, type FrameClock } from "../frameBatch";

/** Frames a test draws by hand. */
export class ManualFrameClock implements FrameClock {
  private due: (() => void)[] = [];

  next(callback: () => void): () => void {
    this.due.push(callback);
    return () => {
      this.due = this.due.filter((held) => held !== callback);
    };
  }

  /** Draws one frame: runs what waited for it. */
  frame(): void {
    const due = this.due;
    this.due = [];
    for (const callback of due) callback();
  }

  get waiting(): number {
    return this.due.length;
  }
}

/** A frame batch on a clock the test drives. */
export function manualFrames(): { clock: ManualFrameClock; batch: FrameBatch } {
  const clock = new ManualFrameClock();
  return { clock, batch: new FrameBatch(clock) };
}
