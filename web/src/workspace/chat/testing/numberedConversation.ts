import type { ConversationDetail, RunRecord } from "../../../runs/protocol/records";
import { message } from "../../../runs/testing/fixtures";

/** Questions and replies in turn, numbered 1 to `count` ("第 n 条"), the last one a reply when `count` is even. */
export function numberedConversation(id: number, count: number, runs: RunRecord[] = []): ConversationDetail {
  return {
    id,
    messages: Array.from({ length: count }, (_, i) =>
      message({ id: i + 1, role: i % 2 ? "assistant" : "user", content: `第 ${i + 1} 条` }),
    ),
    tasks: [],
    runs,
  };
}
