import { describe, expect, it } from "vitest";

import { manualFrames } from "./testing/manualFrames";

describe("FrameBatch", () => {
  it("makes each deferred call once at the next frame, however often it was asked for", () => {
    const { clock, batch } = manualFrames();
    const made: string[] = [];
    const a = () => made.push("a");
    const b = () => made.push("b");
    for (let i = 0; i < 1000; i += 1) batch.defer(a);
    batch.defer(b);
    expect(made).toEqual([]);
    expect(clock.waiting).toBe(1);
    clock.frame();
    expect(made).toEqual(["a", "b"]);
    clock.frame();
    expect(made).toEqual(["a", "b"]);
  });

  it("asks for no frame once every waiting call was dropped, and keeps the frame while one still waits", () => {
    const { clock, batch } = manualFrames();
    const made: string[] = [];
    const a = () => made.push("a");
    const b = () => made.push("b");
    batch.defer(a);
    batch.defer(b);
    batch.drop(a);
    expect(clock.waiting).toBe(1);
    batch.drop(b);
    expect(clock.waiting).toBe(0);
    expect(batch.pending).toBe(0);
    batch.defer(a);
    clock.frame();
    expect(made).toEqual(["a"]);
  });

  it("leaves a call deferred while the frame runs for the frame after", () => {
    const { clock, batch } = manualFrames();
    const made: string[] = [];
    const again = () => made.push("again");
    batch.defer(() => {
      made.push("first");
      batch.defer(again);
    });
    clock.frame();
    expect(made).toEqual(["first"]);
    clock.frame();
    expect(made).toEqual(["first", "again"]);
  });
});
