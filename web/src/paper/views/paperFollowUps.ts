// What the chat workspace does on its own once a paper's research or auto-draft moves on: open the
// chapters when research the paper uses has finished, and fetch a completion message it has not seen.
import type { ConversationDetail } from "../../runs/protocol/records";
import type { PaperJob, PaperProject } from "../paperTypes";

/** Research task id → status, as last seen in one conversation. */
export type ResearchStatuses = ReadonlyMap<string, string>;

/** Each research task's status; a task whose run completed counts as succeeded even before its record says so. */
export function researchTaskStatuses(detail: Pick<ConversationDetail, "tasks" | "runs">): Map<string, string> {
  const statuses = new Map<string, string>();
  for (const task of detail.tasks) {
    if (task.task_kind !== "research") continue;
    const run = detail.runs.find((candidate) => candidate.run_id === task.run_id);
    statuses.set(task.task_id, run?.status === "completed" ? "succeeded" : task.status);
  }
  return statuses;
}

/**
 * The tasks that are succeeded now but were not when the conversation was last seen. A conversation seen
 * for the first time (nothing remembered) yields none: its finished research is old news.
 */
export function newlySucceededTasks(remembered: ResearchStatuses | undefined, current: ResearchStatuses): string[] {
  if (!remembered) return [];
  const turned: string[] = [];
  for (const [taskId, status] of current) {
    if (status === "succeeded" && remembered.get(taskId) !== "succeeded") turned.push(taskId);
  }
  return turned;
}

/** The ids of the set whose research has reached the project as a research package. */
export function arrivedResearch(project: PaperProject | null, pending: ReadonlySet<string>): string[] {
  if (!project || pending.size === 0 || !Array.isArray(project.research_packages)) return [];
  const arrived = new Set<string>();
  for (const pkg of project.research_packages) {
    const id = pkg?.source_task_id;
    if (typeof id === "string" && pending.has(id)) arrived.add(id);
  }
  return [...arrived];
}

export interface CompletionMessageState {
  /** The conversation the paper store follows. */
  paperConversationId: number | null;
  activeConversationId: number | null;
  /** The active conversation as loaded; null while none is. */
  detail: Pick<ConversationDetail, "id" | "messages"> | null;
  latestAutoDraftJob: PaperJob | null | undefined;
  activityRunning: boolean;
  busy: boolean;
}

/**
 * "<conversation>:<message>" when the paper's auto-draft names a completion message the loaded conversation
 * does not hold and nothing is under way that would bring it; else null. The caller reloads once per key.
 */
export function missingCompletionMessageKey(state: CompletionMessageState): string | null {
  const { activeConversationId, detail } = state;
  if (activeConversationId === null || state.paperConversationId !== activeConversationId) return null;
  if (!detail || detail.id !== activeConversationId) return null;
  if (state.activityRunning || state.busy) return null;
  const messageId = state.latestAutoDraftJob?.checkpoint?.completion_message_id;
  if (typeof messageId !== "number" || !Number.isFinite(messageId)) return null;
  if (detail.messages.some((message) => message.id === messageId)) return null;
  return `${activeConversationId}:${messageId}`;
}
