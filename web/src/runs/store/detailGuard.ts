import type { ConversationDetail } from "../protocol/records";

const HELD_BACK = new Set(["generating", "awaiting_balance", "awaiting_usage"]);

/**
 * Whether a newly read detail may replace the held one. A stale answer must not take back a result
 * the user already received, nor hide a retry the user already saw.
 */
export function mayReplaceDetail(held: ConversationDetail, next: ConversationDetail): boolean {
  const nextTasks = new Map(next.tasks.map((task) => [task.task_id, task]));
  for (const heldTask of held.tasks) {
    const nextTask = nextTasks.get(heldTask.task_id);
    if (!nextTask) {
      if (heldTask.retry_of_task_id != null) return false;
      continue;
    }
    if (heldTask.delivery_status === "released" && HELD_BACK.has(nextTask.delivery_status ?? "")) return false;
  }
  return true;
}
