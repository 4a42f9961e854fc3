import { describe, expect, it } from "vitest";

import type { ConversationDetail } from "../../runs/protocol/records";
import { message, taskRecord } from "../../runs/testing/fixtures";
import { withoutPendingRetryPair } from "./pendingRetryRows";

const stopped = taskRecord({ status: "cancelled", terminal_reason: "user_cancelled" });
const base: ConversationDetail = {
  id: 10,
  messages: [message({ id: 101, role: "user", content: "问题" }), message({ id: 102, role: "assistant" })],
  tasks: [stopped],
  runs: [],
};
const pair = (userId: number, assistantId: number) => [
  message({ id: userId, role: "user", content: "问题" }),
  message({ id: assistantId, role: "assistant" }),
];

describe("withoutPendingRetryPair", () => {
  it.each<[string, ConversationDetail, string | null, number[]]>([
    [
      "the placeholders of a regeneration",
      { ...base, messages: [...base.messages, ...pair(-1, -2)] },
      "task-1",
      [101, 102],
    ],
    [
      "the pair named by run.started, before its task is read",
      { ...base, messages: [...base.messages, ...pair(103, 104)] },
      "task-1",
      [101, 102],
    ],
    [
      "a pair its task links (the retry's own rows fold into the replaced reply)",
      {
        ...base,
        messages: [...base.messages, ...pair(103, 104)],
        tasks: [stopped, taskRecord({ id: 8, task_id: "task-2", user_message_id: 103, assistant_message_id: 104 })],
      },
      "task-1",
      [101, 102, 103, 104],
    ],
    [
      "nothing while no reply is regenerated",
      { ...base, messages: [...base.messages, ...pair(-1, -2)] },
      null,
      [101, 102, -1, -2],
    ],
    ["nothing when the regenerated reply is the last", base, "task-1", [101, 102]],
    [
      "nothing for an unknown task",
      { ...base, messages: [...base.messages, ...pair(-1, -2)] },
      "task-9",
      [101, 102, -1, -2],
    ],
  ])("%s", (_name, detail, retried, ids) => {
    expect(withoutPendingRetryPair(detail, retried).messages.map((m) => m.id)).toEqual(ids);
  });

  it("answers the same detail when it leaves nothing out", () => {
    expect(withoutPendingRetryPair(base, "task-1")).toBe(base);
  });
});
