import { describe, expect, it } from "vitest";

import type { ConversationDetail, ConversationMessage, TaskRecord } from "../../runs/protocol/records";
import { message, taskRecord } from "../../runs/testing/fixtures";
import { buildMessageSlots } from "../../runs/view/messageSlots";
import { groupRequestProcess } from "../chrome/groupRequestProcess";
import { messageRowsOf } from "./messageRows";

const task = (id: number, user: number, assistant: number, overrides: Partial<TaskRecord> = {}) =>
  taskRecord({
    id,
    task_id: `t${id}`,
    user_message_id: user,
    assistant_message_id: assistant,
    status: "failed",
    ...overrides,
  });

const process = (id: number, role: "user" | "assistant", content: string) =>
  message({ id, role, content, presentation: "request_process", process_group: "g" });

// A folded retry (2 → 4), a request whose questions fold into reply 8, and a reply streaming at the end.
const messages: ConversationMessage[] = [
  message({ id: 1, role: "user", content: "问" }),
  message({ id: 2, role: "assistant", content: "失败" }),
  message({ id: 3, role: "user", content: "再问" }),
  message({ id: 4, role: "assistant", content: "重试的回答" }),
  process(5, "assistant", "哪一年？"),
  process(6, "user", "2024"),
  message({ id: 7, role: "user", content: "请求" }),
  message({ id: 8, role: "assistant", content: "请求的回答", process_group: "g" }),
  message({ id: 9, role: "user", content: "最后" }),
  message({ id: 10, role: "assistant", content: "流" }),
];
const tasks = [task(1, 1, 2), task(2, 3, 4, { retry_of_task_id: "t1", status: "running" })];
const detail = (list: ConversationMessage[], taskList: TaskRecord[] = tasks): ConversationDetail =>
  ({ id: 1, title: "对话", messages: list, tasks: taskList, runs: [] }) as unknown as ConversationDetail;

const built = (d: ConversationDetail) => groupRequestProcess(buildMessageSlots(d).map((slot) => slot.message));
const changed = (index: number, change: Partial<ConversationMessage>) =>
  messages.map((m, i) => (i === index ? { ...m, ...change } : m));

describe("messageRowsOf", () => {
  it.each<[string, ConversationMessage[], ConversationDetail["tasks"] | null, boolean]>([
    ["a delta into the last reply", changed(9, { content: "流式回答" }), null, true],
    ["a delta into the newest retry of a folded reply", changed(3, { content: "重试的回答，续" }), null, true],
    ["a new text of a request's question", changed(4, { content: "哪一月？" }), null, false],
    ["a reply joining a request's group", changed(9, { process_group: "g" }), null, false],
    ["a new message", [...messages, message({ id: 11, role: "user", content: "又一个" })], null, false],
    ["new tasks", messages, [task(1, 1, 2)], false],
  ])("after %s, answers the rows a full build gives", (_name, next, nextTasks, kept) => {
    const before = messageRowsOf(detail(messages), null);
    const after = messageRowsOf(detail(next, nextTasks ?? tasks), before);
    expect(after.rows).toEqual(built(detail(next, nextTasks ?? tasks)));
    // Rows whose message did not change are the same objects when the rows were patched.
    const sameRows = after.rows.filter((row, i) => row === before.rows[i]).length;
    expect(sameRows).toBe(kept ? after.rows.length - 1 : 0);
  });

  it("answers the rows before when nothing changed", () => {
    const before = messageRowsOf(detail(messages), null);
    expect(messageRowsOf(detail(messages), before)).toBe(before);
  });
});
