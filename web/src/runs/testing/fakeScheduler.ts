import type { ScheduledWait, Scheduler } from "../transport/timerScheduler";

interface PendingWait {
  ms: number;
  release: () => void;
}

/**
 * A scheduler whose waits end only when the test says so. `requested` logs every delay asked for;
 * `cancelled` counts waits ended early by their owner.
 */
export class FakeScheduler implements Scheduler {
  readonly requested: number[] = [];
  cancelled = 0;
  private pending: PendingWait[] = [];
  private autoRelease: boolean | "macrotask";

  /** autoRelease: end every wait by itself, at once (true) or after other timers had their turn. */
  constructor(options: { autoRelease?: boolean | "macrotask" } = {}) {
    this.autoRelease = options.autoRelease ?? false;
  }

  wait(ms: number): ScheduledWait {
    this.requested.push(ms);
    let release!: () => void;
    let done = false;
    const completed = new Promise<void>((resolve) => {
      release = () => {
        if (done) return;
        done = true;
        this.pending = this.pending.filter((wait) => wait !== entry);
        resolve();
      };
    });
    const entry: PendingWait = { ms, release };
    if (this.autoRelease === "macrotask") setTimeout(release, 0);
    else if (this.autoRelease) queueMicrotask(release);
    else this.pending.push(entry);
    return {
      completed,
      cancel: () => {
        if (!done) this.cancelled += 1;
        release();
      },
    };
  }

  get waiting(): number[] {
    return this.pending.map((wait) => wait.ms);
  }

  /** Ends the oldest pending wait; false when none is pending. */
  releaseNext(): boolean {
    const next = this.pending[0];
    next?.release();
    return next !== undefined;
  }
}

/** Lets every queued promise callback and macrotask run. */
export async function settle(rounds = 5): Promise<void> {
  for (let i = 0; i < rounds; i += 1) await new Promise((resolve) => setTimeout(resolve, 0));
}
