import { describe, expect, it } from "vitest";

import type { RunEvent } from "../protocol/records";
import { detail, message, runEvent } from "../testing/fixtures";
import { emptyActivity } from "./runExecution";
import { sameActivity, timingOfEvent } from "./streamTiming";

const held = (reply: string) =>
  detail({ messages: [message({ id: 101, role: "user" }), message({ id: 102, role: "assistant", content: reply })] });

describe("timingOfEvent", () => {
  it.each<{ name: string; event: RunEvent; reply: string | null; replyId?: number; timing: string }>([
    { name: "text growing past text shown", event: runEvent("content.delta", 3), reply: "已有", timing: "by-frame" },
    { name: "the reply's first text", event: runEvent("content.delta", 2), reply: "", timing: "now" },
    {
      name: "text for a reply not held",
      event: runEvent("content.delta", 3),
      reply: "已有",
      replyId: 7,
      timing: "now",
    },
    { name: "text with no detail held", event: runEvent("content.delta", 3), reply: null, timing: "now" },
    { name: "a status", event: runEvent("status.updated", 3), reply: "已有", timing: "now" },
    { name: "progress", event: runEvent("progress.appended", 3), reply: "已有", timing: "now" },
    { name: "a tool", event: runEvent("tool.started", 3), reply: "已有", timing: "now" },
    { name: "the run's end", event: runEvent("run.completed", 3), reply: "已有", timing: "now" },
  ])("$name: $timing", ({ event, reply, replyId, timing }) => {
    expect(timingOfEvent(event, reply === null ? null : held(reply), replyId ?? 102)).toBe(timing);
  });
});

describe("sameActivity", () => {
  const base = { ...emptyActivity("sending", "正在检索"), runId: "run-1" };
  it.each([
    { name: "a copy", change: {}, same: true },
    { name: "another stage", change: { stage: "analysis" }, same: false },
    { name: "another status text", change: { statusText: "正在写作" }, same: false },
    { name: "another phase", change: { phase: "cancelling" as const }, same: false },
    { name: "new progress entries", change: { progressEntries: ["读取资料"] }, same: false },
    { name: "new tools", change: { tools: [] }, same: false },
  ])("$name: $same", ({ change, same }) => {
    expect(sameActivity(base, { ...base, ...change })).toBe(same);
  });

  it("is never the same as no activity", () => {
    expect(sameActivity(null, base)).toBe(false);
  });
});
