import type { ConversationDetail, ConversationMessage, TaskRecord } from "../protocol/records";
import type { MessageSlot } from "./types";

export const INVALID_RETRY_CHAIN = "重试关联无效，无法安全显示当前回复。";

function fail(): never {
  throw new Error(INVALID_RETRY_CHAIN);
}

/** One slot per visible message: a retried reply's chain is folded into the row of its first reply. */
export function buildMessageSlots(detail: ConversationDetail): MessageSlot[] {
  const tasks = detail.tasks;
  const byTaskId = new Map<string, TaskRecord>(tasks.map((task) => [task.task_id, task]));
  const messageIds = new Set(detail.messages.map((message) => message.id));
  const messagesById = new Map<number, ConversationMessage>(detail.messages.map((message) => [message.id, message]));
  const hidden = new Set<number>();
  const retriesByRoot = new Map<string, TaskRecord[]>();

  for (const task of tasks) {
    const retryOf = task.retry_of_task_id;
    if (retryOf === undefined || retryOf === null) continue;
    const retried = byTaskId.get(retryOf);
    if (!retried || (retried.status !== "failed" && retried.status !== "cancelled") || retried.id >= task.id) fail();
    let root = retried;
    const visited = new Set<string>([task.task_id]);
    while (root.retry_of_task_id !== undefined && root.retry_of_task_id !== null) {
      if (visited.has(root.task_id)) fail();
      visited.add(root.task_id);
      const earlier = byTaskId.get(root.retry_of_task_id);
      if (!earlier || earlier.id >= root.id) fail();
      root = earlier;
    }
    hidden.add(task.user_message_id);
    hidden.add(task.assistant_message_id);
    const chain = retriesByRoot.get(root.task_id) ?? [];
    chain.push(task);
    retriesByRoot.set(root.task_id, chain);
  }

  // Rows held by a root's assistant message: the folded retry ids and the reply shown.
  const folded = new Map<number, { ids: number[]; shown: ConversationMessage }>();
  for (const [rootTaskId, retries] of retriesByRoot) {
    const root = byTaskId.get(rootTaskId)!;
    const ordered = [...retries].sort((a, b) => a.id - b.id);
    const ids = ordered.map((task) => task.assistant_message_id).filter((id) => messageIds.has(id));
    const latest = [...ordered].reverse().find((task) => messagesById.has(task.assistant_message_id));
    const own = messagesById.get(root.assistant_message_id);
    const shown = latest ? messagesById.get(latest.assistant_message_id)! : own;
    if (own && shown) folded.set(root.assistant_message_id, { ids, shown });
  }

  const slots: MessageSlot[] = [];
  for (const message of detail.messages) {
    if (hidden.has(message.id)) continue;
    const fold = folded.get(message.id);
    slots.push(
      fold
        ? { message: fold.shown, representedMessageIds: [message.id, ...fold.ids] }
        : { message, representedMessageIds: [message.id] },
    );
  }
  return slots;
}
