import { describe, expect, it, vi } from "vitest";

import { caught } from "../testing/caught";
import { AT, message, rawTask, runRecord } from "../testing/fixtures";
import { parseAcceptedRun } from "./parseAcceptedRun";
import { parseMessage } from "./parseMessage";

function raw(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return { ...message({ id: 5, role: "user", content: "hi" }), ...overrides };
}

describe("parseMessage", () => {
  it("keeps every member and replaces the skills and template with their checked forms", () => {
    const input = raw({
      presentation: "request_process",
      structured_result: { version: "v1" },
      selected_skills: [{ code: "lit", name: "文献", version: "1", extra: true }],
      selected_template: { status: "unrecorded", extra: 1 },
      thought: { content: "想", duration_ms: 5 },
    });
    const parsed = parseMessage(input, "m");
    expect(parsed).toEqual({
      ...input,
      selected_skills: [{ code: "lit", name: "文献", version: "1" }],
      selected_template: { status: "unrecorded" },
    });
    expect(parsed).not.toBe(input);
  });

  it("gives an absent template as null and keeps an empty content", () => {
    const { selected_template: _dropped, ...withoutTemplate } = raw({ content: "" });
    expect(parseMessage(withoutTemplate, "m")).toMatchObject({ selected_template: null, content: "" });
  });

  it("degrades a malformed template without failing", () => {
    vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(parseMessage(raw({ selected_template: { status: "x" } }), "m").selected_template).toEqual({
      status: "unavailable",
    });
  });

  it.each([
    ["not an object", "text", "m", "m must be an object"],
    ["an unknown role", raw({ role: "system" }), "m.role", "m.role contains an unsupported value"],
    ["attachments not a list", raw({ attachments: null }), "m", "m attachments/artifacts must be arrays"],
    ["artifacts absent", raw({ artifacts: undefined }), "m", "m attachments/artifacts must be arrays"],
    ["an absent thought", raw({ thought: undefined }), "m.thought", "m.thought must be an object"],
    [
      "a thought with blank content",
      raw({ thought: { content: " " } }),
      "m.thought.content",
      "m.thought.content must be a non-empty string",
    ],
    ["id as text", raw({ id: "5" }), "m.id", "m.id must be a finite number"],
    ["id 0", raw({ id: 0 }), "m.id", "m.id must be an integer >= 1"],
    ["content absent", raw({ content: undefined }), "m.content", "m.content must be a string"],
    ["a blank created_at", raw({ created_at: " " }), "m.created_at", "m.created_at must be a non-empty string"],
    ["role checked before id", raw({ role: 1, id: 0 }), "m.role", "m.role contains an unsupported value"],
  ])("refuses %s", (_name, value, path, messageText) => {
    expect(caught(() => parseMessage(value, "m"))).toMatchObject({
      name: "RunContractError",
      path,
      message: messageText,
    });
  });

  it("reports the whole message for a bad list", () => {
    const value = raw({ artifacts: {} });
    expect(caught(() => parseMessage(value, "m")).value).toBe(value);
  });

  it("lets the skills check fail as a plain error naming the path", () => {
    expect(caught(() => parseMessage(raw({ selected_skills: undefined }), "m"))).toMatchObject({
      name: "Error",
      message: "m.selected_skills must be an array",
    });
  });
});

function acceptedAnswer(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    conversation_id: 10,
    run: runRecord(),
    task: rawTask(),
    user_message: message({ id: 101, role: "user", content: "问题" }),
    assistant_message: message({ id: 102, role: "assistant" }),
    ...overrides,
  };
}

describe("parseAcceptedRun", () => {
  it("answers exactly the five parts", () => {
    const parsed = parseAcceptedRun({ ...acceptedAnswer(), extra: 1 });
    expect(Object.keys(parsed)).toEqual(["conversation_id", "run", "task", "user_message", "assistant_message"]);
    expect(parsed.run).toEqual(runRecord());
    expect(parsed.assistant_message.created_at).toBe(AT);
  });

  it.each([
    ["not an object", null, "RunContractError", "accepted", "accepted must be an object"],
    [
      "a bad run",
      acceptedAnswer({ run: {} }),
      "RunContractError",
      "accepted.run.run_id",
      "accepted.run.run_id must be a non-empty string",
    ],
    [
      "a bad conversation id",
      acceptedAnswer({ conversation_id: 0 }),
      "RunContractError",
      "accepted.conversation_id",
      "accepted.conversation_id must be an integer >= 1",
    ],
    [
      "a bad user message",
      acceptedAnswer({ user_message: {} }),
      "RunContractError",
      "accepted.user_message.role",
      "accepted.user_message.role contains an unsupported value",
    ],
    [
      "a bad assistant message",
      acceptedAnswer({ assistant_message: null }),
      "RunContractError",
      "accepted.assistant_message",
      "accepted.assistant_message must be an object",
    ],
    [
      "a bad task",
      acceptedAnswer({ task: rawTask({ status: "x" }) }),
      "TaskContractError",
      "accepted.task.status",
      "accepted.task.status contains an unsupported value",
    ],
  ])("refuses %s", (_name, value, name, path, messageText) => {
    expect(caught(() => parseAcceptedRun(value))).toMatchObject({ name, path, message: messageText });
  });

  const inconsistent = "Accepted run, task, conversation, and message identities are inconsistent";
  it.each([
    ["a stream run", acceptedAnswer({ run: runRecord({ transport: "stream" }) })],
    ["a run of another conversation", acceptedAnswer({ conversation_id: 11 })],
    ["a run naming another user message", acceptedAnswer({ run: runRecord({ user_message_id: 100 }) })],
    ["a run naming another assistant message", acceptedAnswer({ run: runRecord({ assistant_message_id: 100 }) })],
    [
      "a user message with the assistant role",
      acceptedAnswer({ user_message: message({ id: 101, role: "assistant" }) }),
    ],
    ["a task of another run", acceptedAnswer({ task: rawTask({ run_id: "run-9" }) })],
    ["a task id other than the run's", acceptedAnswer({ task: rawTask({ task_id: "task-9" }) })],
    ["a task of another conversation", acceptedAnswer({ task: rawTask({ conversation_id: 11 }) })],
    ["a task naming another assistant message", acceptedAnswer({ task: rawTask({ assistant_message_id: 100 }) })],
  ])("refuses %s as inconsistent, reporting the whole answer", (_name, value) => {
    expect(caught(() => parseAcceptedRun(value))).toEqual({
      name: "RunContractError",
      message: inconsistent,
      path: "accepted",
      value,
      code: undefined,
    });
  });
});
