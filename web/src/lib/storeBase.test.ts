import { describe, expect, it } from "vitest";
import { StaleGuard, StoreBase } from "./storeBase";

class Counter extends StoreBase<{ count: number; label: string }> {
  constructor() {
    super({ count: 0, label: "start" });
  }
  bump(): void {
    this.publish({ count: this.snapshot.count + 1 });
  }
  close(): void {
    this.closeListeners();
  }
}

describe("StoreBase", () => {
  it("publishes a new snapshot that keeps the fields not named", () => {
    const store = new Counter();
    const before = store.getSnapshot();
    store.bump();
    expect(store.getSnapshot()).toEqual({ count: 1, label: "start" });
    expect(before).toEqual({ count: 0, label: "start" });
  });

  it("still calls a listener another one unsubscribed during the same change", () => {
    const store = new Counter();
    const heard: string[] = [];
    const offSecond = { off: () => {} };
    store.subscribe(() => {
      heard.push("first");
      offSecond.off();
    });
    offSecond.off = store.subscribe(() => heard.push("second"));
    store.bump();
    store.bump();
    expect(heard).toEqual(["first", "second", "first"]);
  });

  it("hears nothing after its listeners are closed, even from a later subscribe", () => {
    const store = new Counter();
    const heard: number[] = [];
    store.subscribe(() => heard.push(store.getSnapshot().count));
    store.close();
    store.subscribe(() => heard.push(-1));
    store.bump();
    expect(heard).toEqual([]);
    expect(store.getSnapshot().count).toBe(1);
  });
});

describe("StaleGuard", () => {
  it.each([
    { name: "the latest token", later: 0, current: true },
    { name: "a token after one more begin", later: 1, current: false },
    { name: "a token after several begins", later: 3, current: false },
  ])("$name is current: $current", ({ later, current }) => {
    const guard = new StaleGuard();
    const token = guard.begin();
    for (let i = 0; i < later; i += 1) guard.begin();
    expect(guard.isCurrent(token)).toBe(current);
  });

  it("reads the token under way without starting new work", () => {
    const guard = new StaleGuard();
    const token = guard.begin();
    expect(guard.token).toBe(token);
    expect(guard.isCurrent(guard.token)).toBe(true);
  });
});
