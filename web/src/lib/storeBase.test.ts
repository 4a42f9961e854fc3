import { describe, expect, it } from "vitest";
import { manualFrames } from "./testing/manualFrames";
import type { FrameBatch } from "./frameBatch";
import { StaleGuard, StoreBase, type PublishTiming } from "./storeBase";

class Counter extends StoreBase<{ count: number; label: string }> {
  constructor(frames?: FrameBatch) {
    super({ count: 0, label: "start" }, frames);
  }
  bump(timing: PublishTiming = "now"): void {
    this.publish({ count: this.snapshot.count + 1 }, timing);
  }
  label(label: string): void {
    this.publish({ label });
  }
  close(): void {
    this.closeListeners();
  }
}

type Step = { store: "a" | "b"; timing: PublishTiming } | "frame";

/** Every interleaving of `steps` over two stores sharing one batch, with what each listener read when told. */
function runSteps(steps: readonly Step[]) {
  const { clock, batch } = manualFrames();
  const stores = { a: new Counter(batch), b: new Counter(batch) };
  const truth = { a: 0, b: 0 };
  const heard: { by: "a" | "b"; a: number; b: number; truth: { a: number; b: number } }[] = [];
  for (const by of ["a", "b"] as const) {
    stores[by].subscribe(() =>
      heard.push({ by, a: stores.a.getSnapshot().count, b: stores.b.getSnapshot().count, truth: { ...truth } }),
    );
  }
  const toldAtOnce: boolean[] = [];
  for (const step of steps) {
    if (step === "frame") {
      clock.frame();
      continue;
    }
    truth[step.store] += 1;
    const before = heard.length;
    stores[step.store].bump(step.timing);
    if (step.timing === "now") toldAtOnce.push(heard.slice(before).some((entry) => entry.by === step.store));
  }
  clock.frame();
  return { stores, truth, heard, toldAtOnce };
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

describe("StoreBase timing", () => {
  it("holds growth told by the frame current at once and tells it once at the next frame", () => {
    const { clock, batch } = manualFrames();
    const store = new Counter(batch);
    const heard: number[] = [];
    store.subscribe(() => heard.push(store.getSnapshot().count));
    for (let i = 0; i < 500; i += 1) store.bump("by-frame");
    expect(store.getSnapshot().count).toBe(500);
    expect(heard).toEqual([]);
    clock.frame();
    expect(heard).toEqual([500]);
  });

  it("tells a change made at once together with the growth waiting before it, and the frame tells nothing more", () => {
    const { clock, batch } = manualFrames();
    const store = new Counter(batch);
    const heard: { count: number; label: string }[] = [];
    store.subscribe(() => heard.push(store.getSnapshot()));
    store.bump("by-frame");
    store.bump("by-frame");
    store.label("ended");
    expect(heard).toEqual([{ count: 2, label: "ended" }]);
    expect(clock.waiting).toBe(0);
    clock.frame();
    expect(heard).toHaveLength(1);
  });

  it("forgets growth waiting when its listeners are closed", () => {
    const { clock, batch } = manualFrames();
    const store = new Counter(batch);
    const heard: number[] = [];
    store.subscribe(() => heard.push(store.getSnapshot().count));
    store.bump("by-frame");
    store.close();
    expect(clock.waiting).toBe(0);
    clock.frame();
    expect(heard).toEqual([]);
  });

  // Two stores on one batch, every change of each in several orders: whatever a listener reads is each
  // store's latest change, and a change made at once is heard before the next change is made.
  it.each<{ name: string; steps: Step[] }>([
    {
      name: "growth of one store, then a change of the other",
      steps: [
        { store: "a", timing: "by-frame" },
        { store: "a", timing: "by-frame" },
        { store: "b", timing: "now" },
      ],
    },
    {
      name: "changes at once between growth of both",
      steps: [
        { store: "a", timing: "by-frame" },
        { store: "b", timing: "by-frame" },
        { store: "a", timing: "now" },
        "frame",
        { store: "b", timing: "by-frame" },
        { store: "b", timing: "now" },
        { store: "a", timing: "by-frame" },
      ],
    },
    {
      name: "growth across frames",
      steps: [
        { store: "a", timing: "by-frame" },
        "frame",
        { store: "a", timing: "by-frame" },
        { store: "b", timing: "by-frame" },
        "frame",
        { store: "b", timing: "now" },
      ],
    },
  ])("never shows stores out of step: $name", ({ steps }) => {
    const { stores, truth, heard, toldAtOnce } = runSteps(steps);
    for (const entry of heard) expect({ a: entry.a, b: entry.b }).toEqual(entry.truth);
    expect(toldAtOnce.every(Boolean)).toBe(true);
    // After the last frame every listener has heard its store's latest change.
    for (const by of ["a", "b"] as const) {
      const last = heard.filter((entry) => entry.by === by).at(-1);
      if (truth[by] > 0) expect(last?.[by]).toBe(stores[by].getSnapshot().count);
    }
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
