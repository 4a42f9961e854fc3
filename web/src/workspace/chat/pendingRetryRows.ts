import type { ConversationDetail } from "../../runs/protocol/records";

/**
 * While a reply is regenerated, the new question and reply are sent as a pair of their own until the
 * service's task links them to the reply they replace; the row of that reply already stands for them.
 * Leaves out the conversation's last user and assistant messages when no task names them yet and they
 * follow the regenerated reply; answers the same detail when there is nothing to leave out.
 */
export function withoutPendingRetryPair(detail: ConversationDetail, retriedTaskId: string | null): ConversationDetail {
  if (retriedTaskId === null) return detail;
  const retried = detail.tasks.find((task) => task.task_id === retriedTaskId);
  if (!retried) return detail;
  const count = detail.messages.length;
  const user = detail.messages[count - 2];
  const assistant = detail.messages[count - 1];
  if (!user || !assistant || user.role !== "user" || assistant.role !== "assistant") return detail;
  const retriedIndex = detail.messages.findIndex((message) => message.id === retried.assistant_message_id);
  if (retriedIndex < 0 || retriedIndex >= count - 2) return detail;
  const linked = detail.tasks.some(
    (task) =>
      task.user_message_id === user.id ||
      task.assistant_message_id === user.id ||
      task.user_message_id === assistant.id ||
      task.assistant_message_id === assistant.id,
  );
  if (linked) return detail;
  return { ...detail, messages: detail.messages.slice(0, count - 2) };
}
