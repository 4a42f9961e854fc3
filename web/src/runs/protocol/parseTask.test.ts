import { describe, expect, it } from "vitest";

import { AT, rawTask } from "../testing/fixtures";
import { caught } from "../testing/caught";
import { parseTask } from "./parseTask";

describe("parseTask", () => {
  it("builds a fresh record with only the listed fields, in table order", () => {
    const input = rawTask({
      extra: "dropped",
      plan_steps: [{ number: 1, summary: "步骤", status: "awaiting_usage", note: "dropped" }],
      worker_id: "w-1",
      attempt_count: 0,
      retry_of_task_id: "task-0",
      retry_request: { request_id: "r", status: "ready", task_id: null, error_message: null, extra: 1 },
      delivery_status: "released",
    });
    const task = parseTask(input);
    expect(Object.keys(task)).toEqual([
      "id",
      "task_id",
      "run_id",
      "user_id",
      "conversation_id",
      "user_message_id",
      "assistant_message_id",
      "task_kind",
      "plan_steps",
      "paper_command_phase",
      "status",
      "worker_id",
      "attempt_count",
      "phase",
      "latest_status_text",
      "error_message",
      "terminal_reason",
      "cancel_requested_at",
      "started_at",
      "first_token_at",
      "finished_at",
      "queued_ahead_count",
      "retry_of_task_id",
      "retry_request",
      "delivery_status",
      "created_at",
      "updated_at",
    ]);
    expect(task.plan_steps).toEqual([{ number: 1, summary: "步骤", status: "awaiting_usage" }]);
    expect(task.retry_request).toEqual({ request_id: "r", status: "ready", task_id: null, error_message: null });
    expect(task.plan_steps).not.toBe(input.plan_steps);
  });

  it("leaves absent optional fields absent and keeps untrimmed texts", () => {
    const task = parseTask(rawTask({ task_id: "  t  " }));
    expect("worker_id" in task).toBe(false);
    expect("plan_steps" in task).toBe(false);
    expect(task.task_id).toBe("  t  ");
    expect(task.started_at).toBe(AT);
  });

  it.each([
    ["not an object", null, "task", "task must be an object"],
    ["a list", [], "task", "task must be an object"],
    ["id as text", { id: "7" }, "task.id", "task.id must be an integer >= 1"],
    [
      "id NaN (task side has only the integer message)",
      { id: Number.NaN },
      "task.id",
      "task.id must be an integer >= 1",
    ],
    ["id 0", { id: 0 }, "task.id", "task.id must be an integer >= 1"],
    ["blank task_id", { task_id: "  " }, "task.task_id", "task.task_id must be a non-empty string"],
    ["fractional user_id", { user_id: 1.5 }, "task.user_id", "task.user_id must be an integer >= 1"],
    ["unknown kind", { task_kind: "chat" }, "task.task_kind", "task.task_kind contains an unsupported value"],
    ["plan_steps not a list", { plan_steps: {} }, "task.plan_steps", "Steps must be an array"],
    ["plan step not an object", { plan_steps: [1] }, "task.plan_steps.0", "task.plan_steps.0 must be an object"],
    [
      "plan step number 0",
      {
        plan_steps: [
          { number: 1, summary: "a", status: "pending" },
          { number: 0, summary: "b", status: "pending" },
        ],
      },
      "task.plan_steps.1.number",
      "task.plan_steps.1.number must be an integer >= 1",
    ],
    [
      "plan step status",
      { plan_steps: [{ number: 1, summary: "a", status: "done" }] },
      "task.plan_steps.0.status",
      "task.plan_steps.0.status contains an unsupported value",
    ],
    [
      "absent paper phase",
      { paper_command_phase: undefined },
      "task.paper_command_phase",
      "task.paper_command_phase contains an unsupported value",
    ],
    ["status", { status: "queued" }, "task.status", "task.status contains an unsupported value"],
    ["worker_id number", { worker_id: 5 }, "task.worker_id", "task.worker_id must be a string or null"],
    ["attempt_count null", { attempt_count: null }, "task.attempt_count", "task.attempt_count must be an integer >= 0"],
    ["attempt_count -1", { attempt_count: -1 }, "task.attempt_count", "task.attempt_count must be an integer >= 0"],
    ["absent phase", { phase: undefined }, "task.phase", "task.phase must be a string or null"],
    [
      "absent terminal_reason",
      { terminal_reason: undefined },
      "task.terminal_reason",
      "task.terminal_reason contains an unsupported value",
    ],
    [
      "unknown terminal_reason",
      { terminal_reason: "oops" },
      "task.terminal_reason",
      "task.terminal_reason contains an unsupported value",
    ],
    [
      "queued_ahead_count -1",
      { queued_ahead_count: -1 },
      "task.queued_ahead_count",
      "task.queued_ahead_count must be an integer >= 0",
    ],
    ["retry_request list", { retry_request: [] }, "task.retry_request", "task.retry_request must be an object"],
    [
      "retry_request without task_id",
      { retry_request: { request_id: "r", status: "s", error_message: null } },
      "task.retry_request.task_id",
      "task.retry_request.task_id must be a string or null",
    ],
    [
      "delivery_status",
      { delivery_status: "held" },
      "task.delivery_status",
      "task.delivery_status contains an unsupported value",
    ],
    ["blank created_at", { created_at: "" }, "task.created_at", "task.created_at must be a non-empty string"],
    [
      "two faults: the first in table order wins",
      { updated_at: 1, id: -1 },
      "task.id",
      "task.id must be an integer >= 1",
    ],
  ])("refuses %s", (_name, overrides, path, message) => {
    const value =
      Array.isArray(overrides) || overrides === null ? overrides : rawTask(overrides as Record<string, unknown>);
    expect(caught(() => parseTask(value))).toMatchObject({ name: "TaskContractError", path, message });
  });

  it("accepts a null terminal_reason, delivery_status and retry_request", () => {
    expect(() =>
      parseTask(rawTask({ terminal_reason: null, delivery_status: null, retry_request: null })),
    ).not.toThrow();
  });

  it("validates at the given path and reports the offending value", () => {
    expect(caught(() => parseTask(rawTask({ status: 5 }), "conversation.tasks[2]"))).toEqual({
      name: "TaskContractError",
      message: "conversation.tasks[2].status contains an unsupported value",
      path: "conversation.tasks[2].status",
      value: 5,
    });
  });
});
