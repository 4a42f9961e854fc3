import { describe, expect, it } from "vitest";

import { caught } from "../testing/caught";
import { researchPlan, runEvent } from "../testing/fixtures";
import { parseRunEvent, parseRunEvents } from "./parseRunEvent";
import { parseToolCall } from "./parseToolCall";
import { RUN_EVENT_TYPES } from "./records";

function withPayload(type: (typeof RUN_EVENT_TYPES)[number], payload: Record<string, unknown>) {
  const event = runEvent(type, 2) as unknown as Record<string, unknown>;
  return { ...event, payload: { ...(event.payload as object), ...payload } };
}

describe("parseRunEvent", () => {
  it.each(RUN_EVENT_TYPES)("admits a valid %s as a fresh record with a fresh payload", (type) => {
    const input = runEvent(type, 3);
    const parsed = parseRunEvent({ ...input, extra: 1, payload: { ...input.payload, extra: 1 } });
    expect(parsed).toEqual(input);
    expect(Object.keys(parsed)).toEqual(["run_id", "seq", "created_at", "type", "payload"]);
  });

  it("keeps an optional research plan and issue on progress.appended", () => {
    const parsed = parseRunEvent(
      withPayload("progress.appended", { research_plan: researchPlan(), research_plan_issue: "计划受限" }),
    );
    expect(parsed.payload).toEqual({
      assistant_message_id: 102,
      content: "读取资料",
      research_plan: researchPlan(),
      research_plan_issue: "计划受限",
    });
  });

  it.each([
    ["a delta of a single blank", "content.delta", { delta: " " }],
    ["a run.failed reason outside the known seventeen", "run.failed", { terminal_reason: "quota_exceeded" }],
    ["a status.updated with a null stage", "status.updated", { stage: null }],
    ["a background run.started", "run.started", { transport: "background", status: "queued" }],
  ] as const)("accepts %s", (_name, type, payload) => {
    expect(() => parseRunEvent(withPayload(type, payload))).not.toThrow();
  });

  it.each([
    ["a list", [], "event", "event must be an object"],
    [
      "a blank run_id",
      { ...runEvent("run.completed", 1), run_id: "" },
      "event.run_id",
      "event.run_id must be a non-empty string",
    ],
    ["seq 0", { ...runEvent("run.completed", 1), seq: 0 }, "event.seq", "event.seq must be an integer >= 1"],
    ["seq as text", { ...runEvent("run.completed", 1), seq: "1" }, "event.seq", "event.seq must be a finite number"],
    [
      "no created_at",
      { ...runEvent("run.completed", 1), created_at: undefined },
      "event.created_at",
      "event.created_at must be a non-empty string",
    ],
    [
      "an unknown type",
      { ...runEvent("run.completed", 1), type: "run.paused" },
      "event.type",
      "event.type contains an unsupported value",
    ],
    [
      "a null payload",
      { ...runEvent("run.completed", 1), payload: null },
      "event.payload",
      "event.payload must be an object",
    ],
    [
      "an empty delta",
      withPayload("content.delta", { delta: "" }),
      "event.payload.delta",
      "event.payload.delta must be a non-empty string",
    ],
    [
      "a numeric delta",
      withPayload("content.delta", { delta: 5 }),
      "event.payload.delta",
      "event.payload.delta must be a non-empty string",
    ],
    [
      "a blank progress",
      withPayload("progress.appended", { content: "  " }),
      "event.payload.content",
      "event.payload.content must be a non-empty string",
    ],
    [
      "a null research plan",
      withPayload("progress.appended", { research_plan: null }),
      "event.payload.research_plan",
      "event.payload.research_plan must be an object",
    ],
    [
      "a blank plan issue",
      withPayload("progress.appended", { research_plan_issue: "" }),
      "event.payload.research_plan_issue",
      "event.payload.research_plan_issue must be a non-empty string",
    ],
    [
      "run.started transport",
      withPayload("run.started", { transport: "inline" }),
      "event.payload.transport",
      "event.payload.transport contains an unsupported value",
    ],
    [
      "run.started terminal status",
      withPayload("run.started", { status: "completed" }),
      "event.payload.status",
      "event.payload.status contains an unsupported value",
    ],
    [
      "status.updated without stage",
      withPayload("status.updated", { stage: undefined }),
      "event.payload.stage",
      "event.payload.stage must be a string or null",
    ],
    [
      "status.updated blank message",
      withPayload("status.updated", { message: "" }),
      "event.payload.message",
      "event.payload.message must be a non-empty string",
    ],
    [
      "a tool without label",
      withPayload("tool.started", { label: undefined }),
      "event.payload.label",
      "event.payload.label must be a non-empty string",
    ],
    [
      "run.failed without message",
      withPayload("run.failed", { message: undefined }),
      "event.payload.message",
      "event.payload.message must be a non-empty string",
    ],
    [
      "run.cancelled by another reason",
      withPayload("run.cancelled", { terminal_reason: "worker_lost" }),
      "event.payload.terminal_reason",
      "event.payload.terminal_reason contains an unsupported value",
    ],
    [
      "run.completed target 0",
      withPayload("run.completed", { assistant_message_id: 0 }),
      "event.payload.assistant_message_id",
      "event.payload.assistant_message_id must be an integer >= 1",
    ],
  ])("refuses %s", (_name, value, path, message) => {
    expect(caught(() => parseRunEvent(value))).toMatchObject({ name: "RunContractError", path, message });
  });

  it("validates a bad plan at its payload path", () => {
    const plan = { ...researchPlan(), revision: 0 };
    expect(
      caught(() => parseRunEvent(withPayload("progress.appended", { research_plan: plan }), "events[4]")),
    ).toMatchObject({
      path: "events[4].payload.research_plan.revision",
      message: "events[4].payload.research_plan.revision must be an integer >= 1",
    });
  });
});

describe("parseRunEvents", () => {
  it("answers the events in order", () => {
    const events = [runEvent("run.started", 1), runEvent("run.completed", 2)];
    expect(parseRunEvents(events)).toEqual(events);
  });

  it.each([
    ["not a list", {}, "events", "events must be an array"],
    [
      "a bad element",
      [runEvent("run.started", 1), { ...runEvent("run.completed", 2), seq: -1 }],
      "events[1].seq",
      "events[1].seq must be an integer >= 1",
    ],
  ])("refuses %s", (_name, value, path, message) => {
    expect(caught(() => parseRunEvents(value))).toMatchObject({ name: "RunContractError", path, message });
  });
});

describe("parseToolCall", () => {
  it("keeps exactly the three fields", () => {
    expect(parseToolCall({ tool_call_id: "c", tool_name: "t", label: "l", extra: 1 }, "call")).toEqual({
      tool_call_id: "c",
      tool_name: "t",
      label: "l",
    });
  });

  it.each([
    ["not an object", 5, "call", "call must be an object"],
    [
      "a blank id",
      { tool_call_id: " ", tool_name: "t", label: "l" },
      "call.tool_call_id",
      "call.tool_call_id must be a non-empty string",
    ],
    ["no name", { tool_call_id: "c", label: "l" }, "call.tool_name", "call.tool_name must be a non-empty string"],
  ])("refuses %s", (_name, value, path, message) => {
    expect(caught(() => parseToolCall(value, "call"))).toMatchObject({ name: "RunContractError", path, message });
  });
});
