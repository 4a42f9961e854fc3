import { describe, expect, it } from "vitest";

import { caught } from "../testing/caught";
import { runRecord } from "../testing/fixtures";
import { parseRun } from "./parseRun";

describe("parseRun", () => {
  it("builds a fresh record of exactly the sixteen fields", () => {
    const input = { ...runRecord(), extra: true };
    const run = parseRun(input);
    expect(run).toEqual(runRecord());
    expect(run).not.toBe(input);
    expect(Object.keys(run)).toEqual(Object.keys(runRecord()));
  });

  it.each([
    ["not an object", "x", "run", "run must be an object"],
    ["blank run_id", { run_id: " " }, "run.run_id", "run.run_id must be a non-empty string"],
    ["absent task_id", { task_id: undefined }, "run.task_id", "run.task_id must be a string or null"],
    [
      "conversation_id as text",
      { conversation_id: "10" },
      "run.conversation_id",
      "run.conversation_id must be a finite number",
    ],
    [
      "conversation_id infinite",
      { conversation_id: Infinity },
      "run.conversation_id",
      "run.conversation_id must be a finite number",
    ],
    [
      "conversation_id NaN",
      { conversation_id: Number.NaN },
      "run.conversation_id",
      "run.conversation_id must be a finite number",
    ],
    ["user_message_id 0", { user_message_id: 0 }, "run.user_message_id", "run.user_message_id must be an integer >= 1"],
    [
      "assistant_message_id 2.5",
      { assistant_message_id: 2.5 },
      "run.assistant_message_id",
      "run.assistant_message_id must be an integer >= 1",
    ],
    ["transport", { transport: "poll" }, "run.transport", "run.transport contains an unsupported value"],
    ["status", { status: "pending" }, "run.status", "run.status contains an unsupported value"],
    ["last_event_seq -1", { last_event_seq: -1 }, "run.last_event_seq", "run.last_event_seq must be an integer >= 0"],
    [
      "platform_model_id 0",
      { platform_model_id: 0 },
      "run.platform_model_id",
      "run.platform_model_id must be an integer >= 1",
    ],
    ["model_name number", { model_name: 1 }, "run.model_name", "run.model_name must be a string or null"],
    ["absent finished_at", { finished_at: undefined }, "run.finished_at", "run.finished_at must be a string or null"],
    ["blank updated_at", { updated_at: "\t" }, "run.updated_at", "run.updated_at must be a non-empty string"],
  ])("refuses %s", (_name, overrides, path, message) => {
    const value = typeof overrides === "object" ? { ...runRecord(), ...overrides } : overrides;
    expect(caught(() => parseRun(value))).toMatchObject({ name: "RunContractError", path, message });
  });

  it("accepts last_event_seq 0 and a numbered platform model", () => {
    expect(parseRun(runRecord({ last_event_seq: 0, platform_model_id: 4 })).platform_model_id).toBe(4);
  });

  it("uses the given path", () => {
    expect(caught(() => parseRun({ ...runRecord(), status: null }, "conversation.runs[1]"))).toMatchObject({
      path: "conversation.runs[1].status",
      message: "conversation.runs[1].status contains an unsupported value",
      value: null,
    });
  });
});
