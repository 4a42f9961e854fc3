/** One pending wait: `completed` resolves when the delay has passed or at once on `cancel`; never rejects. */
export interface ScheduledWait {
  completed: Promise<void>;
  cancel(): void;
}

export interface Scheduler {
  wait(ms: number): ScheduledWait;
}

export const timerScheduler: Scheduler = {
  wait(ms) {
    let settle!: () => void;
    const completed = new Promise<void>((resolve) => {
      settle = resolve;
    });
    let settled = false;
    const timer = setTimeout(() => {
      settled = true;
      settle();
    }, ms);
    return {
      completed,
      cancel() {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        settle();
      },
    };
  },
};
