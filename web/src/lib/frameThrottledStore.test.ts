import { describe, expect, it } from "vitest";

import { FrameThrottledStore, type FrameClock } from "./frameThrottledStore";

class Counter {
  value = 0;
  private readonly listeners = new Set<() => void>();
  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };
  getSnapshot = () => this.value;
  bump() {
    this.value += 1;
    for (const listener of this.listeners) listener();
  }
}

class ManualClock implements FrameClock {
  private pending: (() => void)[] = [];
  next(callback: () => void) {
    this.pending.push(callback);
    return () => {
      this.pending = this.pending.filter((held) => held !== callback);
    };
  }
  frame() {
    const due = this.pending;
    this.pending = [];
    for (const callback of due) callback();
  }
  get waiting() {
    return this.pending.length;
  }
}

describe("FrameThrottledStore", () => {
  it("passes a lone change on at once and a burst at most once a frame, ending on the latest", () => {
    const source = new Counter();
    const clock = new ManualClock();
    const store = new FrameThrottledStore(source, clock);
    const seen: number[] = [];
    store.subscribe(() => seen.push(store.getSnapshot()));

    source.bump();
    expect(seen).toEqual([1]);
    for (let i = 0; i < 1000; i += 1) source.bump();
    expect(seen).toEqual([1]);
    expect(store.getSnapshot()).toBe(1);
    clock.frame();
    expect(seen).toEqual([1, 1001]);
    clock.frame(); // a quiet frame ends the hold
    expect(clock.waiting).toBe(0);
    source.bump();
    expect(seen).toEqual([1, 1001, 1002]);
  });

  it("reads the source directly while nobody listens and stops its frames when the last listener goes", () => {
    const source = new Counter();
    const clock = new ManualClock();
    const store = new FrameThrottledStore(source, clock);
    source.bump();
    expect(store.getSnapshot()).toBe(1);
    const off = store.subscribe(() => {});
    source.bump();
    source.bump();
    off();
    expect(clock.waiting).toBe(0);
    expect(store.getSnapshot()).toBe(3);
  });
});
