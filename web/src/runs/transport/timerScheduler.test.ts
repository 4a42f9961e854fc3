import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { timerScheduler } from "./timerScheduler";

describe("timerScheduler", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("resolves when the delay has passed", async () => {
    const done = vi.fn();
    void timerScheduler.wait(1000).completed.then(done);
    await vi.advanceTimersByTimeAsync(999);
    expect(done).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toHaveBeenCalledTimes(1);
  });

  it("resolves at once on cancel and stops the timer", async () => {
    const wait = timerScheduler.wait(5000);
    wait.cancel();
    await expect(wait.completed).resolves.toBeUndefined();
    expect(vi.getTimerCount()).toBe(0);
    wait.cancel();
  });
});
