import { describe, expect, it } from "vitest";

import { caught } from "../testing/caught";
import { AT, detail, message, runEvent, runRecord, snapshotOf, taskRecord } from "../testing/fixtures";
import {
  adoptStreamIdentities,
  applyEventToConversation,
  findActiveRun,
  findMessageTarget,
  mergeAcceptedRun,
  resetFollowedAssistant,
  upsertRun,
} from "./conversationMerge";
import type { AcceptedRun, ConversationDetail, RunEventOf } from "./records";

const LATER = "2025-03-01T08:05:00.000Z";

/** A detail holding the optimistic pair of a send (-1 user, -2 assistant) after one earlier exchange. */
function withPlaceholders(): ConversationDetail {
  return detail({
    messages: [
      message({ id: 101, role: "user", content: "问题" }),
      message({ id: 102, role: "assistant", content: "回答" }),
      message({ id: -1, role: "user", content: "新问题" }),
      message({ id: -2, role: "assistant" }),
    ],
  });
}

function accepted(overrides: Partial<AcceptedRun> = {}): AcceptedRun {
  return {
    conversation_id: 10,
    run: runRecord({ run_id: "run-2", task_id: "task-2", user_message_id: 201, assistant_message_id: 202 }),
    task: taskRecord({ task_id: "task-2", run_id: "run-2", user_message_id: 201, assistant_message_id: 202 }),
    user_message: message({ id: 201, role: "user", content: "新问题" }),
    assistant_message: message({ id: 202, role: "assistant" }),
    ...overrides,
  };
}

const placeholders = { userMessageId: -1, assistantMessageId: -2 };

describe("findActiveRun", () => {
  it.each([
    ["no detail", null, null],
    ["no runs", detail(), null],
    ["only finished runs", detail({ runs: [runRecord({ status: "completed" })] }), null],
    [
      "the last active one",
      detail({
        runs: [
          runRecord({ run_id: "a", status: "queued" }),
          runRecord({ run_id: "b", status: "running" }),
          runRecord({ run_id: "c", status: "failed" }),
        ],
      }),
      "b",
    ],
  ])("answers %s", (_name, value, runId) => {
    expect(findActiveRun(value)?.run_id ?? null).toBe(runId);
  });
});

describe("findMessageTarget", () => {
  it("answers the index", () => {
    expect(findMessageTarget(withPlaceholders(), -2, "assistant")).toBe(3);
  });

  it.each([
    [
      999,
      "assistant",
      "MESSAGE_TARGET_NOT_FOUND",
      "conversation.messages",
      "Message 999 is not present in conversation 10",
    ],
    [
      101,
      "assistant",
      "INVALID_MESSAGE_TARGET",
      "conversation.messages[0].role",
      "Message 101 must be a assistant message",
    ],
  ] as const)("refuses message %s as %s", (id, role, code, path, message) => {
    expect(caught(() => findMessageTarget(detail(), id, role))).toMatchObject({ code, path, message });
  });
});

describe("upsertRun", () => {
  it("replaces by run_id or appends, always changed", () => {
    const base = detail({ runs: [runRecord({ run_id: "a" }), runRecord({ run_id: "b" })] });
    const replaced = upsertRun(base, runRecord({ run_id: "a", status: "completed" }));
    expect(replaced.changed).toBe(true);
    expect(replaced.detail.runs.map((r) => [r.run_id, r.status])).toEqual([
      ["a", "completed"],
      ["b", "running"],
    ]);
    expect(replaced.detail.messages).toBe(base.messages);
    expect(upsertRun(base, runRecord({ run_id: "c" })).detail.runs.map((r) => r.run_id)).toEqual(["a", "b", "c"]);
    expect(base.runs.map((r) => r.status)).toEqual(["running", "running"]);
  });

  it("refuses a run of another conversation", () => {
    expect(caught(() => upsertRun(detail(), runRecord({ conversation_id: 11 })))).toMatchObject({
      code: "CONVERSATION_MISMATCH",
      path: "run.conversation_id",
      message: "Run run-1 belongs to conversation 11, not 10",
    });
  });
});

describe("resetFollowedAssistant", () => {
  it("empties the content and thought of the run's assistant message", () => {
    const base = detail({
      messages: [
        message({ id: 101, role: "user" }),
        message({ id: 102, role: "assistant", content: "半截", thought: { content: "想" } }),
      ],
    });
    const before = snapshotOf(base);
    const { detail: next, changed } = resetFollowedAssistant(base, runRecord());
    expect(changed).toBe(true);
    expect(next.messages[1]).toMatchObject({ content: "", thought: null });
    expect(next.messages[0]).toBe(base.messages[0]);
    expect(base).toEqual(before);
  });

  it("answers the same detail when the message is already empty", () => {
    const base = detail();
    expect(resetFollowedAssistant(base, runRecord())).toEqual({ detail: base, changed: false });
  });

  it.each([
    ["a run of another conversation", detail(), runRecord({ conversation_id: 3 }), "CONVERSATION_MISMATCH"],
    ["a missing assistant", detail(), runRecord({ assistant_message_id: 5 }), "MESSAGE_TARGET_NOT_FOUND"],
    [
      "a held record of this run bound to another assistant",
      detail({
        messages: [...detail().messages, message({ id: 104, role: "assistant" })],
        runs: [runRecord({ assistant_message_id: 104 })],
      }),
      runRecord(),
      "INVALID_RUN_IDENTITY",
    ],
  ])("refuses %s", (_name, base, run, code) => {
    expect(caught(() => resetFollowedAssistant(base, run)).code).toBe(code);
  });

  it("names the run and the assistant in the identity message", () => {
    const base = detail({
      messages: [...detail().messages, message({ id: 104, role: "assistant" })],
      runs: [runRecord({ assistant_message_id: 104 })],
    });
    expect(caught(() => resetFollowedAssistant(base, runRecord()))).toMatchObject({
      path: "run.assistant_message_id",
      message: "Run run-1 is not associated with assistant 102",
    });
  });
});

describe("mergeAcceptedRun", () => {
  it("puts the accepted messages in the placeholders' places and adds the task and run", () => {
    const base = {
      ...withPlaceholders(),
      tasks: [taskRecord({ task_id: "task-2", status: "pending" }), taskRecord({ task_id: "task-1" })],
    };
    const before = snapshotOf(base);
    const answer = accepted();
    const { detail: next, changed } = mergeAcceptedRun(base, placeholders, answer);
    expect(changed).toBe(true);
    expect(next.messages.map((m) => m.id)).toEqual([101, 102, 201, 202]);
    expect(next.messages[2]).toBe(answer.user_message);
    expect(next.tasks.map((t) => t.task_id)).toEqual(["task-1", "task-2"]);
    expect(next.tasks[1]).toBe(answer.task);
    expect(next.runs).toEqual([answer.run]);
    expect(base).toEqual(before);
  });

  it.each([
    ["another conversation id", accepted({ conversation_id: 11 })],
    ["a run of another conversation", accepted({ run: { ...accepted().run, conversation_id: 11 } })],
    ["a stream transport", accepted({ run: { ...accepted().run, transport: "stream" } })],
    ["a run naming another user message", accepted({ run: { ...accepted().run, user_message_id: 200 } })],
    ["a run naming another assistant message", accepted({ run: { ...accepted().run, assistant_message_id: 200 } })],
    ["swapped roles", accepted({ user_message: message({ id: 201, role: "assistant" }) })],
  ])("refuses %s", (_name, answer) => {
    expect(caught(() => mergeAcceptedRun(withPlaceholders(), placeholders, answer))).toMatchObject({
      code: "INVALID_ACCEPTED_RESPONSE",
      path: "accepted",
      message: "Accepted run and message identities are inconsistent",
    });
  });

  it("refuses accepted ids that another message already carries", () => {
    const answer = accepted({
      user_message: message({ id: 102, role: "user" }),
      run: { ...accepted().run, user_message_id: 102 },
    });
    expect(caught(() => mergeAcceptedRun(withPlaceholders(), placeholders, answer))).toMatchObject({
      code: "INVALID_ACCEPTED_RESPONSE",
      path: "accepted.messages",
      message: "Accepted message identity already exists in the conversation",
    });
  });

  it("refuses when a placeholder is gone", () => {
    expect(caught(() => mergeAcceptedRun(detail(), placeholders, accepted())).code).toBe("MESSAGE_TARGET_NOT_FOUND");
  });
});

describe("adoptStreamIdentities", () => {
  const started = (user: number, assistant: number) =>
    runEvent("run.started", 1, { user_message_id: user, assistant_message_id: assistant }) as RunEventOf<"run.started">;

  it("gives the placeholders the service's ids and keeps their content", () => {
    const base = withPlaceholders();
    const { detail: next } = adoptStreamIdentities(base, placeholders, started(201, 202));
    expect(next.messages.map((m) => [m.id, m.content])).toEqual([
      [101, "问题"],
      [102, "回答"],
      [201, "新问题"],
      [202, ""],
    ]);
    expect(base.messages[2]!.id).toBe(-1);
  });

  it("refuses an id another message already carries", () => {
    expect(caught(() => adoptStreamIdentities(withPlaceholders(), placeholders, started(201, 102)))).toMatchObject({
      code: "INVALID_RUN_IDENTITY",
      path: "event.payload",
      message: "Stream run message identity already exists in the conversation",
    });
  });
});

describe("applyEventToConversation", () => {
  const assistantOf = (d: ConversationDetail) => d.messages[1]!;

  it("joins progress entries into the thought with a blank line", () => {
    let d = detail();
    d = applyEventToConversation(d, 102, runEvent("progress.appended", 2, { content: "一" })).detail;
    d = applyEventToConversation(d, 102, runEvent("progress.appended", 3, { content: "二" })).detail;
    expect(assistantOf(d).thought).toEqual({ content: "一\n\n二" });
  });

  it("takes the new progress alone when the thought's content is empty", () => {
    const base = detail({
      messages: [message({ id: 101, role: "user" }), message({ id: 102, role: "assistant", thought: { content: "" } })],
    });
    expect(
      assistantOf(applyEventToConversation(base, 102, runEvent("progress.appended", 2, { content: "一" })).detail)
        .thought,
    ).toEqual({ content: "一" });
  });

  it("stamps the first delta's time on the message and appends later ones", () => {
    let d = detail();
    d = applyEventToConversation(d, 102, runEvent("content.delta", 2, { delta: "A" }, { created_at: LATER })).detail;
    d = applyEventToConversation(
      d,
      102,
      runEvent("content.delta", 3, { delta: "B" }, { created_at: "2030-01-01T00:00:00.000Z" }),
    ).detail;
    expect(assistantOf(d)).toMatchObject({ content: "AB", created_at: LATER });
  });

  it("leaves only the failure message after deltas", () => {
    let d = applyEventToConversation(detail(), 102, runEvent("content.delta", 2, { delta: "半截" })).detail;
    d = applyEventToConversation(d, 102, runEvent("run.failed", 3, { message: "模型出错" })).detail;
    expect(assistantOf(d).content).toBe("模型出错");
  });

  it.each([
    ["an empty message", "", null, "本次生成已手动结束。", { content: "生成已由用户手动结束。" }],
    ["a message with content and thought", "已写", { content: "想" }, "已写", { content: "想" }],
    ["a message with content only", "已写", null, "已写", { content: "生成已由用户手动结束。" }],
  ])("marks a cancelled run on %s", (_name, content, thought, expectedContent, expectedThought) => {
    const base = detail({
      messages: [message({ id: 101, role: "user" }), message({ id: 102, role: "assistant", content, thought })],
    });
    expect(assistantOf(applyEventToConversation(base, 102, runEvent("run.cancelled", 2)).detail)).toMatchObject({
      content: expectedContent,
      thought: expectedThought,
    });
  });

  it.each(["run.started", "status.updated", "tool.started", "tool.completed", "run.completed"] as const)(
    "leaves the message and an absent run untouched on %s",
    (type) => {
      const base = detail();
      expect(applyEventToConversation(base, 102, runEvent(type, type === "run.started" ? 1 : 2))).toEqual({
        detail: base,
        changed: false,
      });
    },
  );

  it("changes only the message when the detail lacks the run", () => {
    const base = detail({ runs: [runRecord({ run_id: "other" })] });
    const { detail: next, changed } = applyEventToConversation(base, 102, runEvent("content.delta", 2));
    expect(changed).toBe(true);
    expect(next.runs).toBe(base.runs);
  });

  it.each([
    ["run.completed", runEvent("run.completed", 4, {}, { created_at: LATER }), "completed", LATER],
    ["run.failed", runEvent("run.failed", 4, {}, { created_at: LATER }), "failed", LATER],
    ["run.cancelled", runEvent("run.cancelled", 4, {}, { created_at: LATER }), "cancelled", LATER],
    ["status.updated", runEvent("status.updated", 4, { status: "queued" }, { created_at: LATER }), "queued", null],
    ["content.delta", runEvent("content.delta", 4, {}, { created_at: LATER }), "running", null],
  ])("updates the held run on %s", (_name, event, status, finishedAt) => {
    const base = detail({ runs: [runRecord({ last_event_seq: 3 })] });
    const { detail: next, changed } = applyEventToConversation(base, 102, event);
    expect(changed).toBe(true);
    expect(next.runs[0]).toMatchObject({ status, last_event_seq: 4, updated_at: LATER, finished_at: finishedAt });
    expect(base.runs[0]).toMatchObject({ last_event_seq: 3, updated_at: AT });
  });

  it.each([
    [
      "a held run bound to another assistant",
      detail({
        messages: [...detail().messages, message({ id: 104, role: "assistant" })],
        runs: [runRecord({ assistant_message_id: 104 })],
      }),
      runEvent("content.delta", 2),
      "run.assistant_message_id",
      "Run run-1 is not associated with assistant 102",
    ],
    [
      "a start disagreeing with the held run",
      detail({ runs: [runRecord({ user_message_id: 100 })] }),
      runEvent("run.started", 1),
      "event.payload",
      "Run run-1 started with message identities inconsistent with its snapshot",
    ],
    [
      "an event for another assistant",
      detail(),
      runEvent("content.delta", 2, { assistant_message_id: 55 }),
      "event.payload.assistant_message_id",
      "Run event targets assistant 55, not 102",
    ],
    [
      "a start for another assistant",
      detail(),
      runEvent("run.started", 1, { assistant_message_id: 55 }),
      "event.payload.assistant_message_id",
      "Run event targets assistant 55, not 102",
    ],
  ])("refuses %s", (_name, base, event, path, message) => {
    const before = snapshotOf(base);
    expect(caught(() => applyEventToConversation(base, 102, event))).toMatchObject({
      code: "INVALID_RUN_IDENTITY",
      path,
      message,
    });
    expect(base).toEqual(before);
  });
});
